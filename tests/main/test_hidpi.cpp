// The main window on a screen of two device pixels to the pixel (QT_SCALE_FACTOR=2): the
// artwork comes from the pictures drawn for it, so the banner's text is as sharp as the rest.
#include <QImage>
#include <QPixmap>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/picture_box.h"
#include "platform/text_box.h"
#include "site/loopback_site.h"
#include "support/background_match.h"
#include "support/event_wait.h"
#include "support/qt_printers.h"
#include "support/window_controls.h"
#include "ui/main/form1.h"
#include "ui/windows.h"

namespace {

QImage rgb(const QString& path) {
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

class HiDpi : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(site.start());
        windows = std::make_unique<Windows>(SiteConfig::loopback(site.authority()));
        form = &windows->form1();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        ASSERT_EQ(form->devicePixelRatioF(), 2.0);
    }

    LoopbackSite site;
    std::unique_ptr<Windows> windows;
    Form1* form = nullptr;
};

TEST_F(HiDpi, PicturesComeAtTwiceTheirPixels) {
    // The window keeps its size in pixels; its pictures carry four device pixels for each.
    EXPECT_EQ(form->size(), QSize(800, 500));
    const QPixmap background = form->palette().brush(QPalette::Window).texture();
    EXPECT_EQ(background.devicePixelRatio(), 2.0);
    EXPECT_EQ(background.size(), QSize(1600, 1000));
    EXPECT_EQ(background.toImage().convertToFormat(QImage::Format_RGB32),
              rgb(QStringLiteral(":/form1_background@2x.jpg")));
    for (const PictureBox* p :
         {ui(*form).Picture1, ui(*form).Image1, ui(*form).Image2, ui(*form).Image3}) {
        SCOPED_TRACE(p->objectName().toStdString());
        EXPECT_EQ(p->pixmap().devicePixelRatio(), 2.0);
        EXPECT_EQ(p->pixmap().size(), QSize(194, 92));
        EXPECT_EQ(p->size(), QSize(97, 46));
    }
    EXPECT_EQ(ui(*form).Picture1->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
              rgb(QStringLiteral(":/parse_normal@2x.jpg")));
}

TEST_F(HiDpi, TheWindowShowsTheSharpArtwork) {
    ui(*form).Text1->setText(site.pageAddress(2002));
    QTest::mouseClick(ui(*form).Picture1, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return ui(*form).Label4->text() == Form1::kSuccessText; }, 30000));
    ui(*form).Option1[1]->setChecked(true);
    pump(100);
    const QImage shot = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), QSize(1600, 1000));

    // Wherever no control lies, among them the banner with its text, each device pixel is the
    // one of the picture drawn at twice the pixels.
    const QImage sharp = rgb(QStringLiteral(":/form1_background@2x.jpg"));
    const BackgroundMatch match = matchBackground(shot, sharp, *form, 2, 5);
    EXPECT_GT(match.sampled, 40000);
    EXPECT_EQ(match.differing, 0);
    // TAMSEL_SCREENSHOT_DIR=docs keeps the picture for the README.
    const QString dir = qEnvironmentVariable("TAMSEL_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        shot.save(dir + QStringLiteral("/main_window@2x.png"));
}

} // namespace
