#include "mpv_player.h"

#include <utility>

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QUrl>

#include "platform/mpv/mpv_controller.h"
#include "platform/mpv/mpv_video_widget.h"
#include "platform/mpv/player_control_bar.h"

namespace {

constexpr int kHideControlsMs = 2500;
constexpr double kSeekStepSeconds = 5;
constexpr double kVolumeStep = 5;

// Only network streams are played: an address from a web answer must not make the core open
// local files or its own special sources.
bool isStreamAddress(const QString& url) {
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && !parsed.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace

MpvPlayer::MpvPlayer(QWidget* parent, PlayerEvents* events)
    : QWidget(parent), mEvents(events), mController(std::make_unique<MpvController>()),
      mStage(std::make_unique<QWidget>(this)) {
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::WindowText, Qt::white);
    mStage->setPalette(black);
    mStage->setAutoFillBackground(true);
    mStage->setFocusPolicy(Qt::StrongFocus);
    mStage->setMouseTracking(true);
    mStage->setWindowTitle(QStringLiteral("FLV播放器"));
    mStage->installEventFilter(this);

    mVideo = new MpvVideoWidget(mController->handle(), mStage.get());
    mVideo->installEventFilter(this);

    mNote = new QLabel(mStage.get());
    mNote->setAlignment(Qt::AlignCenter);
    mNote->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont noteFont = mNote->font();
    noteFont.setPointSize(14);
    mNote->setFont(noteFont);
    mNote->hide();

    mBar = new PlayerControlBar(mStage.get());
    mHideTimer.setSingleShot(true);
    mHideTimer.setInterval(kHideControlsMs);

    MpvController* core = mController.get();
    connect(core, &MpvController::playbackRestarted, this, [this] {
        mStarting = false;
        updateNote();
        mHideTimer.start();
    });
    connect(core, &MpvController::ended, this, [this] {
        mAwaitingPicture = false;
        mBar->reset();
        revealControls();
        mEvents->playerEnded();
    });
    connect(core, &MpvController::failed, this, &MpvPlayer::fail);
    connect(core, &MpvController::bufferingChanged, this, [this](bool buffering) {
        mPausedForCache = buffering;
        updateNote();
    });
    connect(core, &MpvController::positionChanged, mBar, &PlayerControlBar::setPosition);
    connect(core, &MpvController::durationChanged, mBar, &PlayerControlBar::setDuration);
    connect(core, &MpvController::volumeChanged, mBar, &PlayerControlBar::setVolume);
    connect(core, &MpvController::pauseChanged, this, [this](bool paused) {
        mPaused = paused;
        mBar->setPaused(paused);
        revealControls();
    });

    connect(mVideo, &MpvVideoWidget::ready, this, [this] {
        // A picture surface made anew while a video plays: mpv dropped the video meanwhile.
        mController->reloadVideo();
        startPending();
    });
    connect(mVideo, &MpvVideoWidget::frameShown, this, [this] {
        if (!mAwaitingPicture || !mController->isLoaded())
            return;
        mAwaitingPicture = false;
        mStarting = false;
        updateNote();
        mEvents->playerPictureShown();
    });

    connect(mBar, &PlayerControlBar::previousClicked, this,
            [this] { mEvents->playerPreviousRequested(); });
    connect(mBar, &PlayerControlBar::nextClicked, this, [this] { mEvents->playerNextRequested(); });
    connect(mBar, &PlayerControlBar::playPauseClicked, core, &MpvController::togglePause);
    connect(mBar, &PlayerControlBar::seekRequested, this,
            [this](double seconds) { mController->seek(seconds, false); });
    connect(mBar, &PlayerControlBar::volumeRequested, core, &MpvController::setVolume);
    connect(mBar, &PlayerControlBar::fullScreenClicked, this,
            [this] { setFullScreen(!mFullScreen); });
    connect(&mHideTimer, &QTimer::timeout, this, &MpvPlayer::hideIdleControls);

    layoutStage();
}

MpvPlayer::~MpvPlayer() = default;

bool MpvPlayer::isValid() const {
    return mController->handle() != nullptr;
}

void MpvPlayer::playUrl(const QString& url) {
    mPendingUrl.clear();
    mFailed = false;
    mPausedForCache = false;
    mBar->reset();
    if (!isStreamAddress(url)) {
        mController->stop();
        fail();
        return;
    }
    mStarting = true;
    mAwaitingPicture = true;
    updateNote();
    revealControls();
    mPendingUrl = url;
    startPending();
}

// mpv turns video off for good when it starts without a renderer, so a video waits until the
// picture surface exists (the control has been shown once).
void MpvPlayer::startPending() {
    if (mPendingUrl.isEmpty() || !mVideo->isReady())
        return;
    if (!mController->load(std::exchange(mPendingUrl, QString())))
        fail();
}

void MpvPlayer::stopPlay() {
    mPendingUrl.clear();
    mController->stop();
    mStarting = false;
    mFailed = false;
    mPausedForCache = false;
    mAwaitingPicture = false;
    mBar->reset();
    updateNote();
    revealControls();
    mVideo->update();
}

void MpvPlayer::fail() {
    mStarting = false;
    mAwaitingPicture = false;
    mFailed = true;
    mBar->reset();
    updateNote();
    revealControls();
}

void MpvPlayer::updateNote() {
    if (mFailed)
        mNote->setText(QStringLiteral("无法播放该视频"));
    else if (mStarting || mPausedForCache)
        mNote->setText(QStringLiteral("正在缓冲……"));
    mNote->setVisible(mFailed || mStarting || mPausedForCache);
}

void MpvPlayer::setFullScreen(bool on) {
    if (on == mFullScreen)
        return;
    mFullScreen = on;
    if (on)
        enterFullScreen();
    else
        leaveFullScreen();
    mStage->setFocus(Qt::OtherFocusReason);
    mBar->setFullScreen(on);
    revealControls();
}

// The picture stays in its own window: moved into another one, it would need an OpenGL context
// shared between the two windows, and the contexts of a window made before the browser engine
// loaded share with nothing. So the picture is laid over the whole window, and the window fills
// the screen.
void MpvPlayer::enterFullScreen() {
    QWidget* window = this->window();
    mFullScreenWindow = window;
    mNormalGeometry = window->geometry();
    mNormalState = window->windowState();
    mWindowWasVisible = window->isVisible();
    mStage->setParent(window);
    mStage->setGeometry(window->rect());
    mStage->show();
    mStage->raise();
    // Keys sent to the window itself and its closing are the full-screen picture's.
    window->installEventFilter(this);
    window->showFullScreen();
    // Also placed by hand: without a window manager nobody else sizes a full-screen window.
    // After the state, so that whatever keeps the window inside its screen's free area lets
    // it cover the whole screen.
    window->setGeometry(screen()->geometry());
    window->raise();
    window->activateWindow();
}

void MpvPlayer::leaveFullScreen() {
    QWidget* window = std::exchange(mFullScreenWindow, nullptr);
    window->removeEventFilter(this);
    mStage->setParent(this);
    mStage->setGeometry(rect());
    mStage->show();
    mStage->unsetCursor();
    window->setWindowState(mNormalState & ~Qt::WindowFullScreen);
    window->setGeometry(mNormalGeometry);
    if (!mWindowWasVisible)
        window->hide();
}

void MpvPlayer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!mFullScreen)
        mStage->setGeometry(rect());
}

void MpvPlayer::layoutStage() {
    const QRect area = mStage->rect();
    mVideo->setGeometry(area);
    mNote->setGeometry(area);
    const int barHeight = mBar->sizeHint().height();
    mBar->setGeometry(0, area.height() - barHeight, area.width(), barHeight);
    mBar->raise();
}

bool MpvPlayer::isPlaying() const {
    return mController->isLoaded() && !mPaused;
}

void MpvPlayer::revealControls() {
    mBar->show();
    mStage->unsetCursor();
    mHideTimer.start();
}

// The bar gets out of the way of a playing video, but stays while the mouse is on it.
void MpvPlayer::hideIdleControls() {
    if (!isPlaying())
        return;
    if (mBar->underMouse()) {
        mHideTimer.start();
        return;
    }
    mBar->hide();
    if (mFullScreen)
        mStage->setCursor(Qt::BlankCursor);
}

bool MpvPlayer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mStage.get()) {
        switch (event->type()) {
        case QEvent::Resize:
            layoutStage();
            break;
        case QEvent::KeyPress:
            return handleKey(static_cast<QKeyEvent*>(event)->key());
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            // Filling the screen, the picture is a window of its own to the user: what it does
            // not take goes no further, to the window it lies over.
            return mFullScreen;
        default:
            break;
        }
    } else if (watched == mFullScreenWindow) {
        switch (event->type()) {
        case QEvent::Resize:
            mStage->setGeometry(mFullScreenWindow->rect());
            break;
        case QEvent::KeyPress:
            return handleKey(static_cast<QKeyEvent*>(event)->key());
        case QEvent::Close:
            // The full-screen window closed by the system: back into the player.
            event->ignore();
            setFullScreen(false);
            return true;
        default:
            break;
        }
    } else if (watched == mVideo) {
        return handleMouse(event);
    }
    return QWidget::eventFilter(watched, event);
}

bool MpvPlayer::handleKey(int key) {
    switch (key) {
    case Qt::Key_Space:
        mController->togglePause();
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        mController->seek(key == Qt::Key_Left ? -kSeekStepSeconds : kSeekStepSeconds, true);
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        mController->setVolume(mController->volume() +
                               (key == Qt::Key_Up ? kVolumeStep : -kVolumeStep));
        break;
    case Qt::Key_F:
        setFullScreen(!mFullScreen);
        break;
    case Qt::Key_Escape:
        if (!mFullScreen)
            return false;
        setFullScreen(false);
        break;
    default:
        return false;
    }
    revealControls();
    return true;
}

// Presses on the picture are the control's mouse events; they go no further, so the window
// beneath never takes them for presses on its own surface.
bool MpvPlayer::handleMouse(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPointF pos = mVideo->mapTo(mStage.get(), mouse->position());
    const Qt::KeyboardModifiers modifiers = mouse->modifiers();
    switch (type) {
    case QEvent::MouseButtonPress:
        mStage->setFocus(Qt::MouseFocusReason);
        mEvents->playerMouse(PlayerEvents::Mouse::Down, mouse->button(), modifiers, pos);
        break;
    case QEvent::MouseButtonDblClick:
        mEvents->playerDoubleClicked();
        break;
    case QEvent::MouseMove:
        revealControls();
        mEvents->playerMouse(PlayerEvents::Mouse::Move, mouse->buttons(), modifiers, pos);
        break;
    default:
        mEvents->playerMouse(PlayerEvents::Mouse::Up, mouse->button(), modifiers, pos);
        break;
    }
    return true;
}
