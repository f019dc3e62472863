#include "core/plugins.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <QHash>

#include "core/preloader.h"

// Quiet unless asked for: QT_LOGGING_RULES="tamsel.plugins=true".
Q_LOGGING_CATEGORY(lcPlugins, "tamsel.plugins", QtWarningMsg)

namespace {

QString canonicalDir(const QString& dir) {
    const QString canonical = QFileInfo(dir).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(dir) : canonical;
}

bool isWithin(const QString& dir, const QString& tree) {
    const QString d = canonicalDir(dir);
    const QString t = canonicalDir(tree);
    return d == t || d.startsWith(t + QLatin1Char('/'));
}

// Names asked for so far, loaded or being loaded, each with its preload's ticket (0 for none).
// UI thread only.
QHash<QString, quint64>& requested() {
    static QHash<QString, quint64> names;
    return names;
}

} // namespace

QStringList pluginDirectories(const QString& executableDir) {
    if (isWithin(executableDir, QStringLiteral(TAMSEL_BUILD_TREE)))
        return {QStringLiteral(TAMSEL_PLUGIN_BUILD_DIR)};
    const QStringList dirs{
        QDir::cleanPath(executableDir + QStringLiteral("/../lib/tamsel/plugins")),
        QStringLiteral(TAMSEL_PLUGIN_INSTALL_DIR)};
    return dirs[0] == dirs[1] ? QStringList{dirs[0]} : dirs;
}

namespace {

// Maps the first copy of the plugin that loads, with the libraries behind it (the heavy part,
// which any thread may do); its root object is made only when `instance` is set, on the calling
// thread, which is then the UI thread: the root makes the controls that live there.
QObject* findAndLoad(const QString& name, bool instance) {
    for (const QString& dir : pluginDirectories(QCoreApplication::applicationDirPath())) {
        QPluginLoader loader(dir + QLatin1Char('/') + name);
        if (loader.load()) {
            qCDebug(lcPlugins).noquote() << "loaded" << loader.fileName();
            return instance ? loader.instance() : nullptr;
        }
        qCInfo(lcPlugins).noquote()
            << "cannot load" << name << "from" << dir + QLatin1Char(':') << loader.errorString();
    }
    return nullptr;
}

} // namespace

QObject* loadPlugin(const QString& name) {
    // A preload of this plugin may still be under way; loading it again here would only wait
    // for the same library lock.
    if (const quint64 ticket = requested().value(name))
        Preloader::waitFor(ticket);
    else
        requested().insert(name, 0);
    return findAndLoad(name, true);
}

bool pluginReady(const QString& name) {
    const auto found = requested().constFind(name);
    return found != requested().cend() && Preloader::finished(*found);
}

void preloadPlugin(const QString& name) {
    if (requested().contains(name))
        return;
    requested()[name] = Preloader::run([name] { findAndLoad(name, false); });
}
