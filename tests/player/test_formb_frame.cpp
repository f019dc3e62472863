// The player window's own frame on a real display server (X11, and Wayland in a second run): the
// layout of the player and the playlist, the playlist toggle, moving by the title bar or the
// picture, the edge zones and their pointers, and the window buttons. Only the hand-offs of a
// move or an edge resize to the window system are recorded.
#include <ostream>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "player_test_support.h"
#include "core/site_config.h"
#include "platform/list_box.h"
#include "platform/timer.h"
#include "platform/twips.h"
#include "platform/uuflv.h"
#include "support/qt_printers.h"
#include "support/window_controls.h"
#include "ui/button/orlobutton.h"
#include "ui/frame/system_frame.h"
#include "ui/main/form1.h"
#include "ui/player/formb.h"
#include "ui/windows.h"

namespace {

QRect twips(double left, double top, double width, double height) {
    return {toPixels(left), toPixels(top), toPixels(width), toPixels(height)};
}

struct Placed {
    const char* control;
    QRect rect;
};

class PlayerFrame : public ::testing::Test {
protected:
    void SetUp() override {
        SystemFrame::setResizeHandler([this](QWidget* window, Qt::Edges edges) {
            EXPECT_EQ(window, &formb);
            resizes.push_back(edges);
            return true;
        });
        SystemFrame::setMoveHandler([this](QWidget* window) {
            EXPECT_EQ(window, &formb);
            ++systemMoves;
            return true;
        });
        formb.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&formb));
    }
    void TearDown() override {
        SystemFrame::setResizeHandler({});
        SystemFrame::setMoveHandler({});
    }

    // Where the program places its windows, the window followed the pointer from `from` by
    // `by`; elsewhere (Wayland) each left press handed the move to the window system instead.
    void expectDragged(QPoint from, QPoint by, int leftPresses) {
        if (SystemFrame::canPlaceWindows()) {
            EXPECT_EQ(formb.pos(), from + by);
            EXPECT_EQ(systemMoves, 0);
        } else {
            EXPECT_EQ(systemMoves, leftPresses);
        }
    }
    // The pointer to `at` over `w`, as the window system reports a move (Wayland lets no
    // program put the real pointer anywhere).
    void pointerTo(QWidget* w, QPoint at) {
        QTest::mouseMove(formb.windowHandle(), w->mapTo(&formb, at));
    }

    void expectPlaced(const std::vector<Placed>& table) {
        for (const Placed& p : table) {
            const auto* w = formb.findChild<QWidget*>(QLatin1String(p.control));
            ASSERT_NE(w, nullptr) << p.control;
            EXPECT_EQ(w->geometry(), p.rect) << p.control;
        }
    }
    std::vector<QRect> geometries() const {
        std::vector<QRect> all;
        for (const QWidget* w : formb.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            all.push_back(w->geometry());
        return all;
    }
    void resizeTo(int width, int height) {
        formb.resize(width, height);
        ASSERT_TRUE(waitUntil([&] { return formb.size() == QSize(width, height); }, 2000));
    }

    Windows windows{SiteConfig::loopback(QStringLiteral("127.0.0.1:9"))};

    Form1& main = windows.form1();
    Formb& formb = windows.formb();
    std::vector<Qt::Edges> resizes;
    int systemMoves = 0;
};

// The window at its design size, 15435 × 8205 twips.
const std::vector<Placed> kPlaylistShown{
    {"UUFlv1", twips(0, 360, 12900, 7780)},      {"Label1", twips(0, 0, 12900, 375)},
    {"List1", twips(12875, 0, 2535, 8165)},      {"orlobutton1", twips(12475, 15, 375, 240)},
    {"orlobutton2", twips(12100, 10, 375, 240)}, {"orlobutton3", twips(11500, 7600, 855, 375)},
};
const std::vector<Placed> kPlaylistHidden{
    {"UUFlv1", twips(0, 360, 15385, 7780)},        {"Label1", twips(0, 0, 15435, 375)},
    {"orlobutton1", twips(15045, 15, 375, 240)},   {"orlobutton2", twips(14670, 10, 375, 240)},
    {"orlobutton3", twips(13985, 7600, 855, 375)},
};

TEST_F(PlayerFrame, OpensAsDesignedWithThePlaylistShown) {
    EXPECT_EQ(formb.windowTitle(), QStringLiteral("FLV播放器"));
    EXPECT_TRUE(formb.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(formb.size(), QSize(1029, 547));
    EXPECT_TRUE(ui(formb).List1->isVisible());
    // The playlist in the system's list colours, not the window's black.
    EXPECT_EQ(ui(formb).List1->palette().color(QPalette::Base),
              QApplication::palette(ui(formb).List1).color(QPalette::Base));
    EXPECT_FALSE(ui(formb).Timer1->Enabled() && ui(formb).Timer1->Interval() > 0);
    EXPECT_EQ(ui(formb).orlobutton1->Caption(), QStringLiteral("X"));
    EXPECT_EQ(ui(formb).orlobutton3->Caption(), QStringLiteral("播放列表"));
    expectPlaced(kPlaylistShown);
}

TEST_F(PlayerFrame, PlaylistToggleSwitchesTheLayout) {
    QTest::mouseClick(ui(formb).orlobutton3, Qt::LeftButton);
    EXPECT_FALSE(ui(formb).List1->isVisible());
    expectPlaced(kPlaylistHidden);
    // Resizing keeps to the playlist's state.
    resizeTo(1000, 500);
    expectPlaced({{"UUFlv1", twips(0, 360, 15000 - 50, 7500 - 425)},
                  {"orlobutton1", twips(15000 - 390, 15, 375, 240)}});
    resizeTo(1029, 547);
    QTest::mouseClick(ui(formb).orlobutton3, Qt::LeftButton);
    EXPECT_TRUE(ui(formb).List1->isVisible());
    expectPlaced(kPlaylistShown);
}

TEST_F(PlayerFrame, WindowNarrowerThanTheLayoutSkipsTheSizesItCannotTake) {
    // 1500 × 300 twips: the player's and the title bar's sizes would come out negative.
    resizeTo(100, 20);
    expectPlaced({{"UUFlv1", twips(0, 360, 12900, 7780)},
                  {"Label1", twips(0, 0, 12900, 375)},
                  {"List1", twips(1500 - 2560, 0, 2535, 300 - 40)},
                  {"orlobutton1", twips(1500 - 2960, 15, 375, 240)},
                  {"orlobutton2", twips(1500 - 2960 - 375, 10, 375, 240)},
                  {"orlobutton3", twips(11500, 7600, 855, 375)}});
    QTest::mouseClick(ui(formb).orlobutton3, Qt::LeftButton);
    expectPlaced({{"UUFlv1", twips(0, 360, 1450, 7780)},
                  {"Label1", twips(0, 0, 1500, 375)},
                  {"orlobutton1", twips(1110, 15, 375, 240)},
                  {"orlobutton3", twips(50, 7600, 855, 375)}});
    resizeTo(1, 1);
    QTest::mouseClick(ui(formb).orlobutton3, Qt::LeftButton);
    EXPECT_TRUE(ui(formb).List1->isVisibleTo(&formb));
    resizeTo(1029, 547);
    expectPlaced(kPlaylistShown);
}

TEST_F(PlayerFrame, ResizeDoesNothingWhileMinimised) {
    QTest::mouseClick(ui(formb).orlobutton2, Qt::LeftButton);
    ASSERT_TRUE(formb.isMinimized());
    const std::vector<QRect> before = geometries();
    formb.resize(900, 500);
    QTest::qWait(50);
    EXPECT_EQ(geometries(), before);
    // Wayland tells a client nothing about being minimised or restored: Qt keeps its own idea
    // of the state, and what a restore brings is the compositor's.
    if (!SystemFrame::canPlaceWindows())
        return;
    formb.setWindowState(Qt::WindowNoState);
    ASSERT_TRUE(waitUntil([&] { return !formb.isMinimized(); }, 2000));
    expectPlaced({{"UUFlv1", twips(0, 360, 13500 - 2535, 7500 - 425)},
                  {"List1", twips(13500 - 2560, 0, 2535, 7500 - 40)}});
}

TEST_F(PlayerFrame, TitleBarMovesTheWindowWithTheLeftButtonOnly) {
    formb.move(100, 100);
    ASSERT_TRUE(waitUntil([&] { return formb.pos() == QPoint(100, 100); }, 2000));
    QTest::mousePress(ui(formb).Label1, Qt::LeftButton, {}, QPoint(200, 10));
    QTest::mouseMove(ui(formb).Label1, QPoint(240, 30));
    QTest::mouseRelease(ui(formb).Label1, Qt::LeftButton, {}, QPoint(240, 30));
    expectDragged({100, 100}, {40, 20}, 1);

    const QPoint after = formb.pos();
    QTest::mousePress(ui(formb).Label1, Qt::RightButton, {}, QPoint(2, 2));
    QTest::mouseMove(ui(formb).Label1, QPoint(60, 30));
    QTest::mouseRelease(ui(formb).Label1, Qt::RightButton, {}, QPoint(60, 30));
    expectDragged(after, {0, 0}, 1);
    EXPECT_TRUE(resizes.empty()); // the title bar is no edge, even near the window's corner
}

TEST_F(PlayerFrame, MovesPastTheSixteenBitRangeOfTwips) {
    // 2150 px is 32250 twips; 100 px further lies beyond 32767.
    formb.move(2150, 100);
    ASSERT_TRUE(waitUntil([&] { return formb.pos() == QPoint(2150, 100); }, 2000));
    QTest::mousePress(ui(formb).Label1, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(ui(formb).Label1, QPoint(110, 10));
    QTest::mouseRelease(ui(formb).Label1, Qt::LeftButton, {}, QPoint(110, 10));
    expectDragged({2150, 100}, {100, 0}, 1);
}

TEST_F(PlayerFrame, PictureMovesTheWindowAndItsDoubleClickFillsTheScreen) {
    ui(formb).UUFlv1->PlayUrl(QString()); // loads the real control; nothing to play
    QWidget* picture = ui(formb).UUFlv1->childAt(100, 100);
    ASSERT_NE(picture, nullptr);
    formb.move(100, 100);
    ASSERT_TRUE(waitUntil([&] { return formb.pos() == QPoint(100, 100); }, 2000));
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseMove(picture, QPoint(80, 60));
    QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(80, 60));
    expectDragged({100, 100}, {30, 10}, 1);

    QTest::mouseDClick(picture, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(ui(formb).UUFlv1->FullScreen());
    formb.UUFlv1_DblClick();
    EXPECT_FALSE(ui(formb).UUFlv1->FullScreen());
}

struct Zone {
    double x, y;
    std::optional<Qt::Edges> edges;
    Qt::CursorShape pointer;
};

TEST_F(PlayerFrame, EdgeZonesHandTheResizeToTheSystemAndSetThePointer) {
    // 15435 × 8205 twips with a border of 45.
    const Zone zones[] = {
        {15400, 8180, Qt::RightEdge | Qt::BottomEdge, Qt::SizeFDiagCursor},
        {30, 8180, Qt::LeftEdge | Qt::BottomEdge, Qt::SizeBDiagCursor},
        {30, 30, Qt::LeftEdge | Qt::TopEdge, Qt::SizeFDiagCursor},
        {15400, 30, Qt::RightEdge | Qt::TopEdge, Qt::SizeBDiagCursor},
        {15400, 4000, Qt::RightEdge, Qt::SizeHorCursor},
        {15390, 4000, Qt::RightEdge, Qt::SizeHorCursor}, // exactly the border away
        {15389, 4000, std::nullopt, Qt::ArrowCursor},
        {7000, 8180, Qt::BottomEdge, Qt::SizeVerCursor},
        {30, 4000, Qt::LeftEdge, Qt::SizeHorCursor},
        {7000, 45, Qt::TopEdge, Qt::SizeVerCursor},
        {7000, 46, std::nullopt, Qt::ArrowCursor},
        {7000, 4000, std::nullopt, Qt::ArrowCursor},
    };
    for (const Zone& z : zones) {
        for (int button : {1, 2, 4}) {
            resizes.clear();
            formb.Form_MouseDown(button, 0, z.x, z.y);
            EXPECT_EQ(resizes, z.edges ? std::vector{*z.edges} : std::vector<Qt::Edges>())
                << z.x << ", " << z.y << " button " << button;
        }
        formb.Form_MouseMove(0, 0, z.x, z.y);
        EXPECT_EQ(formb.cursor().shape(), z.pointer) << z.x << ", " << z.y;
    }
}

TEST_F(PlayerFrame, OnlyTheUncoveredStripsAreEdges) {
    // Beside the playlist two columns, below it three rows are the window's own surface.
    const struct {
        QPoint at;
        Qt::MouseButton button;
        std::vector<Qt::Edges> handed;
    } presses[] = {
        {{1028, 546}, Qt::LeftButton, {Qt::RightEdge | Qt::BottomEdge}},
        {{1028, 300}, Qt::LeftButton, {Qt::RightEdge}},
        {{1028, 300}, Qt::RightButton, {Qt::RightEdge}},
        {{500, 545}, Qt::MiddleButton, {Qt::BottomEdge}},
        {{500, 543}, Qt::LeftButton, {}},  // uncovered, but no edge
        {{1020, 300}, Qt::LeftButton, {}}, // on the playlist
        {{2, 2}, Qt::LeftButton, {}},      // on the title bar
    };
    for (const auto& p : presses) {
        resizes.clear();
        QTest::mousePress(&formb, p.button, {}, p.at);
        QTest::mouseRelease(&formb, p.button, {}, p.at);
        EXPECT_EQ(resizes, p.handed) << p.at.x() << ", " << p.at.y();
    }

    // The pointer over the strip beside the playlist, then back to normal over the playlist.
    pointerTo(&formb, QPoint(1028, 300));
    EXPECT_TRUE(waitUntil([&] { return formb.cursor().shape() == Qt::SizeHorCursor; }, 2000));
    pointerTo(ui(formb).List1, QPoint(50, 50));
    EXPECT_TRUE(waitUntil([&] { return formb.cursor().shape() == Qt::ArrowCursor; }, 2000));
}

TEST_F(PlayerFrame, CloseHidesTheWindowAndKeepsItsPlaylistAndTitle) {
    ui(formb).List1->AddItems({QStringLiteral("第1集"), QStringLiteral("第2集")});
    ui(formb).Label1->setText(QStringLiteral("视频名称：示例"));
    QTest::mouseClick(ui(formb).orlobutton1, Qt::LeftButton);
    EXPECT_FALSE(formb.isVisible());
    EXPECT_TRUE(main.isVisible());
    formb.show();
    EXPECT_EQ(ui(formb).List1->ListCount(), 2);
    EXPECT_EQ(ui(formb).Label1->text(), QStringLiteral("视频名称：示例"));
    expectPlaced(kPlaylistShown);
}

} // namespace
