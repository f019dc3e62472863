#pragma once
// The root object of the browser plugin: makes browser controls on QtWebEngine for the
// platform's browser proxy.
#include <QObject>

#include "platform/browser_plugin.h"

class WebEnginePlugin final : public QObject, public BrowserPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TAMSEL_BROWSER_PLUGIN_IID)
    Q_INTERFACES(BrowserPlugin)
    Q_DISABLE_COPY_MOVE(WebEnginePlugin)

public:
    explicit WebEnginePlugin(QObject* parent = nullptr);

    std::unique_ptr<BrowserControl> createBrowser(QWidget* parent, BrowserEvents* events) override;
};
