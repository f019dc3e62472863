#pragma once
// The page of the browser control: keeps its dialogs to itself while silent, and hands a page's
// request for a new window to the control's holder.
#include <QWebEnginePage>

class BrowserEvents;

class BrowserPage final : public QWebEnginePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BrowserPage)

public:
    // events must outlive the page.
    BrowserPage(BrowserEvents* events, QObject* parent);

    bool silent() const { return mSilent; }
    void setSilent(bool silent) { mSilent = silent; }

protected:
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg,
                          const QString& defaultValue, QString* result) override;

private:
    BrowserEvents* mEvents;
    bool mSilent = false;
};
