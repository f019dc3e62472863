// The parse run driven through the real main window against the loopback site: real HTTP, the
// real script engine, real clicks and keys. Only the message box is answered by the test.
#include <functional>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "core/resolution_run.h"
#include "core/resolver.h"
#include "core/script_control.h"
#include "platform/label.h"
#include "platform/list_box.h"
#include "platform/message_box.h"
#include "platform/picture_box.h"
#include "platform/text_box.h"
#include "platform/timer.h"
#include "platform/web_browser.h"
#include "site/loopback_site.h"
#include "support/event_wait.h"
#include "support/qt_printers.h"
#include "support/window_controls.h"
#include "ui/browser/form2.h"
#include "ui/button/orlobutton.h"
#include "ui/main/form1.h"
#include "ui/player/formb.h"
#include "ui/windows.h"

namespace {

using namespace Qt::Literals::StringLiterals;

const QString kFailure = QStringLiteral("视频地址解析失败！");
const QString kTimeout = QStringLiteral("获取超时，请重试或者检查视频地址是否正确！");

struct Box {
    QString prompt, title;
};

// Records each window that gets a Show event while it lives.
class ShowWatch final : public QObject {
public:
    explicit ShowWatch(QSet<QObject*>& shown) : mShown(shown) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow())
            mShown.insert(watched);
        return false;
    }

private:
    QSet<QObject*>& mShown;
};

class Resolution : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(site.start());
        windows = std::make_unique<Windows>(SiteConfig::loopback(site.authority()));
        form = &windows->form1();
        form->show();
        MessageBox::setHandler([this](const QString& prompt, const QString& title, auto) {
            boxes.push_back({prompt, title});
            return MessageBox::Answer::Ok;
        });
    }
    void TearDown() override { MessageBox::setHandler({}); }

    QString page(const QString& id) const { return site.pageAddress(id); }
    // A click on the parse control; it returns when the run has ended.
    void run(const QString& input) {
        ui(*form).Text1->setText(input);
        QTest::mouseClick(ui(*form).Picture1, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !form->isResolving(); }, 60000));
    }
    // Runs `check` from inside the event loop `ms` from now, while a run may be waiting.
    void at(int ms, std::function<void()> check) { QTimer::singleShot(ms, form, check); }
    QStringList slotTexts() const {
        return {ui(*form).Text3->Text(), ui(*form).Text4->Text(), ui(*form).Text5->Text(),
                ui(*form).Text7->Text(), ui(*form).Text8->Text()};
    }
    QList<bool> optionsShown() const {
        QList<bool> shown;
        for (QRadioButton* o : ui(*form).Option1)
            shown << o->isVisibleTo(form);
        return shown;
    }
    QString streamAddress(const char* vid, const char* quality) const {
        return site.streamAddress(QLatin1String(vid), QLatin1String(quality)) +
               QStringLiteral("%26termid%3D1%26format%3D0%26hwtype%3Dun%26ostype%3DWindows7"
                              "%26tag%3Dletv%26sign%3Dletv%26expect%3D1%26pay%3D0%26rateid%3D");
    }

    LoopbackSite site;
    std::unique_ptr<Windows> windows;
    Form1* form = nullptr;
    std::vector<Box> boxes;
};

TEST_F(Resolution, AllFiveQualities) {
    run(QStringLiteral("看这个 ") + page(QStringLiteral("1001")) + QStringLiteral(" 好看"));
    EXPECT_EQ(ui(*form).Text1->Text(), page(QStringLiteral("1001")));
    EXPECT_EQ(slotTexts(),
              QStringList({streamAddress("1001", "350"), streamAddress("1001", "1000"),
                           streamAddress("1001", "1300"), streamAddress("1001", "720p"),
                           streamAddress("1001", "1080p")}));
    EXPECT_EQ(ui(*form).Text6->Text(), QStringLiteral("1"));
    EXPECT_EQ(optionsShown(), QList<bool>({true, true, true, true, true}));
    EXPECT_EQ(ui(*form).Label4->text(), Form1::kSuccessText);
    EXPECT_EQ(ui(*form).Label1->text(), QStringLiteral("视频名称：示例电影第1集"));
    EXPECT_EQ(ui(windows->formb()).Text1->Text(), QStringLiteral("视频名称：示例电影第1集"));
    EXPECT_TRUE(ui(*form).Picture1->isEnabled());
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui(*form).Label2, ui(*form).Label3, ui(*form).orlobutton3,
                                         ui(*form).orlobutton4, ui(*form).orlobutton5})
        EXPECT_TRUE(w->isVisibleTo(form));
    EXPECT_TRUE(boxes.empty());

    // The play API saw exactly the address the run composed, with a key it accepted.
    const QStringList api = site.apiRequests();
    ASSERT_EQ(api.size(), 1);
    const QString prefix = QStringLiteral(
        "/mms/out/video/play?id=1001&platid=1&splatid=101&format=1&nextvid=1001&tkey=");
    ASSERT_TRUE(api[0].startsWith(prefix)) << api[0].toStdString();
    const QString rest = api[0].mid(prefix.size());
    const QString suffix = QStringLiteral("&domain=http%3A%2F%2F") + site.authority();
    ASSERT_TRUE(rest.endsWith(suffix)) << rest.toStdString();
    bool isNumber = false;
    rest.left(rest.size() - suffix.size()).toInt(&isNumber);
    EXPECT_TRUE(isNumber);
}

TEST_F(Resolution, GapStopsTheScanAndMissingFirstGateFails) {
    run(page(QStringLiteral("1002")));
    EXPECT_EQ(slotTexts(), QStringList({streamAddress("1002", "350"), streamAddress("1002", "1000"),
                                        QString(), QString(), QString()}));
    EXPECT_EQ(optionsShown(), QList<bool>({true, true, false, false, false}));
    EXPECT_EQ(ui(*form).Label4->text(), Form1::kSuccessText);

    run(page(QStringLiteral("1003")));
    EXPECT_EQ(slotTexts(), QStringList({QString(), QString(), QString(), QString(), QString()}));
    EXPECT_EQ(ui(*form).Text6->Text(), QString());
    EXPECT_EQ(optionsShown(), QList<bool>({false, false, false, false, false}));
    EXPECT_EQ(ui(*form).Label4->text(), kFailure);
    EXPECT_TRUE(ui(*form).Picture1->isEnabled());
    EXPECT_FALSE(ui(*form).orlobutton3->isVisibleTo(form));
}

TEST_F(Resolution, SeriesFillsBothListsAndSelectsTheAddress) {
    // Every window shown meanwhile, however briefly: a sample afterwards would miss a flash.
    QSet<QObject*> shown;
    ShowWatch watch(shown);
    run(page(QStringLiteral("2002")));
    ASSERT_EQ(ui(*form).List1->ListCount(), 3);
    ASSERT_EQ(ui(windows->formb()).List1->ListCount(), 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(ui(*form).List1->List(k), page(QString::number(2001 + k)));
        EXPECT_EQ(ui(windows->formb()).List1->List(k), QStringLiteral("示例剧集第%1集").arg(k + 1));
    }
    EXPECT_EQ(ui(*form).List1->ListIndex(), 1);
    EXPECT_FALSE(windows->formb().isVisible()); // made for the run, never shown by it
    EXPECT_FALSE(shown.contains(&windows->formb()));
    EXPECT_FALSE(windows->hasForm2());

    // A title shorter than the suffix leaves the label empty and the player's copy as it was.
    run(page(QStringLiteral("1005")));
    EXPECT_EQ(ui(*form).Label1->text(), QString());
    EXPECT_EQ(ui(windows->formb()).Text1->Text(), QStringLiteral("视频名称：示例剧集第2集"));
    EXPECT_EQ(ui(*form).Label4->text(), Form1::kSuccessText);
}

TEST_F(Resolution, AddressNormalisation) {
    const QString host = site.authority();
    // No "http": the box stays as typed and the fetch is attempted with it.
    run(host + QStringLiteral("/ptv/vplay/1001.html"));
    EXPECT_EQ(ui(*form).Text1->Text(), host + QStringLiteral("/ptv/vplay/1001.html"));
    // No "html": the cut leaves the first three characters.
    run(QStringLiteral("http://") + host + QStringLiteral("/ptv/vplay/1001"));
    EXPECT_EQ(ui(*form).Text1->Text(), QStringLiteral("htt"));
    EXPECT_TRUE(ui(*form).Picture1->isEnabled());
}

TEST_F(Resolution, EmptyInputAndTheHintAskForInput) {
    const QString prompt = Form1::kHint + QStringLiteral("\r\n如 乐视网：http://") +
                           site.authority() + QStringLiteral("/ptv/vplay/2253753.html");
    run(page(QStringLiteral("1001")));
    const QStringList before = slotTexts();

    for (const QString& input : {QString(), Form1::kHint}) {
        ui(*form).Text1->setForeColor(Qt::blue);
        boxes.clear();
        run(input);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].prompt, prompt);
        EXPECT_EQ(boxes[0].title, QStringLiteral("提示！"));
        EXPECT_EQ(ui(*form).Text1->Text(), Form1::kHint);
        // Only an empty box turns grey again; the hint keeps the colour it had.
        EXPECT_EQ(ui(*form).Text1->ForeColor(),
                  input.isEmpty() ? QColor(128, 128, 128) : QColor(Qt::blue));
        EXPECT_EQ(slotTexts(), before);
        EXPECT_EQ(ui(*form).Label4->text(), Form1::kSuccessText);
    }
}

TEST_F(Resolution, FilmNameOpensTheSearchWindow) {
    run(page(QStringLiteral("1001")));
    run(QStringLiteral("大 片&1"));
    ASSERT_TRUE(windows->hasForm2());
    EXPECT_TRUE(windows->form2().isVisible());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(windows->form2().windowTitle(), QStringLiteral("大 片&1的搜索结果"));
    EXPECT_EQ(ui(windows->form2()).WebBrowser1->LocationURL(),
              QStringLiteral("http://") + site.authority() +
                  QStringLiteral("/s?wd=%E5%A4%A7%20%E7%89%87%261&from=pc&ref=click"));
    EXPECT_EQ(slotTexts(), QStringList({QString(), QString(), QString(), QString(), QString()}));
    EXPECT_EQ(ui(*form).Label4->text(), QString());
    EXPECT_EQ(ui(*form).Label1->text(), QString());
    EXPECT_EQ(optionsShown(), QList<bool>({false, false, false, false, false}));
    EXPECT_EQ(ui(*form).List1->ListCount(), 1); // the episode lists are the search's to leave alone
}

TEST_F(Resolution, WatchdogReportsAHangingPageWhileTheFetchWaits) {
    ui(*form).Timer1->setInterval(100);
    form->resolver().setFetchTimeoutMs(3000);
    QString statusAtCheck;
    bool enabledAtCheck = false, enabledBefore = true;
    at(500, [&] { enabledBefore = ui(*form).Picture1->isEnabled(); });
    at(1500, [&] {
        statusAtCheck = ui(*form).Label4->text();
        enabledAtCheck = ui(*form).Picture1->isEnabled();
    });
    run(page(QStringLiteral("1004")));
    EXPECT_FALSE(enabledBefore);
    EXPECT_EQ(statusAtCheck, kTimeout);
    EXPECT_TRUE(enabledAtCheck);
    EXPECT_FALSE(ui(*form).Timer1->Enabled());
    // When the page fetch finally fails, the run goes on with the id from the address.
    EXPECT_EQ(ui(*form).Label4->text(), Form1::kSuccessText);
}

TEST_F(Resolution, WatchdogCountsFromTheLatestRun) {
    ui(*form).Timer1->setInterval(100);
    run(page(QStringLiteral("1003")));
    EXPECT_EQ(ui(*form).Label4->text(), kFailure);
    QTest::qWait(450);
    run(page(QStringLiteral("1003"))); // the count starts again
    QTest::qWait(450);
    EXPECT_EQ(ui(*form).Label4->text(), kFailure);
    EXPECT_TRUE(ui(*form).Timer1->Enabled());
    QTest::qWait(600);
    EXPECT_EQ(ui(*form).Label4->text(), kTimeout);
    EXPECT_FALSE(ui(*form).Timer1->Enabled());

    // A run that succeeded keeps its text at the check.
    run(page(QStringLiteral("1001")));
    QTest::qWait(1000);
    EXPECT_EQ(ui(*form).Label4->text(), Form1::kSuccessText);
    EXPECT_FALSE(ui(*form).Timer1->Enabled());

    // A film-name search while the count goes on neither restarts nor stops it: the eighth tick
    // of the run before it finds the status line the search emptied and reports the timeout.
    QSignalSpy ticks(ui(*form).Timer1, &Timer::Tick);
    run(page(QStringLiteral("1001")));
    ASSERT_TRUE(waitUntil([&] { return ticks.count() >= 3; }));
    run(u"大片"_s);
    ASSERT_TRUE(windows->hasForm2());
    ASSERT_TRUE(waitUntil([&] { return !ui(*form).Timer1->Enabled(); }));
    EXPECT_EQ(ticks.count(), 8);
    EXPECT_EQ(ui(*form).Label4->text(), kTimeout);
    EXPECT_TRUE(ui(*form).Picture1->isEnabled());
    EXPECT_FALSE(form->isVisible());
}

TEST_F(Resolution, EnterWhileAPageHangsOvertakesTheOlderRun) {
    form->resolver().setFetchTimeoutMs(2500);
    at(300, [&] {
        ui(*form).Text1->setText(page(QStringLiteral("1001")));
        form->activateWindow();
        ui(*form).Text1->setFocus();
        QTest::keyClick(ui(*form).Text1->lineEdit(), Qt::Key_Return);
    });
    run(page(QStringLiteral("1004")));
    // The older run's fetch came back after the newer run ended and changed nothing.
    EXPECT_EQ(ui(*form).Text1->Text(), page(QStringLiteral("1001")));
    EXPECT_EQ(ui(*form).Label1->text(), QStringLiteral("视频名称：示例电影第1集"));
    EXPECT_EQ(ui(*form).List1->ListCount(), 1);
    EXPECT_EQ(ui(*form).Text3->Text(), streamAddress("1001", "350"));
    // Each run asks the play API beside its page; the newer run's query is the last.
    const QStringList api = site.apiRequests();
    ASSERT_EQ(api.size(), 2);
    EXPECT_TRUE(api[0].contains(QStringLiteral("id=1004&")));
    EXPECT_TRUE(api[1].contains(QStringLiteral("id=1001&")));
}

// Three Enters on pages that never answer, then a good address: every Enter returns at once,
// each newer run overtakes the older one and closes its connection at the site, and the good
// address resolves as soon as its own fetches are back (the hanging ones would take 30 s each).
TEST_F(Resolution, ThreeEntersOnHangingPagesThenAGoodAddress) {
    form->activateWindow();
    const auto enter = [&](const QString& address) {
        ui(*form).Text1->setText(address);
        ui(*form).Text1->setFocus();
        QTest::keyClick(ui(*form).Text1->lineEdit(), Qt::Key_Return);
    };
    QStringList hanging;
    for (const char* id : {"1041", "1042", "1043"}) {
        SCOPED_TRACE(id);
        hanging << QStringLiteral("/ptv/vplay/%1.html").arg(QLatin1String(id));
        enter(page(QString::fromLatin1(id)));
        // Back from the key while the run waits for the site: nothing waits on the stack.
        EXPECT_TRUE(form->isResolving());
        EXPECT_EQ(ui(*form).Label4->text(), QStringLiteral("正在获取视频地址......"));
        ASSERT_TRUE(waitUntil([&] { return site.requests().contains(hanging.last()); }));
    }
    enter(page(QStringLiteral("1001")));
    EXPECT_TRUE(form->isResolving());
    ASSERT_TRUE(waitUntil([&] { return !form->isResolving(); }, 20000));
    EXPECT_EQ(ui(*form).Label4->text(), Form1::kSuccessText);
    EXPECT_EQ(ui(*form).Text1->Text(), page(QStringLiteral("1001")));
    EXPECT_EQ(ui(*form).Text3->Text(), streamAddress("1001", "350"));
    EXPECT_EQ(ui(*form).Label1->text(), QStringLiteral("视频名称：示例电影第1集"));
    // One play query a run, each sent beside its page; the good address's is the last.
    ASSERT_EQ(site.apiRequests().size(), 4);
    EXPECT_TRUE(site.apiRequests().last().contains(QStringLiteral("id=1001&")));
    // The hanging pages given up. On a busy machine the site may also count a connection closed
    // the moment its whole answer was read (a play query, the good page) before it saw the last
    // bytes leave.
    const auto abandonedPages = [&] {
        QStringList pages = site.abandoned();
        pages.removeIf([&](const QString& target) { return !hanging.contains(target); });
        return pages;
    };
    ASSERT_TRUE(waitUntil([&] { return abandonedPages().size() == 3; }))
        << site.abandoned().join(u", ").toStdString();
    EXPECT_EQ(abandonedPages(), hanging);
    // No run of the three is left anywhere, waiting or not.
    EXPECT_TRUE(waitUntil([&] { return form->findChildren<ResolutionRun*>().isEmpty(); }));
}

// The prompt for an empty box, or for the guidance text, starts no resolution and so leaves the
// run that waits for the site alone: it ends with its own verdict and gives the parse control back.
TEST_F(Resolution, APromptLeavesAWaitingRunAlone) {
    form->resolver().setFetchTimeoutMs(1500);
    for (const QString& input : {QString(), Form1::kHint}) {
        SCOPED_TRACE(input.toStdString());
        boxes.clear();
        ui(*form).Text1->setText(page(QStringLiteral("1004")));
        QTest::mouseClick(ui(*form).Picture1, Qt::LeftButton);
        ASSERT_TRUE(form->isResolving());
        ui(*form).Text1->setText(input);
        form->activateWindow();
        ui(*form).Text1->setFocus();
        QTest::keyClick(ui(*form).Text1->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(boxes.size(), 1u);
        ASSERT_TRUE(waitUntil([&] { return !form->isResolving(); }));
        // The page never came; the run went on with the id of the address and found it.
        EXPECT_EQ(ui(*form).Label4->text(), Form1::kSuccessText);
        EXPECT_TRUE(ui(*form).Picture1->isEnabled());
        EXPECT_EQ(ui(*form).Text3->Text(), streamAddress("1004", "350"));
        EXPECT_EQ(ui(*form).Text1->Text(), Form1::kHint);
    }
}

// An address typed without "http://" names the site's page all the same: it is fetched as http,
// and the box keeps what was typed.
TEST_F(Resolution, AnAddressWithoutItsSchemeIsFetchedAsHttp) {
    const QString typed = site.authority() + QStringLiteral("/ptv/vplay/1001.html");
    run(typed);
    EXPECT_EQ(ui(*form).Text1->Text(), typed);
    EXPECT_EQ(ui(*form).Label1->text(), QStringLiteral("视频名称：示例电影第1集"));
    EXPECT_EQ(ui(windows->formb()).Text1->Text(), QStringLiteral("视频名称：示例电影第1集"));
    ASSERT_EQ(ui(*form).List1->ListCount(), 1);
    EXPECT_EQ(ui(*form).List1->List(0), page(QStringLiteral("1001")));
    EXPECT_EQ(ui(*form).Label4->text(), Form1::kSuccessText);
    EXPECT_TRUE(site.requests().contains(QStringLiteral("/ptv/vplay/1001.html")));
}

TEST_F(Resolution, TimerTwoStartsOneRunAndIsOffBeforeIt) {
    ui(*form).Text1->setText(page(QStringLiteral("1001")));
    bool enabledDuringRun = true;
    ui(*form).Timer2->setEnabled(true);
    ui(*form).Timer2->setEnabled(true);
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, form, [&] {
        if (ui(*form).Label4->text() == QStringLiteral("正在获取视频地址......"))
            enabledDuringRun = ui(*form).Timer2->Enabled();
    });
    probe.start(1);
    QTest::qWait(800);
    EXPECT_FALSE(enabledDuringRun);
    EXPECT_FALSE(ui(*form).Timer2->Enabled());
    EXPECT_EQ(site.apiRequests().size(), 1);
    EXPECT_EQ(ui(*form).Label4->text(), Form1::kSuccessText);
}

// Hostile pages and play-API answers end as the steps say, with no crash and no stale control. A
// page that fails leaves the run the video id from its address; a play API that fails leaves the
// page's own text to cut the addresses from.
// A run whose play query fails after a successful one ends in the failure text, with nothing of
// the earlier run left in the window: slots, the 标清 mark, the quality row, the actions, the
// title.
TEST_F(Resolution, AFailureAfterASuccessKeepsNothingOfIt) {
    const struct {
        const char* id;
        const char* what;
    } cases[] = {
        {"4011", "play API: HTTP 500"},
        {"4012", "play API: connection reset"},
        {"4013", "play API: no qualities"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        run(page(QStringLiteral("1001")));
        ASSERT_EQ(ui(*form).Label4->text(), Form1::kSuccessText);
        run(page(QString::fromLatin1(c.id)));
        EXPECT_EQ(ui(*form).Label4->text(), kFailure);
        EXPECT_EQ(slotTexts(),
                  QStringList({QString(), QString(), QString(), QString(), QString()}));
        EXPECT_EQ(ui(*form).Text6->Text(), QString());
        EXPECT_EQ(optionsShown(), QList<bool>({false, false, false, false, false}));
        EXPECT_FALSE(ui(*form).orlobutton5->isVisibleTo(form));
        EXPECT_NE(ui(*form).Label1->text(), QStringLiteral("视频名称：示例电影第1集"));
        EXPECT_TRUE(ui(*form).Picture1->isEnabled());
    }
}

// A key the script engine cannot work out sends no play query: the addresses are cut from the page
// text the fetch buffer still holds. A global the key function may not replace makes running it
// fail in the real engine.
TEST_F(Resolution, AFailedKeySendsNoQueryAndCutsFromThePage) {
    ScriptControl* script = control<ScriptControl>(*form, u"ScriptControl1"_s);
    script->setLanguage(u"JScript"_s);
    ASSERT_TRUE(script->AddCode(u"Object.defineProperty(this, 'getKey', {value: 0})"_s));
    const struct {
        const char* id;
        const char* what;
        QStringList addresses;
    } cases[] = {
        {"1001", "a plain page", {QString(), QString(), QString(), QString(), QString()}},
        {"4015",
         "a page that holds qualities",
         {streamAddress("4015", "350"), streamAddress("4015", "1000"), QString(), QString(),
          QString()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        site.clearRequests();
        run(page(QString::fromLatin1(c.id)));
        EXPECT_TRUE(site.apiRequests().isEmpty());
        EXPECT_EQ(slotTexts(), c.addresses);
        EXPECT_EQ(ui(*form).Label4->text(),
                  c.addresses[0].isEmpty() ? kFailure : Form1::kSuccessText);
        EXPECT_TRUE(ui(*form).Text2->Text().contains(u"<!DOCTYPE html>"_s));
        EXPECT_TRUE(ui(*form).Picture1->isEnabled());
    }
}

TEST_F(Resolution, HostilePages) {
    form->resolver().setFetchTimeoutMs(2000);
    struct Case {
        const char* id;
        const char* what;
        bool success;
        int episodes;
    };
    const Case cases[] = {
        {"4001", "invalid UTF-8", true, 1},
        {"4002", "NUL bytes", true, 0},
        {"4003", "no markers", true, 0},
        {"4004", "end marker first", true, 0},
        {"4005", "body over the cap", true, 0},
        {"4006", "connection reset", true, 0},
        {"4007", "slow drip", true, 0},
        {"4008", "HTTP 500", true, 0},
        {"4009", "redirect loop", true, 0},
        {"4010", "one redirect", true, 1},
        {"4011", "play API: HTTP 500", false, 1},
        {"4012", "play API: connection reset", false, 1},
        {"4013", "play API: no qualities", false, 1},
        {"4015", "play API: HTTP 500 on a page that holds qualities", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui(*form).List1->AddItem(QStringLiteral("stale"));
        run(page(QString::fromLatin1(c.id)));
        EXPECT_EQ(ui(*form).Label4->text(), c.success ? Form1::kSuccessText : kFailure);
        EXPECT_TRUE(ui(*form).Picture1->isEnabled());
        EXPECT_EQ(ui(*form).List1->ListCount(), c.episodes);
        EXPECT_EQ(ui(*form).Text3->Text(), c.success ? streamAddress(c.id, "350") : QString());
    }
}

} // namespace
