// The browser control on the real engine: address and title of the page shown, silent dialogs,
// leaving a page, and new-window requests answered with another control's object.

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWidget>

#include <gtest/gtest.h>

#include "browser_test_support.h"
#include "platform/web_browser.h"
#include "site/site_suite.h"
#include "support/qt_printers.h"

namespace {

// Percent-encodes the whole markup so characters such as '%', '#' and '<' survive inside a data:
// URL, and the page loads without the test site. The encoded bytes are plain ASCII, so reading
// them as Latin-1 loses nothing.
QString dataPage(const QString& html) {
    return QStringLiteral("data:text/html;charset=utf-8,") +
           QString::fromLatin1(QUrl::toPercentEncoding(html));
}

// Answers every modal dialog that shows up while it lives, as a person would with Enter or
// Escape, and counts them.
class DialogAnswerer {
public:
    // A timer polls every 20 ms instead of waiting for a signal, because a modal dialog runs its
    // own nested event loop and the timer keeps firing inside it. The connection's context is the
    // member timer, so polling stops when the answerer is destroyed.
    explicit DialogAnswerer(bool accept) {
        QObject::connect(&mPoll, &QTimer::timeout, &mPoll, [this, accept] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ++mCount;
                QTest::keyClick(modal, accept ? Qt::Key_Return : Qt::Key_Escape);
            }
        });
        mPoll.start(20);
    }
    // The number of timer ticks that found a modal widget active.
    int count() const { return mCount; }

private:
    QTimer mPoll;
    int mCount = 0;
};

// Runs the page's script and waits for its result.
QVariant evaluate(WebBrowser* browser, const QString& script) {
    // Assumes Object() is the engine page; the first test checks that cast.
    auto* page = qobject_cast<QWebEnginePage*>(browser->Object());
    QVariant result;
    bool done = false;
    // runJavaScript is asynchronous: the callback fills result and flags done, and waitUntil spins
    // the event loop until then or for 10 s. On a timeout the caller gets a null QVariant, which
    // compares unequal to any string.
    page->runJavaScript(script, [&](const QVariant& v) {
        result = v;
        done = true;
    });
    return waitUntil([&] { return done; }, 10000) ? result : QVariant();
}

// Counts the resize events a widget gets while it lives.
class ResizeCount final : public QObject {
public:
    // As an event filter it sees every event of the widget. Qt removes a filter when the filter
    // object is destroyed, so a stack-scoped ResizeCount counts only during its own lifetime.
    explicit ResizeCount(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The bool adds 1 for a Resize and 0 for anything else. Returning false lets every event
        // reach the widget unchanged.
        count += event->type() == QEvent::Resize;
        return false;
    }
};

class WebBrowserTest : public SiteSuite {
protected:
    // The browser is a child of the window, so the window owns and deletes it. Waiting for
    // exposure lets the engine render before any click. A failed ASSERT here stops the test before
    // its body runs.
    void SetUp() override {
        window.resize(800, 600);
        browser = new WebBrowser(&window);
        browser->setGeometry(0, 0, 800, 600);
        log = std::make_unique<LoadLog>(browser);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QString address(const QString& path) const {
        return QStringLiteral("http://") + site->authority() + path;
    }

    QWidget window;
    WebBrowser* browser = nullptr;
    std::unique_ptr<LoadLog> log;
};

TEST_F(WebBrowserTest, ReportsTheAddressAndTitleOfThePageShown) {
    // Before any navigation the title is empty.
    EXPECT_EQ(browser->LocationName(), QString());
    EXPECT_NE(qobject_cast<QWebEnginePage*>(browser->Object()), nullptr);
    const QString page = address(QStringLiteral("/ptv/vplay/1001.html"));
    browser->Navigate(page);
    ASSERT_TRUE(log->waitFor(page));
    EXPECT_EQ(browser->LocationURL(), page);
    EXPECT_EQ(browser->LocationName(), QStringLiteral("示例电影第1集_乐视网视频"));

    // A query keeps its escapes, as the page was asked for.
    const QString search = address(QStringLiteral("/s?wd=%E5%A4%A7%20%E7%89%87%261&from=pc"));
    browser->Navigate(search);
    // Checked right after Navigate and again after the load. The address is reported at once, and
    // the escapes stay as written rather than being decoded.
    EXPECT_EQ(browser->LocationURL(), search);
    ASSERT_TRUE(log->waitFor(QStringLiteral("/s?")));
    EXPECT_EQ(browser->LocationURL(), search);
    // The title shows the decoded words: %20 becomes a space and %26 becomes '&'.
    EXPECT_EQ(browser->LocationName(), QStringLiteral("大 片&1_搜索结果"));
}

TEST_F(WebBrowserTest, SizesInTwips) {
    // 15 twips to the pixel: 3000 gives 200 px and 1500 gives 100 px. Width() and Height() return
    // the twips as they were set.
    browser->setWidth(3000);
    browser->setHeight(1500);
    EXPECT_EQ(browser->size(), QSize(200, 100));
    EXPECT_EQ(browser->Width(), 3000);
    EXPECT_EQ(browser->Height(), 1500);
    // A negative twips value is ignored, so the size stays 200 x 100.
    browser->setWidth(-15);
    browser->setHeight(-1);
    EXPECT_EQ(browser->size(), QSize(200, 100));

    // Both sides at once, in one resize, each side as its own setter takes it.
    struct Case {
        int width, height;
        QSize size;
    };
    // The cases run on the same browser, so each starts from the size the last one left. 4500 x
    // 3000 gives 300 x 200. -15 keeps the width at 300 while 1500 sets the height to 100. -1 keeps
    // the height at 100 while 1500 sets the width to 100. -1, -1 changes nothing.
    for (const Case c : {Case{4500, 3000, {300, 200}}, Case{-15, 1500, {300, 100}},
                         Case{1500, -1, {100, 100}}, Case{-1, -1, {100, 100}}}) {
        ResizeCount resizes(browser);
        browser->setSize(c.width, c.height);
        EXPECT_EQ(browser->size(), c.size) << c.width << ' ' << c.height;
        // At most one Resize event shows that setSize applies both sides together rather than one
        // after the other.
        EXPECT_LE(resizes.count, 1);
    }
}

TEST_F(WebBrowserTest, SilentKeepsScriptDialogsToItselfAndAnswersThemAsCancelled) {
    // On load the script raises an alert, a confirm and a prompt, then puts the confirm and prompt
    // results in the title. The title is how the test reads what each dialog returned.
    const QString page = dataPage(QStringLiteral(
        "<script>window.onload = function() { alert('a'); var c = confirm('c');"
        " var p = prompt('p', 'd'); document.title = 'done:' + c + ',' + p; };</script><!--"));
    struct Case {
        bool silent;
        int dialogs;
    };
    // Silent shows no dialogs yet yields the same false and null that Escape gives when three
    // visible dialogs are cancelled.
    for (const Case c : {Case{true, 0}, Case{false, 3}}) {
        browser->setSilent(c.silent);
        EXPECT_EQ(browser->Silent(), c.silent);
        DialogAnswerer answerer(false);
        // The load count is taken before Navigate, so the wait below ends only on this page's
        // load.
        const qsizetype loads = log->loads().size();
        // The digit makes each case's URL different. Because the markup ends with an unclosed
        // "<!--", the digit lands inside a comment and never renders.
        browser->Navigate(page + QString::number(c.silent));
        EXPECT_TRUE(waitUntil([&] { return log->loads().size() > loads; }, 20000));
        EXPECT_EQ(browser->LocationName(), QStringLiteral("done:false,null"));
        EXPECT_EQ(answerer.count(), c.dialogs) << "silent " << c.silent;
    }
}

// The page's beforeunload handler objects to every attempt to leave.
TEST_F(WebBrowserTest, TheBlankTextLeavesAPageThatObjectsToBeingLeft) {
    const QString page = dataPage(QStringLiteral(
        "<title>stay</title><body style='height:100%'><script>var stayMarker = 1;"
        " window.onbeforeunload = function(e) { e.preventDefault(); e.returnValue = '';"
        " return ''; };</script></body>"));
    // Not silent, the engine asks before leaving: the page really objects.
    struct Case {
        bool silent;
        int questions;
    };
    // When not silent, the one question is answered with Enter, which leaves the page. When
    // silent, no question appears and the page is still left.
    for (const Case c : {Case{false, 1}, Case{true, 0}}) {
        browser->setSilent(c.silent);
        browser->Navigate(page);
        ASSERT_TRUE(
            waitUntil([&] { return browser->LocationName() == QLatin1String("stay"); }, 20000));
        // The question is only asked of a page the user has touched.
        ASSERT_TRUE(clickPage(browser, {100, 100}));
        // Gives the click time to register before the navigation starts.
        pump(200);
        DialogAnswerer answerer(true);
        // The target is the literal text with a space after the colon. The checks only require
        // that the data page is gone.
        browser->Navigate(QStringLiteral("about: blank"));
        EXPECT_TRUE(waitUntil(
            [&] {
                // The marker exists only in the objecting page's script. Once it reads
                // "undefined", that document has really been replaced.
                return evaluate(browser, QStringLiteral("typeof stayMarker")) ==
                       QStringLiteral("undefined");
            },
            20000));
        EXPECT_FALSE(browser->LocationURL().startsWith(QLatin1String("data:")));
        EXPECT_NE(browser->LocationName(), QStringLiteral("stay"));
        EXPECT_EQ(answerer.count(), c.questions) << "silent " << c.silent;
    }
}

TEST_F(WebBrowserTest, NewWindowRequestOpensInTheControlPutInTheSlot) {
    // Fill puts the other control's object in the slot, Cancel sets the flag, and Nothing leaves
    // both untouched.
    enum class Answer { Fill, Cancel, Nothing };
    for (const Answer answer : {Answer::Fill, Answer::Cancel, Answer::Nothing}) {
        // A fresh second control is built for each answer. It is a child of the loop-local window,
        // so it is deleted at the end of each iteration.
        QWidget otherWindow;
        otherWindow.resize(400, 300);
        auto* other = new WebBrowser(&otherWindow);
        other->resize(400, 300);
        LoadLog otherLog(other);
        otherWindow.show();
        int requests = 0;
        // A direct connection is needed because the handler writes through ppDisp and Cancel, and
        // the emitter reads them back only after the call returns. The lambda captures loop locals
        // by reference, so the connection is dropped at the end of each iteration.
        const auto connection = QObject::connect(
            browser, &WebBrowser::NewWindow2, browser,
            [&](QObject** ppDisp, bool* Cancel) {
                ++requests;
                // Each request arrives with an empty slot and Cancel unset.
                EXPECT_EQ(*ppDisp, nullptr);
                EXPECT_FALSE(*Cancel);
                if (answer == Answer::Fill)
                    *ppDisp = other->Object();
                else if (answer == Answer::Cancel)
                    *Cancel = true;
            },
            Qt::DirectConnection);
        const QString search = address(QStringLiteral("/s?wd=abc&from=pc&ref=click"));
        browser->Navigate(search);
        ASSERT_TRUE(log->waitFor(QStringLiteral("/s?wd=abc")));
        ASSERT_TRUE(clickPage(browser, linkPoint(1))); // s2001, target=_blank
        const QString popupPage = address(QStringLiteral("/ptv/vplay/2001.html"));
        // With Fill, the popup must load in the other control within 20 s. With the other answers,
        // 1.5 s without that load is taken as proof that nothing opened there.
        EXPECT_EQ(otherLog.waitFor(popupPage, answer == Answer::Fill ? 20000 : 1500),
                  answer == Answer::Fill);
        EXPECT_EQ(requests, 1);
        // Whatever the answer, the popup never replaces the page in the first control.
        EXPECT_EQ(browser->LocationURL(), search);
        if (answer == Answer::Fill) {
            EXPECT_EQ(other->LocationURL(), popupPage);
        }
        QObject::disconnect(connection);
    }
}

} // namespace
