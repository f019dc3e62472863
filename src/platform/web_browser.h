#pragma once
// The browser control the windows hold. The engine behind it is a plugin loaded when the first
// control is made, so a program that never browses never maps a browser engine.
#include <memory>

#include <QString>
#include <QWidget>

#include "platform/browser_plugin.h"

class WebBrowser final : public QWidget, private BrowserEvents {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WebBrowser)

public:
    explicit WebBrowser(QWidget* parent = nullptr);
    ~WebBrowser() override;

    // Starts mapping the browser plugin, the engine and the graphics driver in the background, so
    // that the first control made finds them mapped (first search); returns at once. Only the
    // first call does anything.
    static void preload();

    // True where the engine may not start: Chromium refuses its sandbox to root, and Tamsel
    // goes without it only on the user's explicit word (QTWEBENGINE_DISABLE_SANDBOX=1, which
    // tamsel --no-sandbox sets). Such a browser has no engine.
    static bool sandboxRefused();

    // Starts loading address; the load goes on after the call returns.
    void Navigate(const QString& address);
    // The full address of the page shown.
    QString LocationURL() const;
    // The title of the page shown; empty while it has none.
    QString LocationName() const;
    // While set, the engine shows no dialog of its own (script alerts, questions and the like).
    bool Silent() const { return mSilent; }
    void setSilent(bool silent);
    // Size in twips; a negative size is ignored.
    int Width() const;
    void setWidth(int twips);
    int Height() const;
    void setHeight(int twips);
    // Width and height at once: the engine lays out and draws its page once, not once per side.
    void setSize(int widthTwips, int heightTwips);
    // The engine's own object, the answer to another control's NewWindow2; null without an
    // engine.
    QObject* Object() const;
    // Whether an engine shows the pages: false when it could not be loaded or cannot start here.
    bool hasEngine() const { return mControl != nullptr; }

signals:
    // A page asks for a new window: set *ppDisp to another control's Object() to show the page
    // there, or *Cancel to true to refuse. Handled with a direct connection only.
    void NewWindow2(QObject** ppDisp, bool* Cancel);
    // The page of URL has finished loading, or failed to.
    void DocumentComplete(const QString& URL);
    // LocationURL is now URL: sent for every change of the address, whatever made it.
    void LocationChanged(const QString& URL);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void browserNewWindow(QObject** object, bool* cancel) override;
    void browserDocumentComplete(const QString& url) override;
    void browserLocationChanged(const QString& url) override;

    bool mSilent = false;
    // Without an engine the control stays blank and remembers the address it was sent to.
    QString mLocation;
    std::unique_ptr<BrowserControl> mControl;
};
