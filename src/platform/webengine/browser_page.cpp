#include "browser_page.h"

#include <QCoreApplication>
#include <QWebEngineSettings>

#include "platform/browser_plugin.h"

namespace {

// The engine asks whether to leave a page that objects to being left through a confirm with
// this text.
bool isLeaveQuestion(const QString& msg) {
    static const char* const text =
        "Are you sure you want to leave this page? Changes that you made may not be saved.";
    return msg == QLatin1String(text) || msg == QCoreApplication::translate("QWebEnginePage", text);
}

} // namespace

BrowserPage::BrowserPage(BrowserEvents* events, QObject* parent)
    : QWebEnginePage(parent), mEvents(events) {
    // Only a user's action opens a window: a page's script alone opens none.
    settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
}

QWebEnginePage* BrowserPage::createWindow(WebWindowType) {
    QObject* target = nullptr;
    bool cancel = false;
    mEvents->browserNewWindow(&target, &cancel);
    if (cancel || target == this)
        return nullptr;
    return qobject_cast<QWebEnginePage*>(target);
}

void BrowserPage::javaScriptAlert(const QUrl& securityOrigin, const QString& msg) {
    if (!mSilent)
        QWebEnginePage::javaScriptAlert(securityOrigin, msg);
}

bool BrowserPage::javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) {
    // Silent, a question goes unanswered as if cancelled, except the one that would keep the
    // page: leaving must always succeed, or a hidden page could go on playing.
    if (mSilent)
        return isLeaveQuestion(msg);
    return QWebEnginePage::javaScriptConfirm(securityOrigin, msg);
}

bool BrowserPage::javaScriptPrompt(const QUrl& securityOrigin, const QString& msg,
                                   const QString& defaultValue, QString* result) {
    if (mSilent)
        return false;
    return QWebEnginePage::javaScriptPrompt(securityOrigin, msg, defaultValue, result);
}
