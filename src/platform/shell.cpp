#include "shell.h"

#include <QProcess>
#include <QStringList>

namespace Shell {

void ShellExecute(const QString& file) {
    // Not QDesktopServices: QUrl rejects thunder:// links and re-encodes addresses.
    QProcess::startDetached(QStringLiteral("xdg-open"), {file});
}

} // namespace Shell
