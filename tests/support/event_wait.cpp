/*
 * Waits by running a local event loop. A 5 ms poll timer checks the condition, and a single-shot
 * timer ends the loop at the timeout.
 */
#include "event_wait.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>

bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    // A condition that is already true returns at once, without entering the loop.
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    poll.start(5);
    loop.exec();
    return done();
}

void pump(int ms) {
    waitUntil([] { return false; }, ms);
}

bool isMapped(const QString& name) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name.toUtf8());
}
