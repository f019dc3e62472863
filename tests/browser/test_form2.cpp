// The search browser window driven through the real main window against the loopback site: real
// clicks on the engine's pages, the watch handing video pages back, new windows, the back button,
// closing, and the layout on resizing. Only message boxes are answered by the test.
#include <functional>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "browser_test_support.h"
#include "platform/message_box.h"
#include "platform/picture_box.h"
#include "platform/text_box.h"
#include "platform/timer.h"
#include "platform/web_browser.h"
#include "resolve/play_api.h"
#include "site/site_suite.h"
#include "support/qt_printers.h"
#include "support/window_controls.h"
#include "ui/browser/form2.h"
#include "ui/button/orlobutton.h"
#include "ui/frame/system_frame.h"
#include "ui/frame/window_placer.h"
#include "ui/main/form1.h"
#include "ui/windows.h"

namespace {

// The loopback site's link blocks, from the top.
enum Link {
    Result1001,
    Result2001NewWindow,
    About,
    PrefixInQuery,
    PrefixInCapitals,
    ScriptRewritesAddress
};

// What the windows look like at the moment a watch hands an address back.
struct HandBack {
    QString address, text1, label4;
    bool browserVisible = true, watching = true, mainVisible = false, mainTimer2 = false;
    QString browserAddress;
};

// The search windows of window's tree, window included.
std::size_t windowCount(const Form2& window) {
    std::size_t count = 1;
    for (const Form2* popup : window.popups())
        count += windowCount(*popup);
    return count;
}

class Form2Test : public SiteSuite {
protected:
    void SetUp() override {
        MessageBox::setHandler([](auto&&...) { return MessageBox::Answer::Yes; });
        openMainWindow();
    }
    void openMainWindow() {
        handBacks.clear();
        windows = std::make_unique<Windows>(SiteConfig::loopback(site->authority()));
        form = &windows->form1();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }
    void TearDown() override { MessageBox::setHandler({}); }

    Form2& browser() { return windows->form2(); }

    QString page(int id) const { return site->pageAddress(id); }
    QString searchFor(const QString& text) const { return searchAddress(site->authority(), text); }

    // A film-name search from the main window; returns when the results are shown.
    void search(const QString& text) {
        ui(*form).Text1->setText(text);
        QTest::mouseClick(ui(*form).Picture1, Qt::LeftButton);
        ASSERT_TRUE(windows->hasForm2());
        // The page loads after the click has returned.
        LoadLog loads(ui(browser()).WebBrowser1);
        ASSERT_TRUE(loads.waitFor(QStringLiteral("/s?wd=")));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser()));
    }

    // Records the windows' state when window hands an address back.
    void watch(Form2& window) {
        QObject::connect(&window, &Form2::handedBack, &window, [this, &window](const QString& a) {
            handBacks.push_back({a, ui(*form).Text1->Text(), ui(*form).Label4->text(),
                                 window.isVisible(), ui(window).Timer1->Enabled(),
                                 form->isVisible(), ui(*form).Timer2->Enabled(),
                                 ui(window).WebBrowser1->LocationURL()});
        });
    }

    void expectHandedBack(const HandBack& h, const QString& address) {
        EXPECT_EQ(h.address, address);
        EXPECT_EQ(h.text1, address);
        EXPECT_EQ(h.label4, Form2::kHandBackText);
        EXPECT_FALSE(h.browserVisible);
        EXPECT_FALSE(h.watching);
        EXPECT_TRUE(h.mainVisible);
        EXPECT_TRUE(h.mainTimer2);
        EXPECT_FALSE(h.browserAddress.contains(QLatin1String("/ptv/vplay/")));
    }

    // Waits for the main window's run of the handed-back address to fill the quality slots.
    bool resolved() {
        return waitUntil(
            [&] {
                return ui(*form).Label4->text() == Form1::kSuccessText &&
                       !ui(*form).Text3->Text().isEmpty();
            },
            30000);
    }

    std::unique_ptr<Windows> windows;
    Form1* form = nullptr;
    std::vector<HandBack> handBacks;
};

TEST_F(Form2Test, FilmNameSearchShowsTheResultsUnderTheSearchCaption) {
    search(QStringLiteral("大 片"));
    EXPECT_TRUE(browser().isVisible());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(browser().windowTitle(), QStringLiteral("大 片的搜索结果"));
    EXPECT_EQ(ui(browser()).WebBrowser1->LocationURL(), searchFor(QStringLiteral("大 片")));
    EXPECT_EQ(ui(browser()).WebBrowser1->LocationName(), QStringLiteral("大 片_搜索结果"));
    EXPECT_TRUE(ui(browser()).WebBrowser1->Silent());
    EXPECT_TRUE(ui(browser()).Timer1->Enabled());
    EXPECT_EQ(ui(browser()).Timer1->Interval(), 1);
    // Nothing was playing, so no player window was made for the search.
    EXPECT_FALSE(windows->hasFormb());
    // TAMSEL_SCREENSHOT_DIR=docs keeps a picture of the window for the README.
    const QString dir = qEnvironmentVariable("TAMSEL_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        waitUntil([] { return false; }, 1500); // let the page paint
        browser().grab().save(dir + QStringLiteral("/browser_window.png"));
    }
}

TEST_F(Form2Test, ClickingAVideoPageHandsItsWholeAddressBack) {
    struct Case {
        Link link;
        QString address; // handed back; empty for a page that is no video page
        QString other;   // where a page that is no video page is
    };
    const QString go = QStringLiteral("http://%1/go?to=%2").arg(site->authority(), page(1002));
    const Case cases[] = {{Result1001, page(1001), {}},
                          {PrefixInQuery, go, {}},
                          {PrefixInCapitals, {}, QStringLiteral("/PTV/vplay/1001.html")},
                          {About, {}, QStringLiteral("/about.html")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        openMainWindow();
        search(QStringLiteral("abc"));
        watch(browser());
        LoadLog loads(ui(browser()).WebBrowser1);
        ASSERT_TRUE(clickPage(ui(browser()).WebBrowser1, linkPoint(c.link)));
        if (c.address.isEmpty()) {
            ASSERT_TRUE(loads.waitFor(c.other));
            pump(100);
            EXPECT_TRUE(handBacks.empty());
            EXPECT_TRUE(browser().isVisible());
            EXPECT_TRUE(ui(browser()).Timer1->Enabled());
            EXPECT_FALSE(form->isVisible());
            EXPECT_EQ(ui(*form).Text1->Text(), QStringLiteral("abc"));
            continue;
        }
        ASSERT_TRUE(waitUntil([&] { return !handBacks.empty(); }, 20000));
        ASSERT_EQ(handBacks.size(), 1u);
        expectHandedBack(handBacks[0], c.address);
        // The page is left, not merely hidden.
        EXPECT_TRUE(loads.waitFor(QStringLiteral("about:")));
        EXPECT_NE(ui(browser()).WebBrowser1->LocationName(),
                  QStringLiteral("示例电影第1集_乐视网视频"));
        if (c.link == Result1001) {
            EXPECT_TRUE(resolved());
            EXPECT_EQ(ui(*form).Text1->Text(), page(1001));
        }
        EXPECT_FALSE(browser().isVisible());
        EXPECT_FALSE(ui(browser()).Timer1->Enabled());
    }
}

// The watch looks whenever the browser's address changes, not every millisecond: a window that
// only sits there wakes nobody, and an address a page's script rewrites without loading
// anything is still handed back.
TEST_F(Form2Test, TheWatchLooksOnlyWhenTheAddressChanges) {
    search(QStringLiteral("abc"));
    EXPECT_TRUE(ui(browser()).Timer1->Enabled());
    EXPECT_EQ(ui(browser()).Timer1->Interval(), 1);
    pump(300); // the page settles
    QSignalSpy looks(ui(browser()).Timer1, &Timer::Tick);
    pump(500);
    EXPECT_EQ(looks.count(), 0);

    watch(browser());
    site->clearRequests();
    QStringList requestsAtHandBack;
    QObject::connect(&browser(), &Form2::handedBack, &browser(),
                     [&] { requestsAtHandBack = site->requests(); });
    ASSERT_TRUE(clickPage(ui(browser()).WebBrowser1, linkPoint(ScriptRewritesAddress)));
    ASSERT_TRUE(waitUntil([&] { return !handBacks.empty(); }, 20000));
    EXPECT_GE(looks.count(), 1);
    expectHandedBack(handBacks[0], page(1001));
    // The page was never loaded: only the script changed the address.
    EXPECT_FALSE(requestsAtHandBack.contains(QStringLiteral("/ptv/vplay/1001.html")));
}

TEST_F(Form2Test, AResultOpeningANewWindowIsCapturedThere) {
    search(QStringLiteral("abc"));
    ASSERT_TRUE(clickPage(ui(browser()).WebBrowser1, linkPoint(Result2001NewWindow)));
    ASSERT_TRUE(waitUntil([&] { return browser().popups().size() == 1; }, 20000));
    Form2* popup = browser().popups()[0];
    EXPECT_FALSE(browser().isVisible());
    EXPECT_FALSE(ui(browser()).Timer1->Enabled());
    EXPECT_EQ(browser().windowTitle(), QStringLiteral("abc的搜索结果"));
    EXPECT_TRUE(ui(*popup).WebBrowser1->Silent());

    ASSERT_TRUE(waitUntil([&] { return ui(*form).Text1->Text() == page(2001); }, 20000));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(ui(*popup).Timer1->Enabled());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(resolved());
    // The results window stays hidden and blind, still on its results.
    EXPECT_FALSE(browser().isVisible());
    EXPECT_FALSE(ui(browser()).Timer1->Enabled());
    EXPECT_EQ(ui(browser()).WebBrowser1->LocationURL(), searchFor(QStringLiteral("abc")));

    // A second search shows the same window, its watch still off.
    search(QStringLiteral("def"));
    EXPECT_TRUE(browser().isVisible());
    EXPECT_FALSE(ui(browser()).Timer1->Enabled());
    EXPECT_EQ(browser().windowTitle(), QStringLiteral("def的搜索结果"));
}

TEST_F(Form2Test, BackButtonSearchesTheMainWindowsCurrentText) {
    search(QStringLiteral("abc"));
    ASSERT_TRUE(clickPage(ui(browser()).WebBrowser1, linkPoint(Result1001)));
    ASSERT_TRUE(waitUntil([&] { return form->isVisible(); }, 20000));
    ASSERT_TRUE(resolved());

    for (const QString& text : {page(1001), QString(), QStringLiteral("新 片")}) {
        ui(*form).Text1->setText(text);
        site->clearRequests();
        LoadLog loads(ui(browser()).WebBrowser1);
        QTest::mouseClick(ui(browser()).orlobutton2, Qt::LeftButton);
        const QString address = searchFor(text);
        EXPECT_EQ(ui(browser()).WebBrowser1->LocationURL(), address);
        ASSERT_TRUE(loads.waitFor(QStringLiteral("/s?wd=")));
        EXPECT_EQ(site->requests().value(0), address.mid(address.indexOf(u"/s?")));
        // Nothing else changes: the window stays hidden and blind.
        EXPECT_FALSE(browser().isVisible());
        EXPECT_FALSE(ui(browser()).Timer1->Enabled());
        EXPECT_EQ(ui(*form).Text1->Text(), text);
    }
}

TEST_F(Form2Test, ClosingBringsTheMainWindowBackAndTheNextUseLoadsItAnew) {
    search(QStringLiteral("abc"));
    LoadLog loads(ui(browser()).WebBrowser1);
    browser().close();
    EXPECT_FALSE(browser().isVisible());
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(ui(browser()).Timer1->Enabled());
    EXPECT_TRUE(loads.waitFor(QStringLiteral("about:")));

    search(QStringLiteral("def"));
    EXPECT_TRUE(browser().isVisible());
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(ui(browser()).Timer1->Enabled());
    EXPECT_TRUE(ui(browser()).WebBrowser1->Silent());
    EXPECT_EQ(browser().windowTitle(), QStringLiteral("def的搜索结果"));
    watch(browser());
    ASSERT_TRUE(clickPage(ui(browser()).WebBrowser1, linkPoint(Result1001)));
    ASSERT_TRUE(waitUntil([&] { return !handBacks.empty(); }, 20000));
    expectHandedBack(handBacks[0], page(1001));
}

TEST_F(Form2Test, AVideoPageChosenOnTheMovieChannelComesBack) {
    emit ui(*form).orlobutton9->Click(); // answered Yes: the channel in this window
    ASSERT_TRUE(windows->hasForm2());
    EXPECT_TRUE(browser().isVisible());
    watch(browser());
    LoadLog loads(ui(browser()).WebBrowser1);
    ASSERT_TRUE(loads.waitFor(site->authority() + QStringLiteral("/")));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser()));
    ASSERT_TRUE(clickPage(ui(browser()).WebBrowser1, linkPoint(0))); // c1001
    ASSERT_TRUE(waitUntil([&] { return !handBacks.empty(); }, 20000));
    expectHandedBack(handBacks[0], page(1001));
    EXPECT_TRUE(resolved());
}

// The movie channel opens the window at its own size (1424 × 798), centred on the main window,
// whatever left the hidden window at the search's size before.
TEST_F(Form2Test, TheMovieChannelOpensAtTheWindowsOwnSizeCentredOnTheMainWindow) {
    const struct {
        const char* before;
        std::function<void()> run;
    } cases[] = {
        {"a pause while typing a film name, then clearing it",
         [this] {
             QTest::keyClicks(ui(*form).Text1->lineEdit(), QStringLiteral("film"));
             waitUntil([&] { return windows->hasForm2(); }, 3000);
             pump(300);
             ui(*form).Text1->setText(QString());
         }},
        {"a search, and closing its window",
         [this] {
             search(QStringLiteral("abc"));
             browser().close();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        openMainWindow();
        c.run();
        emit ui(*form).orlobutton9->Click(); // answered Yes: the channel in this window
        ASSERT_TRUE(windows->hasForm2());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser()));
        EXPECT_EQ(browser().size(), QSize(1424, 798));
        if (SystemFrame::canPlaceWindows()) {
            EXPECT_EQ(browser().frameGeometry().topLeft(),
                      WindowPlacer::centred(browser().frameGeometry().size(), form->frameGeometry())
                          .topLeft());
        }
    }
}

TEST_F(Form2Test, ResizingLaysOutBannerLabelAndBrowser) {
    search(QStringLiteral("abc"));
    Form2& w = browser();
    // Window W x H pixels, frame included: the label W, banner and browser W - 100 twips, the
    // browser H - 20 twips high. Without a frame (an X server without a window manager) W x H
    // is the size given; a frame the platform draws (Wayland) adds its own.
    struct Case {
        QSize window;
        int label, banner;
        QSize page;
        bool narrowerThan100Twips;
    };
    const Case cases[] = {
        {{1000, 600}, 1000, 993, {993, 599}, false},
        {{300, 200}, 300, 293, {293, 199}, false},
        {{5, 120}, 5, 293, {293, 119}, true}, // those two widths stay as they were
    };
    QSize frame;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window.width());
        w.resize(c.window);
        ASSERT_TRUE(waitUntil([&] { return w.size() == c.window; }, 5000));
        frame = w.frameGeometry().size() - w.size();
        if (c.narrowerThan100Twips && frame.width() > 0)
            continue; // a frame alone is wider than that
        ASSERT_TRUE(
            waitUntil([&] { return ui(w).Label1->width() == c.label + frame.width(); }, 5000));
        EXPECT_EQ(ui(w).Picture1->width(), c.banner + frame.width());
        EXPECT_EQ(ui(w).WebBrowser1->size(), c.page + frame);
        // The page has its title by now, and the caption takes it.
        EXPECT_EQ(w.windowTitle(), QStringLiteral("abc_搜索结果"));
    }
    const int labelWidth = ui(w).Label1->width();
    const QSize pageSize = ui(w).WebBrowser1->size();

    // Minimised, the controls keep their places.
    w.setWindowState(Qt::WindowMinimized);
    w.resize(800, 500);
    ASSERT_TRUE(waitUntil([&] { return w.size() == QSize(800, 500); }, 5000));
    pump(50);
    EXPECT_EQ(ui(w).Label1->width(), labelWidth);
    EXPECT_EQ(ui(w).WebBrowser1->size(), pageSize);
}

TEST_F(Form2Test, WindowsForNewWindowRequestsGoWhenClosedAndWithTheMainWindow) {
    search(QStringLiteral("abc"));
    ASSERT_TRUE(clickPage(ui(browser()).WebBrowser1, linkPoint(Result2001NewWindow)));
    ASSERT_TRUE(waitUntil([&] { return browser().popups().size() == 1; }, 20000));
    QPointer<Form2> popup = browser().popups()[0];
    ASSERT_TRUE(waitUntil([&] { return ui(*form).Text1->Text() == page(2001); }, 20000));
    ASSERT_TRUE(resolved()); // the parse control is the user's again
    popup->show();
    popup->close();
    EXPECT_TRUE(waitUntil([&] { return popup.isNull(); }, 5000));
    EXPECT_TRUE(browser().popups().empty());

    search(QStringLiteral("abc"));
    ASSERT_TRUE(clickPage(ui(browser()).WebBrowser1, linkPoint(Result2001NewWindow)));
    ASSERT_TRUE(waitUntil([&] { return browser().popups().size() == 1; }, 20000));
    popup = browser().popups()[0];
    windows.reset();
    form = nullptr;
    EXPECT_TRUE(popup.isNull());
}

TEST_F(Form2Test, APagesScriptAloneOpensNoWindowAndClicksOpenOnlyUpToTheBound) {
    search(QStringLiteral("abc"));
    const QString root = QStringLiteral("http://") + site->authority();
    LoadLog loads(ui(browser()).WebBrowser1);

    // Forty window.open calls as the page loads, without a click: none opens.
    site->clearRequests();
    ui(browser()).WebBrowser1->Navigate(root + QStringLiteral("/popups.html"));
    ASSERT_TRUE(loads.waitFor(QStringLiteral("/popups.html")));
    pump(1000);
    EXPECT_TRUE(browser().popups().empty());
    EXPECT_TRUE(browser().isVisible());
    EXPECT_FALSE(site->requests().join(u' ').contains(QStringLiteral("popup=")));

    // The same forty from a click: the user's action opens one window, with the same link on
    // it. Clicking on down the chain, the count stops at the bound: the last click opens
    // nothing and leaves its window as it is.
    ui(browser()).WebBrowser1->Navigate(root + QStringLiteral("/popups-click.html"));
    Form2* current = &browser();
    for (std::size_t open = 1; open <= Form2::kMaxWindows; ++open) {
        SCOPED_TRACE(open);
        ASSERT_TRUE(waitUntil(
            [&] { return ui(*current).WebBrowser1->LocationName() == QStringLiteral("弹窗"); }));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(current));
        ASSERT_TRUE(clickPage(ui(*current).WebBrowser1, linkPoint(0)));
        if (open < Form2::kMaxWindows) {
            ASSERT_TRUE(waitUntil([&] { return !current->popups().empty(); }, 20000));
            EXPECT_EQ(current->popups().size(), 1u);
            current = current->popups()[0];
        }
    }
    pump(1000);
    EXPECT_EQ(windowCount(browser()), Form2::kMaxWindows);
    EXPECT_TRUE(current->popups().empty());
    EXPECT_TRUE(current->isVisible());
    EXPECT_TRUE(ui(*current).Timer1->Enabled());
}

TEST_F(Form2Test, ResultsOpenedInNewWindowsOverAndOverStayBoundedAndAreCaptured) {
    // Each capture leaves a hidden window that nothing shows again; later ones make room.
    for (std::size_t i = 0; i < Form2::kMaxWindows + 2; ++i) {
        SCOPED_TRACE(i);
        search(QStringLiteral("abc"));
        ASSERT_TRUE(clickPage(ui(browser()).WebBrowser1, linkPoint(Result2001NewWindow)));
        ASSERT_TRUE(waitUntil(
            [&] { return form->isVisible() && ui(*form).Text1->Text() == page(2001); }, 20000));
        EXPECT_LE(windowCount(browser()), Form2::kMaxWindows);
        ASSERT_TRUE(resolved());
    }
}

} // namespace
