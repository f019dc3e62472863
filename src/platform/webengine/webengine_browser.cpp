#include "webengine_browser.h"

#include <QLoggingCategory>

#include "platform/webengine/browser_page.h"

namespace {

// Why a page shows nothing: a load that failed, a page's engine process that ended.
// Quiet unless asked for: QT_LOGGING_RULES="tamsel.browser=true".
Q_LOGGING_CATEGORY(lcBrowser, "tamsel.browser", QtWarningMsg)

} // namespace

WebEngineBrowser::WebEngineBrowser(QWidget* parent, BrowserEvents* events)
    : QWebEngineView(parent), mPage(new BrowserPage(events, this)) {
    setPage(mPage);
    connect(mPage, &QWebEnginePage::loadFinished, this, [this, events](bool ok) {
        if (!ok)
            qCInfo(lcBrowser).noquote()
                << "the page did not load:" << mPage->requestedUrl().toString();
        events->browserDocumentComplete(locationUrl());
    });
    connect(mPage, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                if (status != QWebEnginePage::NormalTerminationStatus)
                    qCInfo(lcBrowser).noquote()
                        << "the page's engine process ended:" << status << "exit code" << exitCode
                        << "at" << mPage->url().toString();
            });
    // The page's address is set only where this signal is sent, so watching it misses nothing.
    connect(mPage, &QWebEnginePage::urlChanged, this,
            [this, events] { events->browserLocationChanged(locationUrl()); });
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
