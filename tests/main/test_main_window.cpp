// The main window as a user meets it, on a real display server (X11, and Wayland in a second
// run): its startup look, the guidance text and the clipboard, moving it by its background, the
// keyboard's walk through it, and what the buttons hand the desktop.
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <QClipboard>
#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include "codec/base64.h"
#include "platform/label.h"
#include "platform/message_box.h"
#include "platform/picture_box.h"
#include "platform/qt_translations.h"
#include "platform/text_box.h"
#include "platform/timer.h"
#include "platform/web_browser.h"
#include "site/loopback_site.h"
#include "support/background_match.h"
#include "support/box_recorder.h"
#include "support/event_wait.h"
#include "support/handoff_recorder.h"
#include "support/qt_printers.h"
#include "support/window_controls.h"
#include "ui/browser/form2.h"
#include "ui/button/orlobutton.h"
#include "ui/frame/system_frame.h"
#include "ui/main/form1.h"
#include "ui/player/formb.h"
#include "ui/windows.h"

namespace {

const QColor kGrey(128, 128, 128);
const QColor kBlue(0, 0, 255);

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(site.start());
        windows = std::make_unique<Windows>(SiteConfig::loopback(site.authority()));
        form = &windows->form1();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }

    QString page(const QString& id) const { return site.pageAddress(id); }
    // A click on the parse control; it returns when the run has ended.
    void resolve(const QString& id) {
        ui(*form).Text1->setText(page(id));
        QTest::mouseClick(ui(*form).Picture1, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !form->isResolving(); }));
    }
    void clickText1() { QTest::mouseClick(ui(*form).Text1->lineEdit(), Qt::LeftButton); }
    void setClipboard(const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        QTest::qWait(50);
    }

    LoopbackSite site;
    std::unique_ptr<Windows> windows;
    Form1* form = nullptr;
    QStringList boxes;
    BoxRecorder boxRecorder{boxes};
};

TEST_F(MainWindow, StartupShowsOnlyTheArtworkInputParseWindowAndLinkButtons) {
    EXPECT_EQ(form->size(), QSize(800, 500));
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(ui(*form).Text1->Text(), Form1::kHint);
    EXPECT_EQ(ui(*form).Text1->ForeColor(), kGrey);
    EXPECT_EQ(ui(*form).Label4->text(), QString());
    EXPECT_FALSE(ui(*form).Picture1->pixmap().isNull());
    EXPECT_EQ(ui(*form).Picture1->size(), QSize(97, 46));
    const QList<QWidget*> shown{ui(*form).Text1,       ui(*form).Picture1,    ui(*form).Label4,
                                ui(*form).orlobutton1, ui(*form).orlobutton2, ui(*form).orlobutton6,
                                ui(*form).orlobutton7, ui(*form).orlobutton8, ui(*form).orlobutton9,
                                ui(*form).orlobutton10};
    QList<QWidget*> hidden{ui(*form).Label1,      ui(*form).Label2,      ui(*form).Label3,
                           ui(*form).orlobutton3, ui(*form).orlobutton4, ui(*form).orlobutton5};
    for (QRadioButton* o : ui(*form).Option1)
        hidden << o;
    for (QWidget* w : shown) {
        EXPECT_TRUE(w->isVisible() && form->rect().contains(w->geometry()))
            << qPrintable(w->objectName());
    }
    for (QWidget* w : hidden) {
        EXPECT_FALSE(w->isVisible()) << qPrintable(w->objectName());
    }
    // Everything else the window holds lies outside its client area.
    for (QWidget* w : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!shown.contains(w) && !hidden.contains(w)) {
            EXPECT_FALSE(form->rect().intersects(w->geometry())) << qPrintable(w->objectName());
        }
    }
    EXPECT_EQ(ui(*form).orlobutton3->height(), 41);
    EXPECT_EQ(ui(*form).orlobutton6->height(), 25);
    EXPECT_EQ(ui(*form).Option1[4]->width(), 57);
    EXPECT_EQ(ui(*form).Option1[0]->width(), 49);
}

// Given once the window has first painted.
TEST_F(MainWindow, CarriesTheProgramsIconInEverySize) {
    ASSERT_TRUE(waitUntil([&] { return !form->windowIcon().availableSizes().isEmpty(); }));
    const QIcon icon = form->windowIcon();
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const auto premultiplied = QImage::Format_ARGB32_Premultiplied;
        const QImage want = QImage(QStringLiteral(":/icons/tamsel-%1.png").arg(size))
                                .convertToFormat(premultiplied);
        ASSERT_EQ(want.size(), QSize(size, size));
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size)));
        EXPECT_EQ(icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(premultiplied),
                  want);
    }
}

TEST_F(MainWindow, GuidanceTextAndClipboard) {
    // The guidance goes and the text turns blue even with a useless clipboard.
    setClipboard(QStringLiteral("nothing useful"));
    clickText1();
    EXPECT_EQ(ui(*form).Text1->Text(), QString());
    EXPECT_EQ(ui(*form).Text1->ForeColor(), kBlue);
    // A click on the background with an empty box brings the grey guidance back.
    QTest::mouseClick(form, Qt::LeftButton, {}, QPoint(400, 150));
    EXPECT_EQ(ui(*form).Text1->Text(), Form1::kHint);
    EXPECT_EQ(ui(*form).Text1->ForeColor(), kGrey);

    // An address of the site on the clipboard replaces the box's text, once.
    ui(*form).Text1->setText(QStringLiteral("other"));
    setClipboard(page(QStringLiteral("1001")));
    clickText1();
    EXPECT_EQ(ui(*form).Text1->Text(), page(QStringLiteral("1001")));
    ui(*form).Text1->lineEdit()->setCursorPosition(3);
    clickText1();
    EXPECT_EQ(ui(*form).Text1->Text(), page(QStringLiteral("1001")));
    // Text without the page host leaves the box alone.
    setClipboard(QStringLiteral("http://elsewhere.example/ptv/vplay/1.html"));
    clickText1();
    EXPECT_EQ(ui(*form).Text1->Text(), page(QStringLiteral("1001")));
}

TEST_F(MainWindow, TitleLabelCopiesItsText) {
    resolve(QStringLiteral("1001"));
    EXPECT_EQ(ui(*form).Label1->toolTip(), QStringLiteral("点击复制文本"));
    QTest::mouseClick(ui(*form).Label1, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::qWait(50);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("视频名称：示例电影第1集"));
}

TEST_F(MainWindow, DraggingTheBackgroundMovesTheWindow) {
    // Where the program cannot place its windows (Wayland), the press hands the move to the
    // window system; elsewhere the window follows the pointer itself and the system is not asked.
    std::vector<QWidget*> systemMoves;
    SystemFrame::setMoveHandler([&](QWidget* window) {
        systemMoves.push_back(window);
        return true;
    });
    const QPoint start = form->pos();
    QTest::mousePress(form, Qt::LeftButton, {}, QPoint(300, 150));
    QTest::mouseMove(form, QPoint(340, 170));
    QTest::mouseRelease(form, Qt::LeftButton, {}, QPoint(340, 170));
    if (SystemFrame::canPlaceWindows()) {
        EXPECT_EQ(form->pos(), start + QPoint(40, 20));
        EXPECT_TRUE(systemMoves.empty());
    } else {
        EXPECT_EQ(systemMoves, std::vector<QWidget*>{form});
    }
    systemMoves.clear();

    // The right button does not start a move.
    const QPoint after = form->pos();
    QTest::mousePress(form, Qt::RightButton, {}, QPoint(300, 150));
    QTest::mouseMove(form, QPoint(350, 190));
    QTest::mouseRelease(form, Qt::RightButton, {}, QPoint(350, 190));
    EXPECT_EQ(form->pos(), after);

    // Presses on controls never move it.
    QTest::mousePress(ui(*form).Label4, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(ui(*form).Label4, QPoint(60, 30));
    QTest::mouseRelease(ui(*form).Label4, Qt::LeftButton, {}, QPoint(60, 30));
    EXPECT_EQ(form->pos(), after);
    EXPECT_TRUE(systemMoves.empty());
    SystemFrame::setMoveHandler({});
}

TEST_F(MainWindow, ParseControlShowsItsThreePictures) {
    const QImage normal = ui(*form).Image2->pixmap().toImage();
    const QImage hover = ui(*form).Image1->pixmap().toImage();
    const QImage pressed = ui(*form).Image3->pixmap().toImage();
    ASSERT_NE(normal, hover);
    ASSERT_NE(normal, pressed);
    EXPECT_EQ(ui(*form).Picture1->pixmap().toImage(), normal);
    // A move of the window's pointer as the window system reports one (Wayland lets no program
    // put the real pointer anywhere).
    QTest::mouseMove(form->windowHandle(), ui(*form).Picture1->mapTo(form, QPoint(10, 10)));
    QTest::qWait(100);
    EXPECT_EQ(ui(*form).Picture1->pixmap().toImage(), hover);
    emit ui(*form).Picture1->MouseDown(1, 0, 150, 150);
    EXPECT_EQ(ui(*form).Picture1->pixmap().toImage(), pressed);
    emit ui(*form).Picture1->MouseMove(1, 0, 160, 150);
    EXPECT_EQ(ui(*form).Picture1->pixmap().toImage(), hover); // held and moved: hover, not pressed
    emit ui(*form).Picture1->MouseMove(0, 0, -15, 150);
    EXPECT_EQ(ui(*form).Picture1->pixmap().toImage(), normal);
}

// Pixels of `image` inside `rect` for which `test` holds.
int countPixels(const QImage& image, const QRect& rect, const std::function<bool(QRgb)>& test) {
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            n += test(image.pixel(x, y)) ? 1 : 0;
    return n;
}

TEST_F(MainWindow, LooksRightAfterASuccessfulRun) {
    resolve(QStringLiteral("2002"));
    ui(*form).Option1[1]->setChecked(true);
    QTest::qWait(100);
    const QImage shot = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), QSize(800, 500));

    // Wherever no control lies, the window shows its artwork, pixel for pixel.
    const QImage artwork =
        QImage(QStringLiteral(":/form1_background.jpg")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(artwork.size(), shot.size());
    const BackgroundMatch match = matchBackground(shot, artwork, *form, 1, 7);
    EXPECT_GT(match.sampled, 3000);
    EXPECT_EQ(match.differing, 0);

    // What the run shows stands where the layout puts it, in its own colours.
    const auto near = [](QRgb p, QColor c) {
        return std::abs(qRed(p) - c.red()) + std::abs(qGreen(p) - c.green()) +
                   std::abs(qBlue(p) - c.blue()) <
               24;
    };
    const auto dark = [](QRgb p) { return qGray(p) < 100; };
    const auto share = [&](const QWidget* w, const std::function<bool(QRgb)>& test) {
        const QRect r = w->geometry();
        return double(countPixels(shot, r, test)) / (r.width() * r.height());
    };
    const QColor optionBlue(153, 227, 254);
    for (QRadioButton* o : ui(*form).Option1) {
        SCOPED_TRACE(o->objectName().toStdString());
        ASSERT_TRUE(o->isVisible());
        EXPECT_GT(share(o, [&](QRgb p) { return near(p, optionBlue); }), 0.5);
        EXPECT_GT(countPixels(shot, o->geometry(), dark), 10); // its caption
    }
    // The title in black, the status in red, the hint on the right in its pink.
    EXPECT_GT(countPixels(shot, ui(*form).Label1->geometry(), dark), 100);
    EXPECT_GT(countPixels(shot, ui(*form).Label4->geometry(),
                          [&](QRgb p) { return near(p, QColor(255, 0, 0)); }),
              50);
    EXPECT_GT(countPixels(shot, ui(*form).Label3->geometry(),
                          [&](QRgb p) { return near(p, QColor(255, 128, 128)); }),
              30);
    // The action buttons in their blue with their captions; the input box white, with text.
    for (orlobutton* b : {ui(*form).orlobutton3, ui(*form).orlobutton4, ui(*form).orlobutton5}) {
        EXPECT_GT(share(b, [&](QRgb p) { return near(p, QColor(142, 211, 251)); }), 0.3);
        EXPECT_GT(countPixels(shot, b->geometry(), dark), 20);
    }
    EXPECT_GT(share(ui(*form).Text1, [&](QRgb p) { return near(p, Qt::white); }), 0.6);
    EXPECT_GT(countPixels(shot, ui(*form).Text1->geometry(), [](QRgb p) { return qGray(p) < 160; }),
              100);
    // TAMSEL_SCREENSHOT_DIR=docs keeps the picture for the README.
    const QString dir = qEnvironmentVariable("TAMSEL_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        shot.save(dir + QStringLiteral("/main_window.png"));
}

TEST_F(MainWindow, CloseButtonEndsTheProcessWhateverWindowsAreOpen) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            windows->formb().show();
            windows->form2().show();
            emit ui(*form).orlobutton1->Click();
        },
        ::testing::ExitedWithCode(0), "");
    // "-" minimises.
    emit ui(*form).orlobutton2->Click();
    EXPECT_TRUE(form->windowState() & Qt::WindowMinimized);
}

// Tab walks through the controls the user can see, in the order the layout gives them, and never
// into the ones that lie outside the window.
TEST_F(MainWindow, TabWalksThroughTheVisibleControlsInLayoutOrder) {
    const std::map<QString, int> tabIndex{
        {QStringLiteral("Picture1"), 0},      {QStringLiteral("Text1"), 1},
        {QStringLiteral("orlobutton1"), 2},   {QStringLiteral("orlobutton2"), 3},
        {QStringLiteral("Option1(0)"), 5},    {QStringLiteral("orlobutton3"), 7},
        {QStringLiteral("orlobutton4"), 8},   {QStringLiteral("orlobutton5"), 9},
        {QStringLiteral("Option1(1)"), 10},   {QStringLiteral("orlobutton6"), 22},
        {QStringLiteral("orlobutton7"), 23},  {QStringLiteral("orlobutton9"), 24},
        {QStringLiteral("orlobutton10"), 25}, {QStringLiteral("orlobutton8"), 26}};
    const QStringList alwaysReached{QStringLiteral("Text1"),        QStringLiteral("orlobutton1"),
                                    QStringLiteral("orlobutton2"),  QStringLiteral("orlobutton6"),
                                    QStringLiteral("orlobutton7"),  QStringLiteral("orlobutton9"),
                                    QStringLiteral("orlobutton10"), QStringLiteral("orlobutton8")};
    const QStringList afterARun{QStringLiteral("orlobutton3"), QStringLiteral("orlobutton4"),
                                QStringLiteral("orlobutton5")};

    // The window's own focus, which it keeps whether or not the window system made it active
    // (Wayland lets no program activate its windows).
    form->activateWindow();
    for (bool ran : {false, true}) {
        SCOPED_TRACE(ran ? "after a run" : "at startup");
        if (ran)
            resolve(QStringLiteral("1002")); // shows two qualities and the action buttons
        ui(*form).Text1->setFocus();
        // Two rounds: the control of the window that holds the focus after each Tab.
        QStringList walk;
        for (int i = 0; i < 2 * int(tabIndex.size()); ++i) {
            QWidget* focus = form->focusWidget();
            ASSERT_NE(focus, nullptr);
            QTest::keyClick(focus, Qt::Key_Tab);
            QWidget* control = form->focusWidget();
            ASSERT_NE(control, nullptr);
            while (control->parentWidget() && control->parentWidget() != form)
                control = control->parentWidget();
            ASSERT_EQ(control->parentWidget(), form);
            EXPECT_TRUE(control->isVisible() && form->rect().contains(control->geometry()))
                << qPrintable(control->objectName());
            walk << control->objectName();
        }
        for (const QString& name : alwaysReached)
            EXPECT_TRUE(walk.contains(name)) << qPrintable(name);
        for (const QString& name : afterARun)
            EXPECT_EQ(walk.contains(name), ran) << qPrintable(name);
        // The walk goes round and round, each round in the layout's tab order.
        const qsizetype n = QSet<QString>(walk.begin(), walk.end()).size();
        for (qsizetype i = 0; i + n < walk.size(); ++i)
            EXPECT_EQ(walk[i], walk[i + n]) << qPrintable(walk.join(u' '));
        qsizetype first = 0;
        for (qsizetype i = 0; i < n; ++i) {
            ASSERT_TRUE(tabIndex.count(walk[i])) << qPrintable(walk[i]);
            if (tabIndex.at(walk[i]) < tabIndex.at(walk[first]))
                first = i;
        }
        for (qsizetype k = 1; k < n; ++k)
            EXPECT_LT(tabIndex.at(walk[first + k - 1]), tabIndex.at(walk[first + k]))
                << qPrintable(walk.join(u' '));
    }
}

TEST_F(MainWindow, EnterStartsARun) {
    ui(*form).Text1->setText(page(QStringLiteral("1001")));
    form->activateWindow();
    ui(*form).Text1->setFocus();
    QTest::keyClick(ui(*form).Text1->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !form->isResolving(); }));
    EXPECT_EQ(ui(*form).Label4->text(), Form1::kSuccessText);
}

TEST_F(MainWindow, AddressActionsHandTheDesktopExactlyTheAddress) {
    HandoffRecorder recorder;
    resolve(QStringLiteral("1002")); // 标清 and 高清 filled, 超清 empty
    for (QRadioButton* o : ui(*form).Option1)
        o->setAutoExclusive(false), o->setChecked(false), o->setAutoExclusive(true);

    // No quality chosen: the prompt, nothing handed over.
    for (orlobutton* b : {ui(*form).orlobutton3, ui(*form).orlobutton4, ui(*form).orlobutton5}) {
        boxes.clear();
        emit b->Click();
        EXPECT_EQ(boxes, QStringList{QStringLiteral("请选择清晰度！|提示！")});
    }
    // An empty slot: the status line says so.
    ui(*form).Option1[2]->setChecked(true);
    for (orlobutton* b : {ui(*form).orlobutton3, ui(*form).orlobutton4}) {
        ui(*form).Label4->clear();
        emit b->Click();
        EXPECT_EQ(ui(*form).Label4->text(), QStringLiteral("下载失败，下载地址为空!"));
    }
    // A filled slot: the address itself, then its Thunder link.
    ui(*form).Option1[1]->setChecked(true);
    const QString address = ui(*form).Text4->Text();
    // Each hand-off is its own process: wait for one before the next so they keep their order.
    emit ui(*form).orlobutton3->Click();
    ASSERT_TRUE(recorder.waitForCalls(1));
    emit ui(*form).orlobutton4->Click();
    ASSERT_TRUE(recorder.waitForCalls(2));
    EXPECT_EQ(recorder.calls()[0], QStringList{address});
    EXPECT_EQ(recorder.calls()[1],
              QStringList{QStringLiteral("thunder://") +
                          *Base64Encode(QStringLiteral("AA") + address + QStringLiteral("ZZ"))});

    // A non-ASCII address goes over as it stands; its Thunder link carries the GBK bytes.
    ui(*form).Text4->setText(QStringLiteral("http://h/视频 1.mp4?x=&y"));
    emit ui(*form).orlobutton3->Click();
    ASSERT_TRUE(recorder.waitForCalls(3));
    emit ui(*form).orlobutton4->Click();
    ASSERT_TRUE(recorder.waitForCalls(4));
    EXPECT_EQ(recorder.calls()[2], QStringList{QStringLiteral("http://h/视频 1.mp4?x=&y")});
    EXPECT_EQ(recorder.calls()[3],
              QStringList{QStringLiteral("thunder://QUFodHRwOi8vaC/K08a1IDEubXA0P3g9JnlaWg==")});
}

TEST_F(MainWindow, LinkButtons) {
    HandoffRecorder recorder;
    int calls = 0;
    for (orlobutton* b : {ui(*form).orlobutton6, ui(*form).orlobutton7, ui(*form).orlobutton10,
                          ui(*form).orlobutton8}) {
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
    boxRecorder.answer = MessageBox::Answer::No;
    emit ui(*form).orlobutton9->Click();
    ASSERT_TRUE(recorder.waitForCalls(5));
    EXPECT_EQ(recorder.calls()[4], QStringList{channel});
    EXPECT_EQ(boxes.last(),
              QStringLiteral("用内部浏览器打开页面可能会有卡顿现象，是否使用内部浏览器"
                             "打开页面？|提示！"));
    EXPECT_EQ(ui(*form).Text1->Text(), QString());
    EXPECT_EQ(ui(*form).Text1->ForeColor(), kBlue);
    EXPECT_FALSE(windows->hasForm2());

    ui(*form).Text1->setText(QStringLiteral("x"));
    boxRecorder.answer = MessageBox::Answer::Yes;
    emit ui(*form).orlobutton9->Click();
    ASSERT_TRUE(windows->hasForm2());
    EXPECT_TRUE(windows->form2().isVisible());
    EXPECT_TRUE(ui(windows->form2()).WebBrowser1->LocationURL().startsWith(channel));
    EXPECT_EQ(ui(*form).Text1->Text(), QString());
    EXPECT_EQ(ui(*form).Text1->ForeColor(), kBlue);
    EXPECT_EQ(recorder.calls().size(), 5);
}

// The windows are Chinese, and so are Qt's own texts in them whatever the locale: with Qt's
// Chinese translations loaded, as the program loads them, a box reads 确定 and a question 是 and
// 否. The boxes open without an event loop of their own, so the test reads them as they stand.
TEST_F(MainWindow, MessageBoxesReadChineseAndRunNoEventLoopOfTheirOwn) {
    ASSERT_TRUE(installQtChinese(*qApp));
    MessageBox::setHandler({}); // the real boxes
    const auto openBox = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                return box;
        return static_cast<QMessageBox*>(nullptr);
    };
    const auto caption = [](const QAbstractButton* button) {
        return button->text().remove(QRegularExpression(QStringLiteral("\\(&.\\)|&")));
    };

    // An empty input box: the parse control's click returns with the box open.
    ui(*form).Text1->setText(QString());
    QTest::mouseClick(ui(*form).Picture1, Qt::LeftButton);
    QMessageBox* box = openBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("提示！"));
    ASSERT_EQ(box->buttons().size(), 1);
    EXPECT_EQ(caption(box->buttons()[0]), QStringLiteral("确定"));
    EXPECT_EQ(ui(*form).Text1->Text(), Form1::kHint); // the click went on past the box
    QTest::mouseClick(box->buttons()[0], Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return openBox() == nullptr; }));

    // A question answers once a button is pressed.
    std::optional<MessageBox::Answer> answer;
    MessageBox::ask(form, QStringLiteral("?"), QStringLiteral("提示！"), form,
                    [&](MessageBox::Answer a) { answer = a; });
    box = openBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(caption(box->button(QMessageBox::Yes)), QStringLiteral("是"));
    EXPECT_EQ(caption(box->button(QMessageBox::No)), QStringLiteral("否"));
    EXPECT_FALSE(answer);
    QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, MessageBox::Answer::No);
}

} // namespace
