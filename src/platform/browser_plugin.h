#pragma once
// The seam between the browser proxy of the platform layer and the browser plugin on QtWebEngine:
// the plugin makes the real control, which reports its events back through BrowserEvents.
#include <memory>

#include <QtPlugin>

class QObject;
class QString;
class QWidget;

// What the real control reports to whoever holds it; all calls come on the UI thread.
class BrowserEvents {
public:
    virtual ~BrowserEvents() = default;
    // A page asks for a new window. Filling *object with another control's object() makes that
    // control show the requested page; *cancel set to true refuses the request.
    virtual void browserNewWindow(QObject** object, bool* cancel) = 0;
    // The page of address url has finished loading, or failed to.
    virtual void browserDocumentComplete(const QString& url) = 0;
    // The address of the page shown is now url; it changes only with this call.
    virtual void browserLocationChanged(const QString& url) = 0;
};

// The real control; widget() is a child of the parent it was made for.
class BrowserControl {
public:
    virtual ~BrowserControl() = default;
    virtual QWidget* widget() = 0;
    // Starts loading address; the load goes on after the call returns.
    virtual void navigate(const QString& address) = 0;
    virtual QString locationUrl() const = 0;
    // The title of the page shown; empty while it has none.
    virtual QString locationName() const = 0;
    // While set, the engine shows no dialog of its own.
    virtual void setSilent(bool silent) = 0;
    // The engine's own page object, the one a new-window request is answered with.
    virtual QObject* object() = 0;
};

// The plugin's root object.
class BrowserPlugin {
public:
    virtual ~BrowserPlugin() = default;
    // A new control as a child of parent, or nullptr when the engine cannot start here.
    // events must outlive the control. The first control made starts the engine.
    virtual std::unique_ptr<BrowserControl> createBrowser(QWidget* parent,
                                                          BrowserEvents* events) = 0;
};

#define TAMSEL_BROWSER_PLUGIN_IID "org.tamsel.BrowserPlugin/6"
Q_DECLARE_INTERFACE(BrowserPlugin, TAMSEL_BROWSER_PLUGIN_IID)
