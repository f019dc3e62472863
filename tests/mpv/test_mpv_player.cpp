// The player control on the real libmpv: clips over loopback HTTP play to their end, stop,
// fail with a note, show a picture, report the mouse and fill the screen.
#include <memory>

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/uuflv.h"
#include "player_test_support.h"
#include "site/loopback_site.h"
#include "support/log_capture.h"
#include "support/qt_printers.h"

namespace {

const QString kFailure = QStringLiteral("无法播放该视频");
const QString kBuffering = QStringLiteral("正在缓冲……");
// Bound on each wait for a picture, an end or the failure note.
constexpr int kPlayTimeoutMs = 20000;

class PlayerTest : public ::testing::Test {
protected:
    // One ClipSite, and so one ffmpeg run per clip, serves every test of the suite. site points
    // into it and is cleared before the ClipSite is destroyed.
    static void SetUpTestSuite() {
        // The site serves /clip/1001_… from 1001.mp4 and /clip/1002_… from 1002.flv.
        clipSite = std::make_unique<ClipSite>(
            QStringList{QStringLiteral("1001.mp4"), QStringLiteral("1002.flv")});
        site = &clipSite->site;
    }
    static void TearDownTestSuite() {
        site = nullptr;
        clipSite.reset();
    }

    void SetUp() override {
        // Fails each test at once when the clips or the server could not be made, rather than
        // letting every wait time out.
        ASSERT_TRUE(clipSite->ready);
        // 320 × 240 matches the clips' size. The control is exposed before any play so that screen
        // grabs have a window to read.
        flv.resize(320, 240);
        flv.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&flv));
    }

    // Per the mapping above, only the number before the underscore picks the clip; vid is "1001"
    // or "1002".
    static QString clipUrl(const QString& vid) {
        return QStringLiteral("http://%1/clip/%2_350.mp4?a=1&tss=0&cvid=12345678901")
            .arg(site->authority(), vid);
    }

    // Texts shown over the picture (the control bar's time among them).
    QStringList notes() const {
        QStringList texts;
        // Only visible labels count, so a note that is hidden rather than deleted drops out of the
        // list.
        for (const QLabel* label : flv.findChildren<QLabel*>()) {
            if (label->isVisible())
                texts << label->text();
        }
        return texts;
    }

    // The pixels on the screen, the X server's own copy.
    static QImage screenPixels(const QWidget& widget) {
        // grabWindow(0, …) copies a rectangle of the whole screen, so the widget's global top-left
        // and size select it.
        const QPoint origin = widget.mapToGlobal(QPoint(0, 0));
        return widget.screen()
            ->grabWindow(0, origin.x(), origin.y(), widget.width(), widget.height())
            .toImage();
    }

    static QWidget* fullScreenWindow() {
        // Found by geometry alone: the first visible top-level window exactly covering its screen,
        // whatever its class.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->geometry() == window->screen()->geometry())
                return window;
        }
        return nullptr;
    }

    static inline std::unique_ptr<ClipSite> clipSite;
    static inline LoopbackSite* site = nullptr;

    UUFlv flv;
    // The spies are members, so they are connected before any PlayUrl and count every signal of
    // the test.
    QSignalSpy ended{&flv, &UUFlv::PlayEnded};
    QSignalSpy shown{&flv, &UUFlv::pictureShown};
};

// Runs the same test once per clip: 1001 is the MP4, 1002 the FLV.
class PlayToEnd : public PlayerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PlayToEnd, ShowsThePictureAndEndsOnce) {
    flv.PlayUrl(clipUrl(QLatin1String(GetParam())));
    // The buffering note must already be up when PlayUrl returns, and gone once the picture is
    // shown.
    EXPECT_TRUE(notes().contains(kBuffering));
    ASSERT_TRUE(shown.wait(kPlayTimeoutMs));
    EXPECT_FALSE(notes().contains(kBuffering));
    // At least 8 coarse colours on the screen means the test pattern is visible, not a black or
    // blank area.
    EXPECT_GE(distinctColours(screenPixels(flv)), 8);
    EXPECT_TRUE(waitUntil([&] { return ended.count() > 0; }, kPlayTimeoutMs));
    // Waiting a further second after the first end shows that PlayEnded comes exactly once.
    QTest::qWait(1000);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(notes().contains(kFailure));
}

INSTANTIATE_TEST_SUITE_P(Formats, PlayToEnd, ::testing::Values("1001", "1002"),
                         [](const auto& info) {
                             // Names the instances Mp4 and Flv in the output instead of by index.
                             return std::string(info.param) == "1001" ? "Mp4" : "Flv";
                         });

TEST_F(PlayerTest, StopDuringPlaybackRaisesNoEnd) {
    flv.PlayUrl(clipUrl(QStringLiteral("1001")));
    ASSERT_TRUE(shown.wait(kPlayTimeoutMs));
    // The second stop acts on an already stopped player and must change nothing.
    flv.StopPlay();
    flv.StopPlay();
    QTest::qWait(3500); // longer than the clip
    // No PlayEnded after a stop, even once the clip's length has passed.
    EXPECT_EQ(ended.count(), 0);
    EXPECT_FALSE(notes().contains(kFailure));
}

TEST_F(PlayerTest, UnplayableAddressesShowTheNoteAndRaiseNoEnd) {
    const QString authority = site->authority();
    // Each entry fails in its own way: a missing clip, a response that is not video, a closed
    // port, text that is no address, an empty host, a file address and an empty string.
    const QString addresses[] = {
        QStringLiteral("http://%1/clip/9999_350.mp4?a=1").arg(authority), // 404
        QStringLiteral("http://%1/big?bytes=200000").arg(authority),      // not a video
        QStringLiteral("http://127.0.0.1:1/clip/1001_350.mp4"),           // refused
        QStringLiteral("garbage that is no address"),
        QStringLiteral("http://"),
        QStringLiteral("file:///etc/passwd"),
        QString(),
    };
    // The addresses are played in turn on the same control, with no stop between them.
    for (const QString& address : addresses) {
        flv.PlayUrl(address);
        EXPECT_TRUE(waitUntil([&] { return notes().contains(kFailure); }, kPlayTimeoutMs))
            << address.toStdString();
    }
    // A good address afterwards plays, and the note goes.
    flv.PlayUrl(clipUrl(QStringLiteral("1002")));
    EXPECT_TRUE(shown.wait(kPlayTimeoutMs));
    EXPECT_FALSE(notes().contains(kFailure));
    flv.StopPlay();
    QTest::qWait(500);
    EXPECT_EQ(ended.count(), 0);
}

// Why an address does not play, in the player's lines when asked for: mpv's own error and the
// error it ended the video with.
TEST_F(PlayerTest, AFailureSaysWhyWhenAskedTo) {
    // Collects the tamsel.player lines logged while it lives, so lines() holds only this test's
    // output.
    const LogCapture log(QStringLiteral("tamsel.player"));
    flv.PlayUrl(QStringLiteral("http://%1/clip/9999_350.mp4?a=1").arg(site->authority()));
    ASSERT_TRUE(waitUntil([&] { return notes().contains(kFailure); }, kPlayTimeoutMs));
    const QStringList lines = log.lines();
    // At least one line names the 404 status, and exactly one carries the end-of-video error, so
    // the failure is reported once.
    EXPECT_TRUE(lines.filter(QStringLiteral("404")).size() >= 1) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines.filter(QStringLiteral("the video failed: ")).size(), 1)
        << ::testing::PrintToString(lines);
}

TEST_F(PlayerTest, MouseOnThePictureIsReportedInTwips) {
    flv.PlayUrl(clipUrl(QStringLiteral("1001")));
    ASSERT_TRUE(shown.wait(kPlayTimeoutMs));
    // The child at (20, 20) is the picture, which receives the mouse; events are sent to it, not
    // to the control.
    QWidget* picture = flv.childAt(20, 20);
    ASSERT_NE(picture, nullptr);
    QSignalSpy down(&flv, &UUFlv::MouseDown);
    QSignalSpy move(&flv, &UUFlv::MouseMove);
    QSignalSpy up(&flv, &UUFlv::MouseUp);
    QSignalSpy doubleClicks(&flv, &UUFlv::DblClick);

    // (10, 20) in the control's pixels, mapped into the picture's coordinates so that the reported
    // position is relative to the control.
    const QPoint at = picture->mapFrom(&flv, QPoint(10, 20));
    QTest::mousePress(picture, Qt::RightButton, Qt::ShiftModifier, at);
    QTest::mouseRelease(picture, Qt::RightButton, Qt::ShiftModifier, at);
    QTest::mouseMove(picture, at + QPoint(4, 2));
    ASSERT_EQ(down.count(), 1);
    // Button 2 for the right button, shift 1 for Shift, and the position in twips at 15 per pixel:
    // 10 × 15 = 150, 20 × 15 = 300.
    EXPECT_EQ(down.at(0), (QVariantList{qint16(2), qint16(1), 150.0f, 300.0f}));
    ASSERT_EQ(up.count(), 1);
    EXPECT_EQ(up.at(0), (QVariantList{qint16(2), qint16(1), 150.0f, 300.0f}));
    // The move is awaited rather than checked at once; moving by (4, 2) with no button gives 14 ×
    // 15 = 210 and 22 × 15 = 330.
    ASSERT_TRUE(waitUntil([&] { return move.count() > 0; }, 2000));
    EXPECT_EQ(move.last(), (QVariantList{qint16(0), qint16(0), 210.0f, 330.0f}));

    QTest::mouseDClick(picture, Qt::LeftButton, {}, at);
    EXPECT_EQ(doubleClicks.count(), 1);
    EXPECT_FALSE(flv.FullScreen()); // toggling is the window's business
    flv.StopPlay();
}

TEST_F(PlayerTest, FullScreenCoversTheScreenAndComesBack) {
    flv.PlayUrl(clipUrl(QStringLiteral("1001")));
    ASSERT_TRUE(shown.wait(kPlayTimeoutMs));
    // Full screen puts the picture into a separate top-level window, found below by its geometry.
    flv.setFullScreen(true);
    EXPECT_TRUE(flv.FullScreen());
    QWidget* window = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (window = fullScreenWindow()) != nullptr; }, 5000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // The 4:3 picture fills the screen's height and, centred, most of its width.
    EXPECT_TRUE(waitUntil(
        [&] {
            const QImage screen = screenPixels(*window);
            // A single row a third of the way down. More than half of it brighter than grey 20
            // means the picture spans most of the width, and 8 colours mean it is the pattern.
            const QImage middle = screen.copy(0, screen.height() / 3, screen.width(), 1);
            int lit = 0;
            for (int x = 0; x < middle.width(); ++x)
                lit += qGray(middle.pixel(x, 0)) > 20;
            return lit > screen.width() / 2 && distinctColours(screen) >= 8;
        },
        5000));

    flv.setFullScreen(false);
    EXPECT_FALSE(flv.FullScreen());
    EXPECT_TRUE(waitUntil([&] { return fullScreenWindow() == nullptr; }, 5000));
    // After leaving full screen, the picture is inside the control again and covers its whole
    // rect.
    QWidget* picture = flv.childAt(20, 20);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->window(), &flv);
    EXPECT_EQ(QRect(picture->mapTo(&flv, QPoint(0, 0)), picture->size()), flv.rect());

    // The keys: F toggles, Esc leaves.
    QTest::keyClick(picture, Qt::Key_F);
    EXPECT_TRUE(flv.FullScreen());
    ASSERT_TRUE(waitUntil([&] { return (window = fullScreenWindow()) != nullptr; }, 5000));
    // Esc is sent to the full-screen window, which now holds the picture.
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(flv.FullScreen());
    flv.StopPlay();
}

TEST_F(PlayerTest, DoubleClickHandlerTogglesFullScreenBothWays) {
    // As the player window does it: the handler flips the property inside the click.
    QObject::connect(&flv, &UUFlv::DblClick, &flv,
                     [this] { flv.setFullScreen(!flv.FullScreen()); });
    flv.PlayUrl(clipUrl(QStringLiteral("1001")));
    ASSERT_TRUE(shown.wait(kPlayTimeoutMs));
    // The first double-click lands on the picture inside the control and enters full screen. The
    // second lands on the picture in the full-screen window, found at its centre, and leaves it.
    QTest::mouseDClick(flv.childAt(20, 20), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(flv.FullScreen());
    QWidget* window = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (window = fullScreenWindow()) != nullptr; }, 5000));
    QWidget* picture = window->childAt(window->rect().center());
    ASSERT_NE(picture, nullptr);
    QTest::mouseDClick(picture, Qt::LeftButton, {}, picture->rect().center());
    EXPECT_FALSE(flv.FullScreen());
    EXPECT_TRUE(waitUntil([&] { return fullScreenWindow() == nullptr; }, 5000));
    // After the round trip the picture is back inside the control.
    EXPECT_EQ(flv.childAt(20, 20)->window(), &flv);
    flv.StopPlay();
}

} // namespace
