#include "opengl_preload.h"

#include <utility>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOpenGLContext>

#include "core/preloader.h"

// Qt's own record of the context that new contexts share with, the one
// Qt::AA_ShareOpenGLContexts makes at start when it is set in time.
void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {

// Whether contexts can be made on the worker thread. Asked of the platform by name, not through
// QOpenGLContext::supportsThreadedOpenGL(): that question maps the driver on the UI thread,
// the very stall the worker is there to take. The contexts made there are never current in two
// threads at once, nor drawn with there.
bool threadedOpenGL() {
    const QString platform = QGuiApplication::platformName();
    return (platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"))) &&
           !qEnvironmentVariableIsSet("QT_XCB_NO_THREADED_OPENGL");
}

// UI thread only.
QOpenGLContext* gInstalled = nullptr;
bool gMade = false;

void releaseShareContext() {
    qt_gl_set_global_share_context(nullptr);
    delete std::exchange(gInstalled, nullptr);
}

} // namespace

void OpenGLPreload::warmDriver() {
    static bool asked = false;
    if (asked || QOpenGLContext::globalShareContext() || !threadedOpenGL())
        return;
    asked = true;
    Preloader::run([] {
        QOpenGLContext context;
        context.create();
    });
}

void OpenGLPreload::reserveShareContext() {
    // In place already: here, by the engine itself when a program links it, or by the
    // application.
    if (QOpenGLContext::globalShareContext())
        return;
    gInstalled = new QOpenGLContext;
    gInstalled->setFormat(QSurfaceFormat::defaultFormat());
    qt_gl_set_global_share_context(gInstalled);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qAddPostRoutine(releaseShareContext);
}

void OpenGLPreload::ensureShareContext() {
    reserveShareContext();
    if (!gInstalled || std::exchange(gMade, true))
        return;
    // Kept even when it fails: the browser engine then draws without OpenGL, as it does when
    // Qt's own share context could not be made.
    gInstalled->create();
}
