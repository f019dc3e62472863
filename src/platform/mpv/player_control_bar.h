#pragma once
// The player's own control bar along the bottom of the picture: previous, play/pause, next,
// a seek slider with elapsed and total time, volume and full screen.
#include <QWidget>

class QLabel;
class QSlider;
class QToolButton;

class PlayerControlBar final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlayerControlBar)

public:
    explicit PlayerControlBar(QWidget* parent);

    void setDuration(double seconds);
    void setPosition(double seconds);
    void setPaused(bool paused);
    void setVolume(double volume);
    void setFullScreen(bool on);
    // Back to the look of a player with nothing loaded.
    void reset();

signals:
    void previousClicked();
    void playPauseClicked();
    void nextClicked();
    void seekRequested(double seconds);
    void volumeRequested(double volume);
    void fullScreenClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QToolButton* addButton(const QString& toolTip);
    void updateTime();

    QToolButton* mPrevious = nullptr;
    QToolButton* mPlayPause = nullptr;
    QToolButton* mNext = nullptr;
    QSlider* mSeek = nullptr;
    QLabel* mTime = nullptr;
    QToolButton* mMute = nullptr;
    QSlider* mVolume = nullptr;
    QToolButton* mFullScreen = nullptr;
    double mDuration = 0;
    double mPosition = 0;
    double mVolumeBeforeMute = 100;
};
