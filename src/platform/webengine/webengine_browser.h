#pragma once
// The real browser control: a QWebEngineView on its own page, reporting new-window requests and
// finished loads to the proxy that holds it.
#include <QWebEngineView>

#include "platform/browser_plugin.h"

class BrowserPage;

class WebEngineBrowser final : public QWebEngineView, public BrowserControl {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WebEngineBrowser)

public:
    // events must outlive the control.
    WebEngineBrowser(QWidget* parent, BrowserEvents* events);

    QWidget* widget() override { return this; }
    void navigate(const QString& address) override;
    QString locationUrl() const override;
    QString locationName() const override;
    void setSilent(bool silent) override;
    QObject* object() override;

private:
    BrowserPage* mPage; // a child of the view, as the engine's own examples hold theirs
};
