/*
 * Wraps an optional engine. The constructor makes the real control through the plugin unless the
 * sandbox is refused or the plugin did not load, and calls then go to that control. Without one,
 * the widget stays blank, answers from its own fields and still emits LocationChanged for each new
 * address.
 */
#include "web_browser.h"

#include <optional>

#include <unistd.h>

#include <QResizeEvent>

#include "platform/opengl_preload.h"
#include "core/plugins.h"
#include "platform/twips.h"

namespace {

const QString kPluginName = QStringLiteral("tamsel_webengine");
BrowserPlugin* plugin() {
    // Loaded once, on the first call, with the shared context prepared first. A failed load caches
    // null, so later controls do not retry.
    static auto* const loaded = [] {
        OpenGLPreload::ensureShareContext();
        return qobject_cast<BrowserPlugin*>(loadPlugin(kPluginName));
    }();
    return loaded;
}

} // namespace

bool WebBrowser::sandboxRefused() {
    // True only for effective uid 0 with the variable unset or empty.
    return geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX");
}

WebBrowser::WebBrowser(QWidget* parent) : QWidget(parent) {
    // The refusal is checked first, so the plugin is never loaded where its engine could not
    // start.
    if (!sandboxRefused() && plugin())
        mControl = plugin()->createBrowser(this, this);
    if (mControl)
        mControl->widget()->setGeometry(rect());
}

void WebBrowser::preload() {
    // The driver's warm-up first: it is not wanted once a shared context is in place.
    OpenGLPreload::warmDriver();
    OpenGLPreload::reserveShareContext();
    preloadPlugin(kPluginName);
}

// The real control reports to this object while it lives, so it goes first.
WebBrowser::~WebBrowser() {
    mControl.reset();
}

void WebBrowser::Navigate(const QString& address) {
    if (mControl) {
        mControl->navigate(address);
    } else if (mLocation != address) {
        mLocation = address;
        emit LocationChanged(mLocation);
    }
}

QString WebBrowser::LocationURL() const {
    return mControl ? mControl->locationUrl() : mLocation;
}

QString WebBrowser::LocationName() const {
    return mControl ? mControl->locationName() : QString();
}

void WebBrowser::setSilent(bool silent) {
    // Kept here as well, so Silent answers even without an engine.
    mSilent = silent;
    if (mControl)
        mControl->setSilent(silent);
}

int WebBrowser::Width() const {
    return widthTwips(this);
}

void WebBrowser::setWidth(int twips) {
    setWidthTwips(this, twips);
}

int WebBrowser::Height() const {
    return heightTwips(this);
}

void WebBrowser::setHeight(int twips) {
    setHeightTwips(this, twips);
}

void WebBrowser::setSize(int widthTwips, int heightTwips) {
    setSizeTwips(this, widthTwips, heightTwips);
}

QObject* WebBrowser::Object() const {
    return mControl ? mControl->object() : nullptr;
}

void WebBrowser::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (mControl)
        mControl->widget()->setGeometry(rect());
}

void WebBrowser::browserNewWindow(QObject** object, bool* cancel) {
    // The page reads object and cancel as soon as this returns, so handlers must have set them by
    // then.
    emit NewWindow2(object, cancel);
}

void WebBrowser::browserDocumentComplete(const QString& url) {
    emit DocumentComplete(url);
}

void WebBrowser::browserLocationChanged(const QString& url) {
    emit LocationChanged(url);
}
