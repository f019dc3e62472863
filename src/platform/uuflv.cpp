/*
 * A placeholder widget that, on the first PlayUrl or load, makes one attempt to load the player
 * plugin and create the real control as its child and event sink. Until then the full-screen
 * choice is only remembered. Afterwards calls go to the control, and its callbacks come back
 * through the PlayerEvents overrides as this widget's signals. A failed load leaves a centred
 * message and no control.
 */
#include "uuflv.h"

#include <QLabel>
#include <QResizeEvent>

#include "platform/opengl_preload.h"
#include "core/plugins.h"
#include "platform/twips.h"

namespace {
const QString kPluginName = QStringLiteral("tamsel_mpv");
} // namespace

// Black with white text, filled by Qt, so the area is black before any control exists and the
// message reads white on it.
UUFlv::UUFlv(QWidget* parent) : QWidget(parent) {
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::WindowText, Qt::white);
    setPalette(black);
    setAutoFillBackground(true);

    mMessage = new QLabel(this);
    mMessage->setObjectName(QStringLiteral("message"));
    mMessage->setAlignment(Qt::AlignCenter);
    // Clicks pass through the message to this widget.
    mMessage->setAttribute(Qt::WA_TransparentForMouseEvents);
    mMessage->hide();
}

void UUFlv::preload() {
    preloadPlugin(kPluginName);
    OpenGLPreload::warmDriver();
}

// The real control reports to this object while it lives, so it goes first.
UUFlv::~UUFlv() {
    mControl.reset();
}

void UUFlv::load() {
    ensureLoaded();
}

void UUFlv::PlayUrl(const QString& url) {
    ensureLoaded();
    if (mControl)
        mControl->playUrl(url);
}

void UUFlv::StopPlay() {
    if (mControl)
        mControl->stopPlay();
}

bool UUFlv::FullScreen() const {
    return mControl ? mControl->fullScreen() : mFullScreen;
}

void UUFlv::setFullScreen(bool on) {
    mFullScreen = on;
    if (mControl)
        mControl->setFullScreen(on);
}

int UUFlv::Top() const {
    return topTwips(this);
}

void UUFlv::setTop(int twips) {
    setTopTwips(this, twips);
}

int UUFlv::Width() const {
    return widthTwips(this);
}

void UUFlv::setWidth(int twips) {
    setWidthTwips(this, twips);
}

int UUFlv::Height() const {
    return heightTwips(this);
}

void UUFlv::setHeight(int twips) {
    setHeightTwips(this, twips);
}

void UUFlv::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    mMessage->setGeometry(rect());
    if (mControl)
        mControl->widget()->setGeometry(rect());
}

// Only one attempt is made: after a failure the message stays and PlayUrl does nothing. The
// control is sized here because resizeEvent had nothing to size before, and it takes the
// full-screen choice made while there was no control.
void UUFlv::ensureLoaded() {
    if (mLoadTried)
        return;
    mLoadTried = true;
    if (auto* plugin = qobject_cast<PlayerPlugin*>(loadPlugin(kPluginName)))
        mControl = plugin->createPlayer(this, this);
    if (!mControl) {
        mMessage->setText(QStringLiteral("无法播放该视频"));
        mMessage->show();
        return;
    }
    QWidget* control = mControl->widget();
    control->setGeometry(rect());
    control->show();
    mControl->setFullScreen(mFullScreen);
}

void UUFlv::playerDoubleClicked() {
    emit DblClick();
}

void UUFlv::playerMouse(Mouse kind, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                        QPointF pos) {
    // Example: a left-button press with Shift at pixel (10, 4.5) gives Button 1, Shift 1, X 150
    // and Y 67.5.
    const auto button = static_cast<qint16>(vbButtons(buttons));
    const auto shift = static_cast<qint16>(vbShift(modifiers));
    const auto x = static_cast<float>(toTwips(pos.x()));
    const auto y = static_cast<float>(toTwips(pos.y()));
    switch (kind) {
    case Mouse::Down:
        emit MouseDown(button, shift, x, y);
        break;
    case Mouse::Move:
        emit MouseMove(button, shift, x, y);
        break;
    case Mouse::Up:
        emit MouseUp(button, shift, x, y);
        break;
    }
}

void UUFlv::playerEnded() {
    emit PlayEnded();
}

void UUFlv::playerPreviousRequested() {
    emit PreviousRequested();
}

void UUFlv::playerNextRequested() {
    emit NextRequested();
}

void UUFlv::playerPictureShown() {
    emit pictureShown();
}
