#pragma once
// Helpers of the browser tests and benchmark: whether the engine is mapped, the finished loads
// of a browser control, and real mouse clicks on its page.
#include <QObject>
#include <QPoint>
#include <QStringList>

#include "support/event_wait.h"

class WebBrowser;

// Whether the browser engine or its plugin is mapped into this process.
bool engineMapped();
// Whether the engine has started in this process: its own threads run.
bool engineRunning();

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
