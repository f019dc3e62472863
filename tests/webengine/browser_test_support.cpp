#include "browser_test_support.h"

#include <QEventLoop>
#include <QFile>
#include <QTest>
#include <QTimer>

#include "platform/web_browser.h"

bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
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
