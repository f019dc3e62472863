#include "plugins.h"

#include <QCoreApplication>
#include <QPluginLoader>
#include <QStringList>

QObject* loadPlugin(const QString& name) {
    const QStringList dirs{
        QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/tamsel/plugins"),
        QStringLiteral(TAMSEL_PLUGIN_BUILD_DIR), QStringLiteral(TAMSEL_PLUGIN_INSTALL_DIR)};
    for (const QString& dir : dirs) {
        QPluginLoader loader(dir + QLatin1Char('/') + name);
        if (QObject* instance = loader.instance())
            return instance;
    }
    return nullptr;
}
