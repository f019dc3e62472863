// The player window's playlist with the real player and the real main window against the
// loopback site: clips made by ffmpeg play to their end and the next episode is resolved, the
// previous and next requests find their place by the title, a pick starts a resolution, and
// everything that stops the player stops it. Only the message box is answered by the test.
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include "player_test_support.h"
#include "core/preloader.h"
#include "platform/label.h"
#include "platform/list_box.h"
#include "platform/picture_box.h"
#include "platform/text_box.h"
#include "platform/timer.h"
#include "platform/uuflv.h"
#include "site/loopback_site.h"
#include "support/box_recorder.h"
#include "support/qt_printers.h"
#include "support/window_controls.h"
#include "ui/browser/form2.h"
#include "ui/button/orlobutton.h"
#include "ui/main/form1.h"
#include "ui/player/formb.h"
#include "ui/windows.h"

namespace {

constexpr int kPlayTimeoutMs = 20000;
constexpr int kLongerThanTheClipMs = 3500;
const QString kEndOfList = QStringLiteral("列表播放完毕！|提示！");

// What a window manager does on Alt+F4 or its title bar's close: WM_DELETE_WINDOW, sent by
// another client of the X server.
// Under Wayland the compositor's close request reaches the window as QWindow::close.
bool askToClose(const QWidget& window) {
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        window.windowHandle()->close();
        return true;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    const auto atom = [c](const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return a;
    };
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window.winId());
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, event.window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); // sent by now
    xcb_disconnect(c);
    return true;
}

// Every native window a widget is given, in order.
class WindowIds final : public QObject {
public:
    explicit WindowIds(QWidget* widget) : mWidget(widget) { widget->installEventFilter(this); }
    QList<WId> ids;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == mWidget && event->type() == QEvent::WinIdChange && mWidget->internalWinId())
            ids << mWidget->internalWinId();
        return false;
    }

private:
    QWidget* mWidget;
};

class Playlist : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Episode 2003 is served as FLV, every other video as MP4.
        clipSite = std::make_unique<ClipSite>(
            QStringList{QStringLiteral("default.mp4"), QStringLiteral("2003.flv")});
        site = &clipSite->site;
    }
    static void TearDownTestSuite() {
        site = nullptr;
        clipSite.reset();
    }

    void SetUp() override {
        ASSERT_TRUE(clipSite->ready);
        windows = std::make_unique<Windows>(SiteConfig::loopback(site->authority()));
        form = &windows->form1();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }
    void TearDown() override {
        windows.reset();
        form = nullptr;
    }

    static QString page(const QString& id) { return site->pageAddress(id); }
    static QString page(int id) { return page(QString::number(id)); }
    Formb& player() { return windows->formb(); }

    // One resolution, from a click on the parse control; it returns when the run has ended.
    void resolve(const QString& id) {
        ui(*form).Text1->setText(page(id));
        QTest::mouseClick(ui(*form).Picture1, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !form->isResolving(); }, kPlayTimeoutMs));
        ASSERT_EQ(ui(*form).Label4->text(), Form1::kSuccessText);
    }
    // 标清 and the play button, as the user plays an episode.
    void play() {
        ui(*form).Option1[0]->setChecked(true);
        QTest::mouseClick(ui(*form).orlobutton5, Qt::LeftButton);
        ASSERT_TRUE(player().isVisible());
        ASSERT_TRUE(pictureShown->wait(kPlayTimeoutMs));
    }
    // The resolution that the deferred start runs for `id` has ended.
    bool resolvedBy(int id) {
        const QString target = QStringLiteral("/ptv/vplay/%1.html").arg(id);
        return waitUntil(
            [&] {
                return !ui(*form).Timer2->Enabled() && site->requests().contains(target) &&
                       ui(*form).Label4->text() == Form1::kSuccessText;
            },
            kPlayTimeoutMs);
    }
    // The main window as the handlers of the player window leave it.
    struct MainState {
        QString text1;
        bool timer2 = false;
        int selected = -2;
    };
    MainState mainState() const {
        return {ui(*form).Text1->Text(), ui(*form).Timer2->Enabled(), ui(*form).List1->ListIndex()};
    }
    // What the main window looked like right after each end of a video was handled.
    void recordEnds() {
        QObject::connect(ui(player()).UUFlv1, &UUFlv::PlayEnded, form,
                         [this] { ends.push_back(mainState()); });
    }
    QToolButton* barButton(const QString& toolTip) {
        for (QToolButton* b : ui(player()).UUFlv1->findChildren<QToolButton*>())
            if (b->toolTip() == toolTip)
                return b;
        return nullptr;
    }
    // The pixels on the screen, the X server's own copy.
    static QImage screenPixels(QWidget& widget) {
        // A Wayland client cannot read the screen: there the widget's own rendering stands in.
        if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            return widget.grab().toImage();
        const QPoint origin = widget.mapToGlobal(QPoint(0, 0));
        return widget.screen()
            ->grabWindow(0, origin.x(), origin.y(), widget.width(), widget.height())
            .toImage();
    }
    void makeSpies() {
        playEnded = std::make_unique<QSignalSpy>(ui(player()).UUFlv1, &UUFlv::PlayEnded);
        pictureShown = std::make_unique<QSignalSpy>(ui(player()).UUFlv1, &UUFlv::pictureShown);
    }

    static inline std::unique_ptr<ClipSite> clipSite;
    static inline LoopbackSite* site = nullptr;

    std::unique_ptr<Windows> windows;
    Form1* form = nullptr;
    QStringList boxes;
    BoxRecorder boxRecorder{boxes};
    std::vector<MainState> ends;
    std::unique_ptr<QSignalSpy> playEnded;
    std::unique_ptr<QSignalSpy> pictureShown;
};

// First in the file: the player is loaded once a process, and the quick case needs it not yet.
TEST_F(Playlist, TheFirstPlayShowsItsPictureInTheWindowAsItWasMade) {
    // The addresses found load the player in the background, as the user picks a quality; a
    // quick user presses 在线观看 before that load has finished.
    for (const bool quick : {true, false}) {
        SCOPED_TRACE(quick ? "before the background load ended" : "after it");
        if (!quick) {
            TearDown();
            SetUp();
        }
        resolve(QStringLiteral("2002"));
        if (!quick)
            ASSERT_TRUE(waitUntil([] { return !Preloader::busy(); }, kPlayTimeoutMs));
        WindowIds made(&player());
        makeSpies();
        play();
        // Made once, as it was first shown: not taken away and made again for the picture.
        EXPECT_EQ(made.ids.size(), 1);
    }
}

TEST_F(Playlist, EndOfEachEpisodeResolvesTheNextUntilTheListEnds) {
    resolve(QStringLiteral("2002"));
    makeSpies();
    recordEnds();
    play(); // MP4
    EXPECT_EQ(player().windowTitle(), QStringLiteral("视频名称：示例剧集第2集"));
    EXPECT_EQ(ui(player()).Label1->text(), QStringLiteral("视频名称：示例剧集第2集"));
    // The test pattern is on the screen, inside the player window.
    EXPECT_GE(distinctColours(screenPixels(*ui(player()).UUFlv1)), 8);
    // TAMSEL_SCREENSHOT_DIR=docs keeps the picture for the README.
    const QString dir = qEnvironmentVariable("TAMSEL_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        QTest::qWait(300);
        screenPixels(player()).save(dir + QStringLiteral("/player_window.png"));
    }

    site->clearRequests();
    ASSERT_TRUE(waitUntil([&] { return !ends.empty(); }, kPlayTimeoutMs));
    EXPECT_EQ(ends[0].text1, page(2003));
    EXPECT_TRUE(ends[0].timer2);
    EXPECT_EQ(ends[0].selected, 2);
    ASSERT_TRUE(resolvedBy(2003));
    EXPECT_EQ(ui(*form).Text1->Text(), page(2003));
    EXPECT_EQ(ui(*form).List1->ListIndex(), 2);
    EXPECT_EQ(ui(player()).List1->ListCount(), 3);
    EXPECT_TRUE(boxes.isEmpty());

    play(); // FLV
    ASSERT_TRUE(waitUntil([&] { return ends.size() == 2; }, kPlayTimeoutMs));
    EXPECT_TRUE(waitUntil([&] { return !boxes.isEmpty(); }, 5000));
    EXPECT_EQ(boxes, QStringList{kEndOfList});
    EXPECT_FALSE(ends[1].timer2);
    EXPECT_EQ(ends[1].text1, page(2003));
    EXPECT_EQ(ends[1].selected, 2);
    EXPECT_EQ(playEnded->count(), 2);
}

TEST_F(Playlist, EndOfAVideoMissingFromTheListMovesToTheFirstEpisode) {
    // The same page under another address: the list comes, but nothing in it is selected.
    resolve(QStringLiteral("02002"));
    ASSERT_EQ(ui(*form).List1->ListCount(), 3);
    ASSERT_EQ(ui(*form).List1->ListIndex(), -1);
    makeSpies();
    recordEnds();
    play();
    site->clearRequests();
    ASSERT_TRUE(waitUntil([&] { return !ends.empty(); }, kPlayTimeoutMs));
    EXPECT_EQ(ends[0].text1, page(2001));
    EXPECT_TRUE(ends[0].timer2);
    ASSERT_TRUE(resolvedBy(2001));
    EXPECT_EQ(ui(*form).List1->ListIndex(), 0);
}

TEST_F(Playlist, PickingATitleResolvesItsEpisodeAndTheRunStopsThePlayer) {
    resolve(QStringLiteral("2002"));
    makeSpies();
    play();
    form->hide();
    site->clearRequests();
    ListBox* list = ui(player()).List1;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(2, 0)).center());
    EXPECT_TRUE(form->isVisible());
    ASSERT_TRUE(resolvedBy(2003));
    EXPECT_EQ(ui(*form).Text1->Text(), page(2003));
    EXPECT_EQ(ui(*form).List1->ListIndex(), 2);
    QTest::qWait(kLongerThanTheClipMs);
    EXPECT_EQ(playEnded->count(), 0);
}

// A click on the parse control stops what plays also when it only asks for input or searches the
// site for a film name, and so starts no run.
TEST_F(Playlist, AClickThatStartsNoRunStopsThePlayerToo) {
    const struct {
        const char* what;
        QString input;
        bool prompt;
    } cases[] = {
        {"empty box", QString(), true},
        {"guidance text", Form1::kHint, true},
        {"film name", QStringLiteral("大片"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resolve(QStringLiteral("2002"));
        makeSpies();
        play();
        boxes.clear();
        ui(*form).Text1->setText(c.input);
        QTest::mouseClick(ui(*form).Picture1, Qt::LeftButton);
        ASSERT_EQ(boxes.size(), c.prompt ? 1 : 0);
        if (c.prompt)
            EXPECT_TRUE(boxes[0].startsWith(Form1::kHint));
        else
            EXPECT_TRUE(windows->hasForm2() && windows->form2().isVisible());
        QTest::qWait(kLongerThanTheClipMs);
        EXPECT_EQ(playEnded->count(), 0);
    }
}

// The window's own "X", and the window system's close (Alt+F4, a title bar's button), alike.
TEST_F(Playlist, ClosingStopsThePlayerAndBringsTheMainWindowBack) {
    const struct {
        const char* how;
        std::function<void(Formb&)> close;
    } cases[] = {
        {"X", [](Formb& w) { QTest::mouseClick(ui(w).orlobutton1, Qt::LeftButton); }},
        {"WM_DELETE_WINDOW", [](Formb& w) { ASSERT_TRUE(askToClose(w)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        resolve(QStringLiteral("2002"));
        makeSpies();
        play();
        form->hide();
        c.close(player());
        ASSERT_TRUE(waitUntil([&] { return !player().isVisible(); }, 5000));
        EXPECT_TRUE(form->isVisible());
        QTest::qWait(kLongerThanTheClipMs);
        EXPECT_EQ(playEnded->count(), 0);
        EXPECT_EQ(ui(*form).Text1->Text(), page(2002)); // no next episode asked for
        EXPECT_EQ(ui(player()).List1->ListCount(), 3);
    }
}

TEST_F(Playlist, PlayersPreviousAndNextButtonsStopAndStep) {
    resolve(QStringLiteral("2002"));
    makeSpies();
    play();
    // The site's titles carry no "在线观看": the name stays as the run set it and matches no
    // title, nothing is selected, so Previous only stops the player.
    QToolButton* previous = barButton(QStringLiteral("上一集"));
    ASSERT_NE(previous, nullptr);
    QTest::mouseClick(previous, Qt::LeftButton);
    EXPECT_EQ(ui(player()).Text1->Text(), QStringLiteral("视频名称：示例剧集第2集"));
    EXPECT_EQ(ui(player()).List1->ListIndex(), -1);
    EXPECT_EQ(ui(*form).Text1->Text(), page(2002));
    EXPECT_FALSE(ui(*form).Timer2->Enabled());
    QTest::qWait(kLongerThanTheClipMs);
    EXPECT_EQ(playEnded->count(), 0);

    // Next from nowhere goes to the first episode.
    QToolButton* next = barButton(QStringLiteral("下一集"));
    ASSERT_NE(next, nullptr);
    site->clearRequests();
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(ui(player()).List1->ListIndex(), 0);
    ASSERT_TRUE(resolvedBy(2001));
    EXPECT_EQ(ui(*form).List1->ListIndex(), 0);
}

// The handlers on their own, with the lists of a real resolution of episode 2 (u1, u2, u3 and
// T1, T2, T3) and the title line set as a page with "在线观看" in its title would set it.
class PlaylistHandlers : public Playlist {
protected:
    void SetUp() override {
        Playlist::SetUp();
        resolve(QStringLiteral("2002"));
    }
    // Back to the state after the resolution, with the main window away and full screen on.
    void reset(int playlistSelected) {
        ui(player()).List1->setListIndex(playlistSelected);
        ui(*form).Text1->setText(page(2002));
        ui(*form).Timer2->setEnabled(false);
        form->hide();
        ui(player()).UUFlv1->setFullScreen(true);
        boxes.clear();
    }
    static QString titleLine(const QString& name) {
        return QStringLiteral("视频名称：") + name + QStringLiteral("  在线观看");
    }
    static QString episode(int k) { return QStringLiteral("示例剧集第%1集").arg(k); }
};

TEST_F(PlaylistHandlers, PreviousAndNextFindThePlaceByTheNameCutFromTheTitle) {
    const QString lastName = QStringLiteral("视频名称：示例剧集第2集");
    const struct {
        const char* what;
        bool next;
        QString caption;
        int selectedBefore;
        int selectedAfter;
        int addressAfter; // 0: unchanged
        bool moved;       // full screen left, main window shown, Timer2 on
        bool stepped;     // the last step ran (full screen left)
        QString name;
    } cases[] = {
        {"next from 2", true, titleLine(episode(2)), -1, 2, 2003, true, true, episode(2)},
        {"next from the last", true, titleLine(episode(3)), -1, 2, 2003, true, false, episode(3)},
        {"previous from 2", false, titleLine(episode(2)), -1, 0, 2001, true, true, episode(2)},
        {"previous from the first", false, titleLine(episode(1)), -1, 0, 2001, true, false,
         episode(1)},
        {"previous, match already selected", false, titleLine(episode(2)), 1, 0, 2001, true, true,
         episode(2)},
        {"next, no cut, no match", true, lastName, -1, 0, 2001, true, true, lastName},
        {"next, no match, on the selection", true, titleLine(QStringLiteral("别的")), 0, 1, 2002,
         true, true, QStringLiteral("别的")},
        {"previous, no cut, nothing selected", false, lastName, -1, -1, 0, false, false, lastName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset(c.selectedBefore);
        ui(player()).Text1->setText(lastName);
        ui(player()).Label1->setText(c.caption);
        if (c.next)
            player().UUFlv1_NextRequested();
        else
            player().UUFlv1_PreviousRequested();
        EXPECT_EQ(ui(player()).Text1->Text(), c.name);
        EXPECT_EQ(ui(player()).List1->ListIndex(), c.selectedAfter);
        EXPECT_EQ(ui(*form).Text1->Text(), page(c.addressAfter ? c.addressAfter : 2002));
        EXPECT_EQ(ui(*form).Timer2->Enabled(), c.moved);
        EXPECT_EQ(form->isVisible(), c.moved);
        EXPECT_EQ(ui(player()).UUFlv1->FullScreen(), !c.stepped);
        EXPECT_TRUE(boxes.isEmpty());
    }
    ui(*form).Timer2->setEnabled(false);
}

TEST_F(PlaylistHandlers, PlayEndedOnTheAddressList) {
    const struct {
        const char* what;
        int selectedBefore; // -2: the list emptied
        int selectedAfter;
        int addressAfter; // 0: unchanged
        bool endOfList;
    } cases[] = {
        {"from 2", 1, 2, 2003, false},
        {"from nowhere", -1, 0, 2001, false},
        {"from the last", 2, 2, 0, true},
        {"empty list", -2, -1, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.selectedBefore == -2)
            ui(*form).List1->Clear();
        else
            ui(*form).List1->setListIndex(c.selectedBefore);
        reset(-1);
        ui(*form).Timer2->setEnabled(true); // a pending start, which the end of the list cancels
        player().UUFlv1_PlayEnded();
        // The box comes once the player's event is over, never from inside it.
        EXPECT_TRUE(boxes.isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        EXPECT_EQ(ui(*form).List1->ListIndex(), c.selectedAfter);
        EXPECT_EQ(ui(*form).Text1->Text(), page(c.addressAfter ? c.addressAfter : 2002));
        EXPECT_EQ(ui(*form).Timer2->Enabled(), !c.endOfList);
        EXPECT_EQ(form->isVisible(), !c.endOfList);
        EXPECT_EQ(ui(player()).UUFlv1->FullScreen(), c.endOfList); // stays as it was at the end
        EXPECT_EQ(boxes, c.endOfList ? QStringList{kEndOfList} : QStringList());
    }
    ui(*form).Timer2->setEnabled(false);
}

TEST_F(PlaylistHandlers, TitleWithoutAnAddressLeavesTheInputBox) {
    // A page whose records gave more titles than addresses.
    ui(*form).List1->Clear();
    ui(*form).List1->AddItems({page(2001), page(2002)});
    reset(-1);
    ui(player()).UUFlv1->setFullScreen(false);
    ui(player()).List1->setListIndex(2);
    EXPECT_EQ(ui(*form).Text1->Text(), page(2002));
    EXPECT_TRUE(ui(*form).Timer2->Enabled());
    ui(*form).Timer2->setEnabled(false);
}

} // namespace
