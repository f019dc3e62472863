#pragma once
// Helpers of the browser tests and benchmark: whether the engine is mapped, the finished loads
// of a browser control, and real mouse clicks on its page.
#include <functional>

#include <QObject>
#include <QPoint>
#include <QStringList>

class WebBrowser;

// Runs the event loop until done() holds or timeoutMs passed; returns done(). Unlike QTest's
// waits it never sleeps between events, which the engine's many small steps would feel.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 30000);
// Runs the event loop for ms.
void pump(int ms);

// Whether a shared object whose path contains name is mapped into this process.
bool isMapped(const QString& name);
// Whether the browser engine or its plugin is mapped into this process.
bool engineMapped();

// The addresses of the loads a browser control finished, oldest first.
class LoadLog final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoadLog)
public:
    explicit LoadLog(WebBrowser* browser, QObject* parent = nullptr);

    QStringList loads() const { return mLoads; }
    // Runs the event loop until a load of an address containing part finished.
    bool waitFor(const QString& part, int timeoutMs = 30000) const;

private:
    QStringList mLoads;
};

// The centre of link block i on the loopback site's link pages, in page pixels.
QPoint linkPoint(int i);
// Clicks the left button at pos (page pixels) on the browser's page, through the engine's own
// input widget; false when there is no page widget there.
bool clickPage(WebBrowser* browser, QPoint pos);
