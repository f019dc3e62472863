#include "shell.h"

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

} // namespace Shell
