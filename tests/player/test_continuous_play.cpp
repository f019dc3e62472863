// The player window's 连续播放 with the real player and the real main window against clips on
// the loopback site: the toggle in its context menu, off by default and remembered; when on, a
// three-episode series plays through to the end after one click on 在线观看, at the quality
// chosen; when off, the next episode is resolved and waits for the user, as always.
#include <memory>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "player_test_support.h"
#include "platform/label.h"
#include "platform/list_box.h"
#include "platform/picture_box.h"
#include "platform/text_box.h"
#include "platform/uuflv.h"
#include "site/loopback_site.h"
#include "support/box_recorder.h"
#include "support/qt_printers.h"
#include "support/window_controls.h"
#include "ui/button/orlobutton.h"
#include "ui/main/form1.h"
#include "ui/player/continuous_play.h"
#include "ui/player/formb.h"
#include "ui/windows.h"

namespace {
using namespace Qt::Literals::StringLiterals;

constexpr int kPlayTimeoutMs = 20000;
const QString kEndOfList = u"列表播放完毕！|提示！"_s;

class ContinuousPlayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        clipSite = std::make_unique<ClipSite>(QStringList{u"default.mp4"_s});
    }
    static void TearDownTestSuite() { clipSite.reset(); }

    void SetUp() override {
        ASSERT_TRUE(clipSite->ready);
        QSettings(u"Tamsel"_s, u"Tamsel"_s).remove(ContinuousPlay::kSettingsKey);
        windows = std::make_unique<Windows>(SiteConfig::loopback(site().authority()));
        form = &windows->form1();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }
    void TearDown() override {
        windows.reset();
        form = nullptr;
        QSettings(u"Tamsel"_s, u"Tamsel"_s).remove(ContinuousPlay::kSettingsKey);
    }

    static LoopbackSite& site() { return clipSite->site; }
    static QString page(int id) { return site().pageAddress(id); }
    Formb& player() { return windows->formb(); }

    void resolve(int id) {
        ui(*form).Text1->setText(page(id));
        QTest::mouseClick(ui(*form).Picture1, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return ui(*form).Label4->text() == Form1::kSuccessText; }));
    }
    // The user's one click: a quality, then 在线观看.
    void playFirst(int quality) {
        QTest::mouseClick(ui(*form).Option1[quality], Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(ui(*form).orlobutton5, Qt::LeftButton);
        ASSERT_TRUE(player().isVisible());
    }
    // A right click over the playlist as the window system delivers it; the menu it opens.
    QMenu* playlistMenu() {
        ListBox* list = ui(player()).List1;
        QTest::mouseClick(player().windowHandle(), Qt::RightButton, {},
                          list->mapTo(&player(), QPoint(10, 10)));
        QMenu* menu = nullptr;
        waitUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); },
                  5000);
        return menu;
    }
    QStringList clipsAsked() const {
        QStringList clips;
        for (const QString& target : site().requests())
            if (target.startsWith(u"/clip/"_s))
                clips << target.section(u'?', 0, 0);
        clips.removeDuplicates();
        return clips;
    }

    static inline std::unique_ptr<ClipSite> clipSite;
    std::unique_ptr<Windows> windows;
    Form1* form = nullptr;
    QStringList boxes;
    BoxRecorder boxRecorder{boxes};
};

TEST_F(ContinuousPlayTest, TheToggleIsOffByDefaultInThePlayersMenuAndRemembered) {
    resolve(2001);
    player().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&player()));
    EXPECT_FALSE(player().continuousPlay().isOn());
    QMenu* menu = playlistMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    QAction* toggle = menu->actions().first();
    EXPECT_EQ(toggle->text(), u"连续播放"_s);
    EXPECT_TRUE(toggle->isCheckable());
    EXPECT_FALSE(toggle->isChecked());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(toggle).center());
    EXPECT_TRUE(player().continuousPlay().isOn());

    // A new start of the program finds it on, and the menu shows it.
    windows = std::make_unique<Windows>(SiteConfig::loopback(site().authority()));
    form = &windows->form1();
    EXPECT_TRUE(player().continuousPlay().isOn());
    player().continuousPlay().setOn(false);
    windows = std::make_unique<Windows>(SiteConfig::loopback(site().authority()));
    form = &windows->form1();
    EXPECT_FALSE(player().continuousPlay().isOn());
}

TEST_F(ContinuousPlayTest, OnASeriesPlaysThroughToTheEndWithNoClickAfterTheFirst) {
    player().continuousPlay().setOn(true);
    resolve(2001);
    QSignalSpy ended(ui(player()).UUFlv1, &UUFlv::PlayEnded);
    QSignalSpy shown(ui(player()).UUFlv1, &UUFlv::pictureShown);
    site().clearRequests();
    playFirst(1); // 高清, the one click
    ASSERT_TRUE(waitUntil([&] { return boxes.size() == 1; }, 3 * kPlayTimeoutMs));
    EXPECT_EQ(boxes, QStringList{kEndOfList});
    EXPECT_EQ(ended.count(), 3);
    EXPECT_EQ(shown.count(), 3);
    // Each episode at the quality chosen for the first.
    EXPECT_EQ(clipsAsked(), (QStringList{u"/clip/2001_1000.mp4"_s, u"/clip/2002_1000.mp4"_s,
                                         u"/clip/2003_1000.mp4"_s}));
    EXPECT_EQ(ui(player()).Label1->text(), u"视频名称：示例剧集第3集"_s);
    EXPECT_EQ(player().windowTitle(), u"视频名称：示例剧集第3集"_s);
}

TEST_F(ContinuousPlayTest, OffTheNextEpisodeIsResolvedAndWaitsForTheUser) {
    resolve(2002);
    QSignalSpy ended(ui(player()).UUFlv1, &UUFlv::PlayEnded);
    QSignalSpy shown(ui(player()).UUFlv1, &UUFlv::pictureShown);
    site().clearRequests();
    playFirst(0);
    ASSERT_TRUE(waitUntil([&] { return ended.count() == 1; }, kPlayTimeoutMs));
    ASSERT_TRUE(waitUntil(
        [&] {
            return ui(*form).Text1->Text() == page(2003) &&
                   ui(*form).Label4->text() == Form1::kSuccessText;
        },
        kPlayTimeoutMs));
    pump(1500); // longer than a start of the clip takes: nothing starts
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(clipsAsked(), QStringList{u"/clip/2002_350.mp4"_s});
    EXPECT_TRUE(boxes.isEmpty());
}

} // namespace
