#include "webengine_browser.h"

#include "platform/webengine/browser_page.h"

WebEngineBrowser::WebEngineBrowser(QWidget* parent, BrowserEvents* events)
    : QWebEngineView(parent), mPage(new BrowserPage(events, this)) {
    setPage(mPage);
    connect(mPage, &QWebEnginePage::loadFinished, this,
            [this, events] { events->browserDocumentComplete(locationUrl()); });
}

void WebEngineBrowser::navigate(const QString& address) {
    mPage->setUrl(QUrl(address));
}

QString WebEngineBrowser::locationUrl() const {
    return mPage->url().toString(QUrl::FullyEncoded);
}

QString WebEngineBrowser::locationName() const {
    return mPage->title();
}

void WebEngineBrowser::setSilent(bool silent) {
    mPage->setSilent(silent);
}

QObject* WebEngineBrowser::object() {
    return mPage;
}
