// Wires the modules together: a window-free command on the core, or the build-time site
// configuration into the main window.
#include <clocale>
#include <optional>

#include <QApplication>

#include "app/build_config.h"
#include "app/command_line_tool.h"
#include "core/plugins.h"
#include "ui/main/form1.h"

int main(int argc, char** argv) {
    // Decided before any application object exists: a command makes a QCoreApplication only,
    // so it runs over ssh with no display and loads no window, player or browser.
    if (const std::optional<int> status =
            runCommandLine(argc, argv, buildSiteConfig(), buildVersion()))
        return *status;

    QApplication app(argc, argv);
    // The player core refuses to start under any other numeric locale.
    std::setlocale(LC_NUMERIC, "C");
    qCDebug(lcPlugins).noquote()
        << "plugin folders:"
        << pluginDirectories(QCoreApplication::applicationDirPath()).join(QStringLiteral(", "));
    Form1 form(buildSiteConfig());
    form.show();
    return app.exec();
}
