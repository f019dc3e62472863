#pragma once
// Collects what one logging category says while alive, with that category switched fully on
// (as QT_LOGGING_RULES="<category>=true" would), so tests can read the lines of a failure.
#include <QString>
#include <QStringList>
#include <QtGlobal>

class LogCapture final {
public:
    explicit LogCapture(const QString& category);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Every message of the category so far, oldest first.
    QStringList lines() const;

private:
    static void take(QtMsgType type, const QMessageLogContext& context, const QString& text);

    QtMessageHandler mPrevious = nullptr;
};
