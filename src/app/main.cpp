// Wires the modules together: the build-time site configuration into the main window.
#include <clocale>

#include <QApplication>

#include "app/build_config.h"
#include "platform/plugins.h"
#include "ui/main/form1.h"

int main(int argc, char** argv) {
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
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
