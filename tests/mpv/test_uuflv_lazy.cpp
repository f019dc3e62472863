// The player control stays light until it first plays: no plugin and no libmpv before that,
// and its place and size work in twips all the same.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "platform/uuflv.h"
#include "player_test_support.h"
#include "site/loopback_site.h"

namespace {

bool playerMapped() {
    return isMapped(QStringLiteral("libmpv")) || isMapped(QStringLiteral("tamsel_mpv"));
}

// Runs first: nothing in this process may have played yet.
TEST(UUFlvLazy, ConstructingStoppingAndPropertiesLoadNoPlayer) {
    UUFlv flv;
    flv.resize(320, 240);
    flv.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&flv));
    flv.StopPlay();
    flv.setFullScreen(true);
    EXPECT_TRUE(flv.FullScreen());
    flv.setFullScreen(false);
    EXPECT_FALSE(flv.FullScreen());
    flv.StopPlay();
    QTest::qWait(50);
    EXPECT_FALSE(playerMapped());
}

TEST(UUFlvLazy, PlacesAndSizesInTwips) {
    struct Case {
        int top, width, height;
        QRect pixels;
    };
    const Case cases[] = {
        {360, 12900, 7780, QRect(0, 24, 860, 519)}, // 7780 / 15 = 518.67
        {0, 15, 22, QRect(0, 0, 1, 1)},             // 22 / 15 = 1.47
        {-150, 0, 0, QRect(0, -10, 0, 0)},
    };
    for (const Case& c : cases) {
        QWidget window;
        UUFlv flv(&window);
        flv.setTop(c.top);
        flv.setWidth(c.width);
        flv.setHeight(c.height);
        EXPECT_EQ(flv.geometry(), c.pixels) << c.width << "x" << c.height;
        EXPECT_EQ(flv.Width(), c.pixels.width() * 15);
        EXPECT_EQ(flv.Height(), c.pixels.height() * 15);
        EXPECT_EQ(flv.Top(), c.pixels.y() * 15);
        // A size that would be negative is not applied.
        flv.setWidth(-15);
        flv.setHeight(-1);
        EXPECT_EQ(flv.geometry(), c.pixels);
    }
}

TEST(UUFlvLazy, FirstPlayLoadsThePlayerAndKeepsFullScreenOff) {
    QTemporaryDir clips;
    ASSERT_TRUE(makeTestClip(clips.filePath(QStringLiteral("default.mp4"))));
    LoopbackSite site;
    site.setClipDirectory(clips.path());
    ASSERT_TRUE(site.start());

    UUFlv flv;
    flv.resize(320, 240);
    flv.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&flv));
    QSignalSpy shown(&flv, &UUFlv::pictureShown);
    flv.PlayUrl(QStringLiteral("http://%1/clip/1001_350.mp4").arg(site.authority()));
    EXPECT_TRUE(playerMapped());
    EXPECT_TRUE(shown.wait(20000));
    EXPECT_FALSE(flv.FullScreen());
    flv.StopPlay();
}

} // namespace
