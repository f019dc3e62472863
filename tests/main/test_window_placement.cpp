// Where the windows open and that they stay on the screen: on a screen too small for a window it
// is shrunk to the screen's available area and moved inside it; where it fits it keeps exactly
// the size and the centred place it is given. Runs on screens of 1366 × 768, 1280 × 1024 and
// 1920 × 1080.
#include <ostream>
#include <string>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/picture_box.h"
#include "platform/text_box.h"
#include "site/loopback_site.h"
#include "support/event_wait.h"
#include "support/qt_printers.h"
#include "support/window_controls.h"
#include "ui/browser/form2.h"
#include "ui/button/orlobutton.h"
#include "ui/frame/window_placer.h"
#include "ui/main/form1.h"
#include "ui/player/formb.h"
#include "ui/windows.h"

namespace {

TEST(WindowPlacement, FitsAWindowIntoTheAvailableAreaShrinkingOnlyWhatDoesNotFit) {
    struct Case {
        const char* what;
        QRect frame, available, fitted;
    };
    const QRect screen(0, 0, 1366, 768);
    const Case cases[] = {
        {"fits: as given", {283, 134, 800, 500}, screen, {283, 134, 800, 500}},
        {"fits exactly", {0, 0, 1366, 768}, screen, {0, 0, 1366, 768}},
        {"sticks out left and up", {-40, -10, 800, 500}, screen, {0, 0, 800, 500}},
        {"sticks out right and down", {1000, 600, 800, 500}, screen, {566, 268, 800, 500}},
        {"too wide", {-106, 100, 1578, 600}, screen, {0, 100, 1366, 600}},
        {"too wide and too high", {-106, -32, 1578, 832}, screen, {0, 0, 1366, 768}},
        {"too high only", {100, 50, 800, 900}, {0, 0, 1280, 768}, {100, 0, 800, 768}},
        {"below a top panel", {10, 0, 800, 500}, {0, 32, 1366, 736}, {10, 32, 800, 500}},
        {"a second screen", {1300, 50, 800, 500}, {1366, 0, 1920, 1080}, {1366, 50, 800, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WindowPlacer::fitted(c.frame, c.available), c.fitted);
    }
    EXPECT_EQ(WindowPlacer::centred({800, 500}, screen), QRect(283, 134, 800, 500));
    EXPECT_EQ(WindowPlacer::centred({1578, 832}, screen), QRect(-106, -32, 1578, 832));
}

// What each screen leaves of the search window, which the main window opens at 1578 × 832.
struct Screen {
    QSize size;
    QSize search;
};
const Screen kScreens[] = {
    {{1366, 768}, {1366, 768}},
    {{1280, 1024}, {1280, 832}},
    {{1920, 1080}, {1578, 832}},
};

class SmallScreen : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(site.start());
        available = QGuiApplication::primaryScreen()->availableGeometry();
        for (const Screen& s : kScreens)
            if (s.size == available.size())
                screen = &s;
        ASSERT_NE(screen, nullptr) << available.width() << " x " << available.height();
    }
    // Centred on the available area as QRect::moveCenter centres.
    QPoint centredOnScreen(QSize size) const {
        return WindowPlacer::centred(size, available).topLeft();
    }

    LoopbackSite site;
    QRect available;
    const Screen* screen = nullptr;
};

TEST_F(SmallScreen, EveryWindowOpensInsideTheScreenAndKeepsItsSizeWhereItFits) {
    Windows windows(SiteConfig::loopback(site.authority()));
    Form1& form = windows.form1();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.size(), QSize(800, 500));
    EXPECT_EQ(form.pos(), centredOnScreen({800, 500}));

    // A film name opens the search window; the main window then sizes it to 1578 × 832.
    ui(form).Text1->setText(QStringLiteral("abc"));
    QTest::mouseClick(ui(form).Picture1, Qt::LeftButton);
    Form2& search = windows.form2();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&search));
    ASSERT_TRUE(waitUntil([&] { return search.size() == screen->search; }, 5000))
        << search.width() << " x " << search.height();
    EXPECT_TRUE(available.contains(search.frameGeometry()))
        << ::testing::PrintToString(search.frameGeometry());
    // The back button and the banner's hint are on the screen.
    const QRect back(ui(search).orlobutton2->mapToGlobal(QPoint(0, 0)),
                     ui(search).orlobutton2->size());
    EXPECT_TRUE(available.contains(back)) << ::testing::PrintToString(back);
    EXPECT_TRUE(available.contains(ui(search).Label1->mapToGlobal(QPoint(0, 0))));
    if (screen->search == QSize(1578, 832)) {
        // It fits: centred on the main window at its first size, then grown from there.
        EXPECT_EQ(search.pos(), WindowPlacer::centred({1424, 798}, form.frameGeometry()).topLeft());
    }
    // TAMSEL_SCREENSHOT_DIR=docs keeps the picture of the smallest screen for the README.
    const QString dir = qEnvironmentVariable("TAMSEL_SCREENSHOT_DIR");
    if (!dir.isEmpty() && available.size() == QSize(1366, 768)) {
        pump(1500); // let the page paint
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            dir + QStringLiteral("/search_window_1366x768.png"));
    }

    // The player fits every one of these screens: its own size, centred.
    Formb& player = windows.formb();
    player.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&player));
    EXPECT_EQ(player.size(), QSize(1029, 547));
    EXPECT_EQ(player.pos(), centredOnScreen({1029, 547}));
}

// A window the user moved partly off the screen stays where it was put: the main window when a
// search hides it and closing the search window shows it again, the player when it is resized.
TEST_F(SmallScreen, AWindowTheUserMovedStaysWhereItWasPut) {
    Windows windows(SiteConfig::loopback(site.authority()));
    Form1& form = windows.form1();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QPoint off = available.topLeft() + QPoint(-200, 40);
    form.move(off);
    ASSERT_TRUE(waitUntil([&] { return form.pos() == off; }, 5000));

    ui(form).Text1->setText(QStringLiteral("abc"));
    QTest::mouseClick(ui(form).Picture1, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&windows.form2()));
    windows.form2().close();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    pump(200);
    EXPECT_EQ(form.pos(), off);

    Formb& player = windows.formb();
    player.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&player));
    const QPoint playerOff = available.topLeft() + QPoint(available.width() - 300, 60);
    player.move(playerOff);
    ASSERT_TRUE(waitUntil([&] { return player.pos() == playerOff; }, 5000));
    player.resize(player.size() + QSize(40, 30));
    pump(200);
    EXPECT_EQ(player.pos(), playerOff);
}

} // namespace
