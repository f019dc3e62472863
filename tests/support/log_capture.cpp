/*
 * Captures one logging category's messages into a file-scope list. The constructor switches the
 * category on and installs take as the process-wide handler, take keeps only that category's
 * messages, and the destructor restores the previous handler and clears the filter rules.
 */
#include "log_capture.h"

#include <QLoggingCategory>

namespace {
// The one capture alive: a message handler is process-wide.
QString sCategory;
QStringList sLines;
} // namespace

LogCapture::LogCapture(const QString& category) {
    // Only one capture may be alive at a time.
    Q_ASSERT(sCategory.isEmpty());
    sCategory = category;
    sLines.clear();
    QLoggingCategory::setFilterRules(category + QStringLiteral("=true"));
    mPrevious = qInstallMessageHandler(&LogCapture::take);
}

LogCapture::~LogCapture() {
    qInstallMessageHandler(mPrevious);
    QLoggingCategory::setFilterRules(QString());
    sCategory.clear();
}

QStringList LogCapture::lines() const {
    return sLines;
}

void LogCapture::take(QtMsgType, const QMessageLogContext& context, const QString& text) {
    if (context.category && QLatin1String(context.category) == sCategory)
        sLines.append(text);
}
