#include "webengine_plugin.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QQuickWindow>

#include "platform/webengine/webengine_browser.h"

namespace {

// Where the engine will look for its helper process, in its own order; the engine ends the
// whole process when none is there.
bool helperFound() {
    const QString name = QStringLiteral("QtWebEngineProcess");
    const QString fromEnv = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    if (!fromEnv.isEmpty())
        return QFileInfo::exists(fromEnv);
    return QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) +
                             QLatin1Char('/') + name) ||
           QFileInfo::exists(QCoreApplication::applicationDirPath() + QLatin1Char('/') + name);
}

// Where OpenGL is drawn by the CPU (Mesa is told to draw in software, or there is no GPU render
// node to draw with), the engine composes its pages in software: several times faster there, for
// the first search and every later one, than through the emulated OpenGL. A scene graph backend
// the user chose (QT_QUICK_BACKEND) decides instead.
bool composeInSoftware() {
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        return false;
    // Read as Mesa reads it.
    const QByteArray forced = qgetenv("LIBGL_ALWAYS_SOFTWARE").toLower();
    if (forced == "1" || forced == "true" || forced == "yes" || forced == "y")
        return true;
    return QDir(QStringLiteral("/dev/dri"))
        .entryList({QStringLiteral("renderD*")}, QDir::System | QDir::Files)
        .isEmpty();
}

// Runs before the engine first starts; false when it cannot start here at all.
bool prepareEngine() {
    // Chromium refuses its sandbox to root and ends the process: as root the engine starts only
    // once the user has turned the sandbox off himself.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        return false;
    if (composeInSoftware())
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return helperFound();
}

bool canStart() {
    static const bool prepared = prepareEngine();
    return prepared;
}

} // namespace

WebEnginePlugin::WebEnginePlugin(QObject* parent) : QObject(parent) {}

std::unique_ptr<BrowserControl> WebEnginePlugin::createBrowser(QWidget* parent,
                                                               BrowserEvents* events) {
    if (!canStart())
        return nullptr;
    return std::make_unique<WebEngineBrowser>(parent, events);
}
