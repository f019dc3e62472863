// A site that misbehaves, met through the real main window: a body far over the size cap,
// twenty thousand episodes, stream addresses that are not what they claim to be or too long to
// hand over, and titles that are markup or a megabyte long.
#include <sys/resource.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/label.h"
#include "platform/list_box.h"
#include "platform/message_box.h"
#include "platform/picture_box.h"
#include "platform/text_box.h"
#include "resolve/page_scrape.h"
#include "site/loopback_site.h"
#include "support/event_wait.h"
#include "support/handoff_recorder.h"
#include "support/qt_printers.h"
#include "support/window_controls.h"
#include "ui/button/orlobutton.h"
#include "ui/main/address_menu.h"
#include "ui/main/form1.h"
#include "ui/main/series_export_dialog.h"
#include "ui/player/formb.h"
#include "ui/windows.h"

namespace {

long peakRssMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

class HostileSite : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(site.start());
        windows = std::make_unique<Windows>(SiteConfig::loopback(site.authority()));
        form = &windows->form1();
        form->show();
    }
    // A click on the parse control; it returns when the run has ended.
    void run(const QString& address) {
        ui(*form).Text1->setText(address);
        QTest::mouseClick(ui(*form).Picture1, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !form->isResolving(); }));
    }
    QString page(int id) const { return site.pageAddress(id); }

    LoopbackSite site;
    std::unique_ptr<Windows> windows;
    Form1* form = nullptr;
};

TEST_F(HostileSite, AGigabyteBodyIsCutAtTheCapWithoutGrowingMemory) {
    const long before = peakRssMiB();
    // The page address ends in the video page, so the run still finds its video id.
    run(QStringLiteral("http://%1/big?bytes=1000000000&p=/ptv/vplay/1001.html")
            .arg(site.authority()));
    EXPECT_EQ(ui(*form).Text2->Text().size() < 100000, true); // the page never reached the box
    EXPECT_EQ(ui(*form).Label4->text(), Form1::kSuccessText);
    EXPECT_LT(peakRssMiB() - before, 200);
}

TEST_F(HostileSite, TwentyThousandEpisodes) {
    run(page(3001));
    EXPECT_EQ(ui(*form).List1->ListCount(), 20000);
    EXPECT_EQ(ui(windows->formb()).List1->ListCount(), 20000);
    EXPECT_EQ(ui(*form).List1->ListIndex(), 0);
    EXPECT_EQ(ui(*form).Label4->text(), Form1::kSuccessText);
}

// Only a web address is handed on, and as one argument, never through a shell; anything else a
// slot holds is reported as an empty slot is.
TEST_F(HostileSite, OnlyWebAddressesReachTheDesktopAndThenAsOneArgument) {
    QTemporaryDir cwd;
    const QString oldCwd = QDir::currentPath();
    QDir::setCurrent(cwd.path());
    HandoffRecorder recorder;
    const QString empty = QStringLiteral("下载失败，下载地址为空!");
    const struct {
        int id;
        bool handedOver;
    } cases[] = {{5001, false}, {5002, false}, {5003, false}, {5004, true}};
    int calls = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        run(page(c.id));
        ASSERT_EQ(ui(*form).Label4->text(), Form1::kSuccessText);
        const QString slot = ui(*form).Text3->Text();
        ASSERT_FALSE(slot.isEmpty());
        EXPECT_FALSE(slot.contains(QLatin1Char('\\')));
        ui(*form).Option1[0]->setChecked(true);
        for (orlobutton* button : {ui(*form).orlobutton3, ui(*form).orlobutton4}) {
            ui(*form).Label4->setText(Form1::kSuccessText);
            emit button->Click();
            EXPECT_EQ(ui(*form).Label4->text(), c.handedOver ? Form1::kSuccessText : empty);
        }
        if (c.handedOver) {
            calls += 2;
            ASSERT_TRUE(recorder.waitForCalls(calls));
            EXPECT_EQ(recorder.calls()[calls - 2], QStringList{slot});
        }
    }
    QTest::qWait(200);
    EXPECT_EQ(recorder.calls().size(), calls);
    EXPECT_FALSE(QFile::exists(cwd.filePath(QStringLiteral("tamsel-pwned"))));
    QDir::setCurrent(oldCwd);
}

// A title is shown as the text it is, in the main window and in the player: no colours, no
// images, no tables nested until the window stops repainting or the stack runs out; a megabyte
// of title is taken up to its bound, and the series export opens at once with a file name that
// a file system takes.
TEST_F(HostileSite, TitlesThatAreMarkupShowAsTheyStand) {
    const QString prefix = QStringLiteral("视频名称：");
    const struct {
        int id;
        QString markup;
    } cases[] = {
        {6001, QStringLiteral("<font color='#ff0000' size='7'>系统提示：请重新登录</font>")},
        {6002, QStringLiteral("<img src='file:///usr/share/pixmaps/debian-logo.png' width='400' "
                              "height='300'>")},
        {6003, QStringLiteral("<table><tr><td>").repeated(24) + QStringLiteral("深")},
        {6004, QStringLiteral("<table><tr><td>").repeated(3000) + QStringLiteral("深")},
        {6005, QStringLiteral("很长的标题").repeated(70000)},
    };
    Formb& player = windows->formb();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        run(page(c.id));
        ASSERT_EQ(ui(*form).Label4->text(), Form1::kSuccessText);
        // Without the 标清 mark the play button only copies the title into the player.
        ui(*form).Text6->setText(QString());
        ui(*form).Option1[0]->setChecked(true);
        emit ui(*form).orlobutton5->Click();
        for (QLabel* label : {static_cast<QLabel*>(ui(*form).Label1), ui(player).Label1}) {
            // Taken up to the bound of a title.
            ASSERT_TRUE(label->text() == prefix + c.markup.left(kMaxTitleLength));
            // One line of text in the label's own colour: nothing red, nothing taller.
            const QImage shown = label->grab().toImage();
            int red = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x) {
                    const QColor p = shown.pixelColor(x, y);
                    red += p.red() > 200 && p.green() < 80 && p.blue() < 80;
                }
            ASSERT_EQ(red, 0);
            ASSERT_LE(label->sizeHint().height(), 2 * label->fontMetrics().height());
        }
        // Both windows still paint.
        EXPECT_FALSE(form->grab().isNull());
        EXPECT_FALSE(player.grab().isNull());

        // 导出整部剧集… from the title's context menu.
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5),
                                    ui(*form).Label1->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(ui(*form).Label1, &menuEvent);
        const QList<QMenu*> menus = form->findChildren<QMenu*>(Qt::FindDirectChildrenOnly);
        ASSERT_FALSE(menus.isEmpty());
        QMenu* menu = menus.last();
        for (QAction* action : menu->actions())
            if (action->text() == AddressMenu::kExportSeries)
                action->trigger();
        menu->close();
        SeriesExportDialog* dialog = form->findChild<AddressMenu*>()->exportDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_LE(QFileInfo(dialog->fileEdit->text()).fileName().toUtf8().size(), 255);
        dialog->close(); // deleted on close: the next title opens a dialog of its own
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(form->findChild<AddressMenu*>()->exportDialog(), nullptr);
    }
}

// An address too long for a Thunder link, or for a command line, is not handed over in silence.
TEST_F(HostileSite, AddressesTooLongToHandOverAreReportedInTheStatusLine) {
    const QString tooLong = QStringLiteral("下载失败，下载地址过长!");
    HandoffRecorder recorder;
    const struct {
        int id;
        bool openHandsOver; // 6011 fits a command line, only its Thunder link is too long
    } cases[] = {{6011, true}, {6012, false}};
    int calls = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        run(page(c.id));
        ASSERT_EQ(ui(*form).Label4->text(), Form1::kSuccessText);
        const QString address = ui(*form).Text3->Text();
        ASSERT_GT(address.size(), c.id == 6011 ? 32766 : 131072);
        ui(*form).Option1[0]->setChecked(true);

        emit ui(*form).orlobutton4->Click();
        EXPECT_EQ(ui(*form).Label4->text(), tooLong);

        ui(*form).Label4->setText(Form1::kSuccessText);
        emit ui(*form).orlobutton3->Click();
        if (c.openHandsOver) {
            EXPECT_EQ(ui(*form).Label4->text(), Form1::kSuccessText);
            ASSERT_TRUE(recorder.waitForCalls(++calls));
            EXPECT_EQ(recorder.calls().last(), QStringList{address});
        } else {
            EXPECT_EQ(ui(*form).Label4->text(), tooLong);
        }
    }
    QTest::qWait(200);
    EXPECT_EQ(recorder.calls().size(), calls); // no Thunder link, no cut-off address
}

} // namespace
