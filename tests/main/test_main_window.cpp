// The main window as a user meets it, under a real X server: its startup look, the guidance
// text and the clipboard, moving it by its background, and what the buttons hand the desktop.
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "codec/base64.h"
#include "platform/label.h"
#include "platform/message_box.h"
#include "platform/picture_box.h"
#include "platform/text_box.h"
#include "platform/timer.h"
#include "platform/web_browser.h"
#include "site/loopback_site.h"
#include "support/handoff_recorder.h"
#include "support/qt_printers.h"
#include "ui/browser/form2.h"
#include "ui/button/orlobutton.h"
#include "ui/main/form1.h"
#include "ui/player/formb.h"

namespace {

const QColor kGrey(128, 128, 128);
const QColor kBlue(0, 0, 255);

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(site.start());
        form = std::make_unique<Form1>(SiteConfig::loopback(site.authority()));
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        MessageBox::setHandler([this](const QString& prompt, const QString& title, auto) {
            boxes << prompt + QStringLiteral("|") + title;
            return answer;
        });
    }
    void TearDown() override { MessageBox::setHandler({}); }

    QString page(const QString& id) const {
        return QStringLiteral("http://%1/ptv/vplay/%2.html").arg(site.authority(), id);
    }
    void resolve(const QString& id) {
        form->Text1->setText(page(id));
        QTest::mouseClick(form->Picture1, Qt::LeftButton);
    }
    void clickText1() { QTest::mouseClick(form->Text1->lineEdit(), Qt::LeftButton); }
    void setClipboard(const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        QTest::qWait(50);
    }

    LoopbackSite site;
    std::unique_ptr<Form1> form;
    QStringList boxes;
    MessageBox::Answer answer = MessageBox::Answer::Ok;
};

TEST_F(MainWindow, StartupShowsOnlyTheArtworkInputParseWindowAndLinkButtons) {
    EXPECT_EQ(form->size(), QSize(800, 500));
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form->Text1->Text(), Form1::kHint);
    EXPECT_EQ(form->Text1->ForeColor(), kGrey);
    EXPECT_EQ(form->Label4->text(), QString());
    EXPECT_FALSE(form->Picture1->pixmap().isNull());
    EXPECT_EQ(form->Picture1->size(), QSize(97, 46));
    const QList<QWidget*> shown{form->Text1,       form->Picture1,    form->Label4,
                                form->orlobutton1, form->orlobutton2, form->orlobutton6,
                                form->orlobutton7, form->orlobutton8, form->orlobutton9,
                                form->orlobutton10};
    QList<QWidget*> hidden{form->Label1,      form->Label2,      form->Label3,
                           form->orlobutton3, form->orlobutton4, form->orlobutton5};
    for (QRadioButton* o : form->Option1)
        hidden << o;
    for (QWidget* w : shown)
        EXPECT_TRUE(w->isVisible() && form->rect().contains(w->geometry()))
            << qPrintable(w->objectName());
    for (QWidget* w : hidden)
        EXPECT_FALSE(w->isVisible()) << qPrintable(w->objectName());
    // Everything else the window holds lies outside its client area.
    for (QWidget* w : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!shown.contains(w) && !hidden.contains(w))
            EXPECT_FALSE(form->rect().intersects(w->geometry())) << qPrintable(w->objectName());
    EXPECT_EQ(form->orlobutton3->height(), 41);
    EXPECT_EQ(form->orlobutton6->height(), 25);
    EXPECT_EQ(form->Option1[4]->width(), 57);
    EXPECT_EQ(form->Option1[0]->width(), 49);
}

TEST_F(MainWindow, GuidanceTextAndClipboard) {
    // The guidance goes and the text turns blue even with a useless clipboard.
    setClipboard(QStringLiteral("nothing useful"));
    clickText1();
    EXPECT_EQ(form->Text1->Text(), QString());
    EXPECT_EQ(form->Text1->ForeColor(), kBlue);
    // A click on the background with an empty box brings the grey guidance back.
    QTest::mouseClick(form.get(), Qt::LeftButton, {}, QPoint(400, 150));
    EXPECT_EQ(form->Text1->Text(), Form1::kHint);
    EXPECT_EQ(form->Text1->ForeColor(), kGrey);

    // An address of the site on the clipboard replaces the box's text, once.
    form->Text1->setText(QStringLiteral("other"));
    setClipboard(page(QStringLiteral("1001")));
    clickText1();
    EXPECT_EQ(form->Text1->Text(), page(QStringLiteral("1001")));
    form->Text1->lineEdit()->setCursorPosition(3);
    clickText1();
    EXPECT_EQ(form->Text1->Text(), page(QStringLiteral("1001")));
    // Text without the page host leaves the box alone.
    setClipboard(QStringLiteral("http://elsewhere.example/ptv/vplay/1.html"));
    clickText1();
    EXPECT_EQ(form->Text1->Text(), page(QStringLiteral("1001")));
}

TEST_F(MainWindow, TitleLabelCopiesItsText) {
    resolve(QStringLiteral("1001"));
    EXPECT_EQ(form->Label1->toolTip(), QStringLiteral("点击复制文本"));
    QTest::mouseClick(form->Label1, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::qWait(50);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("视频名称：示例电影第1集"));
}

TEST_F(MainWindow, DraggingTheBackgroundMovesTheWindow) {
    const QPoint start = form->pos();
    QTest::mousePress(form.get(), Qt::LeftButton, {}, QPoint(300, 150));
    QTest::mouseMove(form.get(), QPoint(340, 170));
    QTest::mouseRelease(form.get(), Qt::LeftButton, {}, QPoint(340, 170));
    EXPECT_EQ(form->pos(), start + QPoint(40, 20));

    // The right button does not start a move.
    const QPoint after = form->pos();
    QTest::mousePress(form.get(), Qt::RightButton, {}, QPoint(300, 150));
    QTest::mouseMove(form.get(), QPoint(350, 190));
    QTest::mouseRelease(form.get(), Qt::RightButton, {}, QPoint(350, 190));
    EXPECT_EQ(form->pos(), after);

    // Presses on controls never move it.
    QTest::mousePress(form->Label4, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(form->Label4, QPoint(60, 30));
    QTest::mouseRelease(form->Label4, Qt::LeftButton, {}, QPoint(60, 30));
    EXPECT_EQ(form->pos(), after);
}

TEST_F(MainWindow, ParseControlShowsItsThreePictures) {
    const QImage normal = form->Image2->pixmap().toImage();
    const QImage hover = form->Image1->pixmap().toImage();
    const QImage pressed = form->Image3->pixmap().toImage();
    ASSERT_NE(normal, hover);
    ASSERT_NE(normal, pressed);
    EXPECT_EQ(form->Picture1->pixmap().toImage(), normal);
    QTest::mouseMove(form->Picture1, QPoint(10, 10));
    QTest::qWait(100); // the pointer moves through the X server
    EXPECT_EQ(form->Picture1->pixmap().toImage(), hover);
    emit form->Picture1->MouseDown(1, 0, 150, 150);
    EXPECT_EQ(form->Picture1->pixmap().toImage(), pressed);
    emit form->Picture1->MouseMove(1, 0, 160, 150);
    EXPECT_EQ(form->Picture1->pixmap().toImage(), hover); // held and moved: hover, not pressed
    emit form->Picture1->MouseMove(0, 0, -15, 150);
    EXPECT_EQ(form->Picture1->pixmap().toImage(), normal);
}

TEST_F(MainWindow, LooksRightAfterASuccessfulRun) {
    resolve(QStringLiteral("2002"));
    form->Option1[1]->setChecked(true);
    QTest::qWait(100);
    const QImage shot = form->grab().toImage();
    EXPECT_EQ(shot.size(), QSize(800, 500));
    // TAMSEL_SCREENSHOT_DIR=docs keeps the picture for the README.
    const QString dir = qEnvironmentVariable("TAMSEL_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        shot.save(dir + QStringLiteral("/main_window.png"));
}

TEST_F(MainWindow, CloseButtonEndsTheProcessWhateverWindowsAreOpen) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            form->formb().show();
            form->form2().show();
            emit form->orlobutton1->Click();
        },
        ::testing::ExitedWithCode(0), "");
    // "-" minimises.
    emit form->orlobutton2->Click();
    EXPECT_TRUE(form->windowState() & Qt::WindowMinimized);
}

TEST_F(MainWindow, EnterStartsARun) {
    form->Text1->setText(page(QStringLiteral("1001")));
    form->activateWindow();
    form->Text1->setFocus();
    QTest::keyClick(form->Text1->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(form->Label4->text(), Form1::kSuccessText);
}

TEST_F(MainWindow, AddressActionsHandTheDesktopExactlyTheAddress) {
    HandoffRecorder recorder;
    resolve(QStringLiteral("1002")); // 标清 and 高清 filled, 超清 empty
    for (QRadioButton* o : form->Option1)
        o->setAutoExclusive(false), o->setChecked(false), o->setAutoExclusive(true);

    // No quality chosen: the prompt, nothing handed over.
    for (orlobutton* b : {form->orlobutton3, form->orlobutton4, form->orlobutton5}) {
        boxes.clear();
        emit b->Click();
        EXPECT_EQ(boxes, QStringList{QStringLiteral("请选择清晰度！|提示！")});
    }
    // An empty slot: the status line says so.
    form->Option1[2]->setChecked(true);
    for (orlobutton* b : {form->orlobutton3, form->orlobutton4}) {
        form->Label4->clear();
        emit b->Click();
        EXPECT_EQ(form->Label4->text(), QStringLiteral("下载失败，下载地址为空!"));
    }
    // A filled slot: the address itself, then its Thunder link.
    form->Option1[1]->setChecked(true);
    const QString address = form->Text4->Text();
    // Each hand-off is its own process: wait for one before the next so they keep their order.
    emit form->orlobutton3->Click();
    ASSERT_TRUE(recorder.waitForCalls(1));
    emit form->orlobutton4->Click();
    ASSERT_TRUE(recorder.waitForCalls(2));
    EXPECT_EQ(recorder.calls()[0], QStringList{address});
    EXPECT_EQ(recorder.calls()[1],
              QStringList{QStringLiteral("thunder://") +
                          *Base64Encode(QStringLiteral("AA") + address + QStringLiteral("ZZ"))});

    // A non-ASCII address goes over as it stands; its Thunder link carries the GBK bytes.
    form->Text4->setText(QStringLiteral("http://h/视频 1.mp4?x=&y"));
    emit form->orlobutton3->Click();
    ASSERT_TRUE(recorder.waitForCalls(3));
    emit form->orlobutton4->Click();
    ASSERT_TRUE(recorder.waitForCalls(4));
    EXPECT_EQ(recorder.calls()[2], QStringList{QStringLiteral("http://h/视频 1.mp4?x=&y")});
    EXPECT_EQ(recorder.calls()[3],
              QStringList{QStringLiteral("thunder://QUFodHRwOi8vaC/K08a1IDEubXA0P3g9JnlaWg==")});
}

TEST_F(MainWindow, LinkButtons) {
    HandoffRecorder recorder;
    int calls = 0;
    for (orlobutton* b :
         {form->orlobutton6, form->orlobutton7, form->orlobutton10, form->orlobutton8}) {
        emit b->Click();
        ASSERT_TRUE(recorder.waitForCalls(++calls));
    }
    const QString contact = QStringLiteral("tencent://message/?uin=100000001&Site=Tamsel&Menu=yes");
    EXPECT_EQ(recorder.calls()[0], QStringList{contact});
    EXPECT_EQ(recorder.calls()[1], QStringList{contact});
    EXPECT_EQ(recorder.calls()[2], QStringList{contact});
    EXPECT_EQ(recorder.calls()[3], QStringList{form->config().forumAddress});

    // The movie channel: No hands the channel to the desktop, Yes opens it in the browser window.
    const QString channel = QStringLiteral("http://") + site.authority();
    answer = MessageBox::Answer::No;
    emit form->orlobutton9->Click();
    ASSERT_TRUE(recorder.waitForCalls(5));
    EXPECT_EQ(recorder.calls()[4], QStringList{channel});
    EXPECT_EQ(boxes.last(),
              QStringLiteral("用内部浏览器打开页面可能会有卡顿现象，是否使用内部浏览器"
                             "打开页面？|提示！"));
    EXPECT_EQ(form->Text1->Text(), QString());
    EXPECT_EQ(form->Text1->ForeColor(), kBlue);
    EXPECT_FALSE(form->hasForm2());

    form->Text1->setText(QStringLiteral("x"));
    answer = MessageBox::Answer::Yes;
    emit form->orlobutton9->Click();
    ASSERT_TRUE(form->hasForm2());
    EXPECT_TRUE(form->form2().isVisible());
    EXPECT_TRUE(form->form2().WebBrowser1->LocationURL().startsWith(channel));
    EXPECT_EQ(form->Text1->Text(), QString());
    EXPECT_EQ(form->Text1->ForeColor(), kBlue);
    EXPECT_EQ(recorder.calls().size(), 5);
}

} // namespace
