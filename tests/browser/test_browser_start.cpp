// The browser engine starts where it can and fails where it cannot, and neither takes the program
// down: a film-name search from the real main window, each in a fresh process of this test,
// since the engine starts once per process and its own way of failing is to end it.
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include "browser_test_support.h"
#include "platform/picture_box.h"
#include "platform/text_box.h"
#include "platform/web_browser.h"
#include "site/loopback_site.h"
#include "support/box_recorder.h"
#include "support/qt_printers.h"
#include "support/window_controls.h"
#include "ui/browser/form2.h"
#include "ui/main/form1.h"
#include "ui/windows.h"

namespace {

const char* const kCase = "TAMSEL_BROWSER_START_CASE";
const char* const kComposing = "TAMSEL_EXPECT_COMPOSING"; // how the engine's pages are composed

// The child: searches, then checks what the case expects. "engine": the results load; "no-engine"
// and "root": a message (why the engine cannot start, or that root must turn the sandbox off),
// and the main window back.
TEST(BrowserStart, Child) {
    const QString which = qEnvironmentVariable(kCase);
    if (which.isEmpty())
        GTEST_SKIP() << "run by the other cases in a process of its own";
    LoopbackSite site;
    ASSERT_TRUE(site.start());
    QStringList boxes;
    BoxRecorder boxRecorder{boxes};
    Windows windows(SiteConfig::loopback(site.authority()));
    Form1& form = windows.form1();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ui(form).Text1->setText(QStringLiteral("abc"));
    QTest::mouseClick(ui(form).Picture1, Qt::LeftButton);
    ASSERT_TRUE(windows.hasForm2());
    Form2& browser = windows.form2();

    if (which == QStringLiteral("engine")) {
        EXPECT_TRUE(waitUntil([&] {
            return ui(browser).WebBrowser1->LocationName() == QStringLiteral("abc_搜索结果");
        }));
        EXPECT_TRUE(browser.isVisible());
        EXPECT_FALSE(form.isVisible());
        EXPECT_TRUE(boxes.isEmpty());
        if (qEnvironmentVariableIsSet(kComposing)) {
            EXPECT_EQ(QQuickWindow::sceneGraphBackend() == QStringLiteral("software"),
                      qgetenv(kComposing) == "software");
        }
    } else {
        ASSERT_TRUE(waitUntil([&] { return !boxes.isEmpty(); }));
        const QString text =
            which == QStringLiteral("root") ? Form2::kRootText : Form2::kNoEngineText;
        EXPECT_EQ(boxes, QStringList{text + QStringLiteral("|提示！")});
        EXPECT_TRUE(form.isVisible());
        EXPECT_FALSE(browser.isVisible());
        // The main window still works.
        ui(form).Text1->setText(site.pageAddress(1001));
        QTest::mouseClick(ui(form).Picture1, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !form.isResolving(); }));
        EXPECT_EQ(ui(form).Label4->text(), Form1::kSuccessText);
    }
}

struct Outcome {
    int exitCode = -1;
    bool crashed = true;
    QString err;
};

Outcome runChild(const QString& which, QProcessEnvironment env) {
    env.insert(QString::fromLatin1(kCase), which);
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=BrowserStart.Child")});
    if (!child.waitForStarted() || !child.waitForFinished(180000))
        return {};
    const QString err = QString::fromUtf8(child.readAllStandardError());
    std::fputs(qPrintable(err), stderr);
    return {child.exitCode(), child.exitStatus() != QProcess::NormalExit, err};
}

// Chromium refuses its sandbox to root. As root the engine starts only once the user turned the
// sandbox off (QTWEBENGINE_DISABLE_SANDBOX=1, or tamsel --no-sandbox): without that a search says
// so, naming the opt-in, and gives the main window back. Anyone else starts it with its sandbox.
TEST(BrowserStart, AsRootTheEngineStartsOnlyOnTheUsersWord) {
    for (const bool optedIn : {false, true}) {
        SCOPED_TRACE(optedIn ? "QTWEBENGINE_DISABLE_SANDBOX=1" : "no opt-in");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
        if (optedIn)
            env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        const bool refused = geteuid() == 0 && !optedIn;
        const Outcome outcome =
            runChild(refused ? QStringLiteral("root") : QStringLiteral("engine"), env);
        EXPECT_FALSE(outcome.crashed);
        EXPECT_EQ(outcome.exitCode, 0);
    }
}

// Where OpenGL is drawn by the CPU the engine composes in software, unless the user chose a
// scene graph backend: either way the results load.
TEST(BrowserStart, TheEngineComposesInSoftwareWhereOpenGLIsDrawnByTheCpu) {
    const struct {
        const char* userBackend;
        const char* composing;
    } cases[] = {{nullptr, "software"}, {"rhi", "opengl"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.composing);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
        env.remove(QStringLiteral("QT_QUICK_BACKEND"));
        if (c.userBackend)
            env.insert(QStringLiteral("QT_QUICK_BACKEND"), QString::fromLatin1(c.userBackend));
        env.insert(QString::fromLatin1(kComposing), QString::fromLatin1(c.composing));
        const Outcome outcome = runChild(QStringLiteral("engine"), env);
        EXPECT_FALSE(outcome.crashed);
        EXPECT_EQ(outcome.exitCode, 0);
    }
}

TEST(BrowserStart, AnEngineThatCannotStartGivesAMessageAndTheMainWindowBack) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QTWEBENGINEPROCESS_PATH"),
               QStringLiteral("/nonexistent/QtWebEngineProcess"));
    const Outcome outcome = runChild(QStringLiteral("no-engine"), env);
    EXPECT_FALSE(outcome.crashed);
    EXPECT_EQ(outcome.exitCode, 0);
}

} // namespace
