/*
 * Implements the browser test helpers: engine detection by this process's thread names and mapped
 * libraries, a LoadLog fed by DocumentComplete, and clicks sent to the widget under a page point.
 */
#include "browser_test_support.h"

#include <QEventLoop>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

#include "platform/web_browser.h"

bool engineRunning() {
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        // A task's comm file holds its thread name; a name with the Chrome_ prefix counts as an
        // engine thread.
        if (name.open(QIODevice::ReadOnly) && name.readAll().startsWith("Chrome_"))
            return true;
    }
    return false;
}

bool engineMapped() {
    // Either the engine library or the plugin named here counts.
    return isMapped(QStringLiteral("libQt6WebEngine")) ||
           isMapped(QStringLiteral("tamsel_webengine"));
}

LoadLog::LoadLog(WebBrowser* browser, QObject* parent) : QObject(parent) {
    connect(browser, &WebBrowser::DocumentComplete, this,
            [this](const QString& url) { mLoads.append(url); });
}

bool LoadLog::waitFor(const QString& part, int timeoutMs) const {
    return waitUntil(
        [&] {
            // Every load recorded so far counts, including loads finished before waitFor was
            // called.
            return std::any_of(mLoads.cbegin(), mLoads.cend(),
                               [&](const QString& url) { return url.contains(part); });
        },
        timeoutMs);
}

QPoint linkPoint(int i) {
    // Blocks are 80 pixels apart from y 100 at x 400, so i = 2 gives (400, 260).
    return {400, 100 + 80 * i};
}

bool clickPage(WebBrowser* browser, QPoint pos) {
    QWidget* target = browser->childAt(pos);
    if (!target)
        return false;
    // Give the engine a moment to take the page's first frame, or it drops the click.
    pump(300);
    // The click position is given relative to the target widget, mapped from the browser's
    // coordinates.
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(browser, pos));
    return true;
}
