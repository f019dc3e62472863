#include "shell.h"

#include <unistd.h>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QProcess>
#include <QStringList>

namespace {

// A hand-off that never reached the desktop. Quiet unless asked for:
// QT_LOGGING_RULES="tamsel.shell=true".
Q_LOGGING_CATEGORY(lcShell, "tamsel.shell", QtWarningMsg)

} // namespace

namespace Shell {

void ShellExecute(const QString& file) {
    // Not QDesktopServices: QUrl rejects thunder:// links and re-encodes addresses.
    QProcess handler;
    handler.setProgram(QStringLiteral("xdg-open"));
    handler.setArguments({file});
    if (!handler.startDetached())
        qCInfo(lcShell).noquote() << QStringLiteral("xdg-open could not start: %1 (%2 characters "
                                                    "to hand over)")
                                         .arg(handler.errorString())
                                         .arg(file.size());
}

bool canHandOver(const QString& file) {
    // Linux takes one argument of at most 32 pages, its closing NUL included.
    const long page = sysconf(_SC_PAGESIZE);
    const qsizetype limit = 32 * static_cast<qsizetype>(page > 0 ? page : 4096);
    return QFile::encodeName(file).size() < limit;
}

void setClipboardText(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

} // namespace Shell
