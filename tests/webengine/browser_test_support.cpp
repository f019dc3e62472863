#include "browser_test_support.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

#include "platform/preloader.h"
#include "platform/web_browser.h"

bool engineRunning() {
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        if (name.open(QIODevice::ReadOnly) && name.readAll().startsWith("Chrome_"))
            return true;
    }
    return false;
}

// The engine's helpers are children of this process (its zygotes); a page process is one that a
// zygote forked, so it descends from this process through two helpers.
int pageProcesses() {
    struct Process {
        qint64 parent = 0;
        bool helper = false;
    };
    QHash<qint64, Process> processes;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        QFile stat(proc.filePath(entry + QStringLiteral("/stat")));
        QFile command(proc.filePath(entry + QStringLiteral("/cmdline")));
        if (!number || !stat.open(QIODevice::ReadOnly) || !command.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state parent ...": the name may hold anything but the last ')'.
        const QByteArray fields = stat.readAll();
        const QList<QByteArray> rest = fields.mid(fields.lastIndexOf(')') + 2).split(' ');
        processes.insert(pid, {rest.value(1).toLongLong(),
                               command.readAll().contains("QtWebEngineProcess")});
    }
    const qint64 self = QCoreApplication::applicationPid();
    int pages = 0;
    for (auto it = processes.cbegin(); it != processes.cend(); ++it) {
        const Process zygote = processes.value(it->parent);
        if (it->helper && zygote.helper && zygote.parent == self)
            ++pages;
    }
    return pages;
}

bool startedAhead() {
    return engineRunning() && !Preloader::busy() && pageProcesses() == 1;
}

bool engineMapped() {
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
            return std::any_of(mLoads.cbegin(), mLoads.cend(),
                               [&](const QString& url) { return url.contains(part); });
        },
        timeoutMs);
}

QPoint linkPoint(int i) {
    return {400, 100 + 80 * i};
}

bool clickPage(WebBrowser* browser, QPoint pos) {
    QWidget* target = browser->childAt(pos);
    if (!target)
        return false;
    // Give the engine a moment to take the page's first frame, or it drops the click.
    pump(300);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(browser, pos));
    return true;
}
