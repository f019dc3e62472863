/*
 * Builds the control bar's row of buttons, seek slider, time label and volume slider, and turns
 * the user's actions into signals while the set methods take the player's state back in. Setters
 * update the widgets without raising requests: position uses setValue, which triggers no slider
 * action, and volume changes are signal-blocked. Only the user's own input reaches seekRequested
 * and volumeRequested. The seek slider counts kSeekSteps per second, and the bar paints its own
 * translucent dark backdrop under white text.
 */
#include "player_control_bar.h"

#include <cmath>

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QToolButton>

namespace {

// Seek positions are kept in tenths of a second.
constexpr int kSeekSteps = 10;

// Counts whole seconds and shows hours only when there are any: 65.9 gives 01:05 and 3725 gives
// 1:02:05. Negative and NaN input fail the comparison and show 00:00.
QString clock(double seconds) {
    const int total = seconds > 0 ? static_cast<int>(seconds) : 0;
    const int h = total / 3600, m = total / 60 % 60, s = total % 60;
    const QString minSec =
        QStringLiteral("%1:%2").arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
    return h > 0 ? QStringLiteral("%1:%2").arg(h).arg(minSec) : minSec;
}

} // namespace

PlayerControlBar::PlayerControlBar(QWidget* parent) : QWidget(parent) {
    QPalette light = palette();
    light.setColor(QPalette::WindowText, Qt::white);
    light.setColor(QPalette::ButtonText, Qt::white);
    setPalette(light);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(6);

    mPrevious = addButton(QStringLiteral("上一集"));
    mPrevious->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
    mPlayPause = addButton(QStringLiteral("播放"));
    mNext = addButton(QStringLiteral("下一集"));
    mNext->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));

    mSeek = new QSlider(Qt::Horizontal, this);
    mSeek->setFocusPolicy(Qt::NoFocus);
    mSeek->setToolTip(QStringLiteral("播放进度"));
    mTime = new QLabel(this);
    mTime->setToolTip(QStringLiteral("已播放 / 总时长"));

    mMute = addButton(QStringLiteral("静音"));
    mVolume = new QSlider(Qt::Horizontal, this);
    mVolume->setFocusPolicy(Qt::NoFocus);
    mVolume->setRange(0, 100);
    mVolume->setFixedWidth(80);
    mVolume->setToolTip(QStringLiteral("音量"));
    mFullScreen = addButton(QString());

    row->addWidget(mPrevious);
    row->addWidget(mPlayPause);
    row->addWidget(mNext);
    row->addWidget(mSeek, 1);
    row->addWidget(mTime);
    row->addWidget(mMute);
    row->addWidget(mVolume);
    row->addWidget(mFullScreen);

    connect(mPrevious, &QToolButton::clicked, this, &PlayerControlBar::previousClicked);
    connect(mPlayPause, &QToolButton::clicked, this, &PlayerControlBar::playPauseClicked);
    connect(mNext, &QToolButton::clicked, this, &PlayerControlBar::nextClicked);
    connect(mFullScreen, &QToolButton::clicked, this, &PlayerControlBar::fullScreenClicked);
    // A drag seeks where it is let go; a click in the groove seeks at once.
    connect(mSeek, &QSlider::sliderReleased, this,
            [this] { emit seekRequested(mSeek->value() / double(kSeekSteps)); });
    // On a click in the groove or a key step, actionTriggered comes after sliderPosition has moved
    // but before value has, so the new place is read from sliderPosition. SliderMove is left to
    // the release handler above.
    connect(mSeek, &QSlider::actionTriggered, this, [this](int action) {
        if (action != QAbstractSlider::SliderMove)
            emit seekRequested(mSeek->sliderPosition() / double(kSeekSteps));
    });
    connect(mVolume, &QSlider::valueChanged, this, [this](int value) {
        setVolume(value);
        emit volumeRequested(value);
    });
    // Mute remembers the level and drops the slider to 0, and unmute restores the last remembered
    // level, or 100 if there is none. Either way the slider's valueChanged handler does the rest
    // through setVolume and volumeRequested.
    connect(mMute, &QToolButton::clicked, this, [this] {
        if (mVolume->value() > 0) {
            mVolumeBeforeMute = mVolume->value();
            mVolume->setValue(0);
        } else {
            mVolume->setValue(static_cast<int>(mVolumeBeforeMute));
        }
    });

    // Sets the initial look. setVolume blocks the slider's signals, so building the bar requests
    // nothing from the player.
    setPaused(true);
    setVolume(100);
    setFullScreen(false);
    reset();
}

// The buttons take no focus, so clicking one leaves keyboard focus where it was.
QToolButton* PlayerControlBar::addButton(const QString& toolTip) {
    auto* button = new QToolButton(this);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(toolTip);
    button->setIconSize(QSize(20, 20));
    return button;
}

void PlayerControlBar::setDuration(double seconds) {
    mDuration = seconds > 0 ? seconds : 0;
    // The range is in tenths: 90.26 s gives 0..903, and a page step of 100 moves ten seconds. With
    // no duration the slider is disabled.
    mSeek->setRange(0, static_cast<int>(std::lround(mDuration * kSeekSteps)));
    mSeek->setPageStep(10 * kSeekSteps);
    mSeek->setEnabled(mDuration > 0);
    updateTime();
}

void PlayerControlBar::setPosition(double seconds) {
    mPosition = seconds > 0 ? seconds : 0;
    // While the user holds the handle, playback updates leave it alone, so the drag is not pulled
    // back.
    if (!mSeek->isSliderDown())
        mSeek->setValue(static_cast<int>(std::lround(mPosition * kSeekSteps)));
    updateTime();
}

void PlayerControlBar::setPaused(bool paused) {
    mPlayPause->setIcon(
        style()->standardIcon(paused ? QStyle::SP_MediaPlay : QStyle::SP_MediaPause));
    mPlayPause->setToolTip(paused ? QStringLiteral("播放") : QStringLiteral("暂停"));
}

void PlayerControlBar::setVolume(double volume) {
    const int value = static_cast<int>(std::lround(volume));
    if (mVolume->value() != value) {
        // Blocks valueChanged so that a volume reported by the player is not sent back as a
        // request. The check skips all this when the slider already shows the value, as it does
        // when called from the slider's own handler.
        const QSignalBlocker quiet(mVolume);
        mVolume->setValue(value);
    }
    mVolume->setToolTip(QStringLiteral("音量：%1").arg(value));
    mMute->setIcon(
        style()->standardIcon(value > 0 ? QStyle::SP_MediaVolume : QStyle::SP_MediaVolumeMuted));
    mMute->setToolTip(value > 0 ? QStringLiteral("静音") : QStringLiteral("取消静音"));
}

void PlayerControlBar::setFullScreen(bool on) {
    mFullScreen->setIcon(
        style()->standardIcon(on ? QStyle::SP_TitleBarNormalButton : QStyle::SP_TitleBarMaxButton));
    mFullScreen->setToolTip(on ? QStringLiteral("退出全屏") : QStringLiteral("全屏"));
}

void PlayerControlBar::reset() {
    setDuration(0);
    setPosition(0);
    setPaused(true);
}

void PlayerControlBar::updateTime() {
    mTime->setText(clock(mPosition) + QStringLiteral(" / ") + clock(mDuration));
}

// Fills the whole bar with black at alpha 170 of 255, the backdrop for the white text set in the
// constructor.
void PlayerControlBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 170));
}

// A press on the bar itself is not a press on the picture: it must not start a window drag.
void PlayerControlBar::mousePressEvent(QMouseEvent* event) {
    event->accept();
}
