/*
 * Works out which directories to search for a plugin, then loads the plugin from the first one
 * that works, logging each directory that fails.
 */
#include "plugins.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

// Quiet unless asked for: QT_LOGGING_RULES="tamsel.plugins=true".
Q_LOGGING_CATEGORY(lcPlugins, "tamsel.plugins", QtWarningMsg)

namespace {

// A path that does not exist has no canonical form, so its cleaned spelling is compared instead.
QString canonicalDir(const QString& dir) {
    const QString canonical = QFileInfo(dir).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(dir) : canonical;
}

bool isWithin(const QString& dir, const QString& tree) {
    const QString d = canonicalDir(dir);
    const QString t = canonicalDir(tree);
    // The slash keeps a sibling such as /src/build2 from counting as inside /src/build.
    return d == t || d.startsWith(t + QLatin1Char('/'));
}

} // namespace

QStringList pluginDirectories(const QString& executableDir) {
    // When run from the build tree, only the build's plugin directory is searched. Otherwise the
    // search covers the directory beside the executable and then the install directory, listed
    // once if they are the same.
    if (isWithin(executableDir, QStringLiteral(TAMSEL_BUILD_TREE)))
        return {QStringLiteral(TAMSEL_PLUGIN_BUILD_DIR)};
    const QStringList dirs{
        QDir::cleanPath(executableDir + QStringLiteral("/../lib/tamsel/plugins")),
        QStringLiteral(TAMSEL_PLUGIN_INSTALL_DIR)};
    return dirs[0] == dirs[1] ? QStringList{dirs[0]} : dirs;
}

QObject* loadPlugin(const QString& name) {
    for (const QString& dir : pluginDirectories(QCoreApplication::applicationDirPath())) {
        QPluginLoader loader(dir + QLatin1Char('/') + name);
        if (QObject* instance = loader.instance()) {
            qCDebug(lcPlugins).noquote() << "loaded" << loader.fileName();
            return instance;
        }
        qCInfo(lcPlugins).noquote()
            << "cannot load" << name << "from" << dir + QLatin1Char(':') << loader.errorString();
    }
    return nullptr;
}
