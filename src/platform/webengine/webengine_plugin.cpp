#include "webengine_plugin.h"

#include "platform/webengine/webengine_browser.h"

WebEnginePlugin::WebEnginePlugin(QObject* parent) : QObject(parent) {}

std::unique_ptr<BrowserControl> WebEnginePlugin::createBrowser(QWidget* parent,
                                                               BrowserEvents* events) {
    return std::make_unique<WebEngineBrowser>(parent, events);
}
