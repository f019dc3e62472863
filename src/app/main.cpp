// Wires the modules together: a window-free command on the core, or the build-time site
// configuration into the main window.
#include <clocale>
#include <cstring>
#include <optional>

#include <QApplication>

#include "app/build_config.h"
#include "app/command_line.h"
#include "app/command_line_tool.h"
#include "core/plugins.h"
#include "core/single_instance.h"
#include "platform/qt_translations.h"
#include "ui/main/form1.h"
#include "ui/windows.h"

namespace {

// Tamsel's own word for a browser without Chromium's sandbox (which root cannot have): taken out
// of the arguments and handed to the engine as its environment switch.
void takeNoSandboxOption(int& argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-sandbox") == 0)
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
}

} // namespace

int main(int argc, char** argv) {
    takeNoSandboxOption(argc, argv);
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
    const SiteConfig config = buildSiteConfig();
    const CommandLine opened = parseCommandLine(QCoreApplication::arguments(), config.pageHost);
    // One Tamsel per user: a later one hands its address to the first and ends, before any
    // window of its own shows.
    SingleInstance instance;
    if (!instance.claim() &&
        instance.handOff(opened.address, qEnvironmentVariable("XDG_ACTIVATION_TOKEN")))
        return 0;
    installQtChinese(app);
    Windows windows(config);
    windows.form1().show();
    QObject::connect(&instance, &SingleInstance::received, &windows.form1(),
                     [&windows](const QString& address, const QString& token) {
                         windows.handOver(address, token);
                     });
    // `tamsel ADDRESS`: the address goes into the input box and is resolved, as 解析 would.
    if (!opened.address.isEmpty())
        windows.form1().requestRun(opened.address, std::nullopt);
    return app.exec();
}
