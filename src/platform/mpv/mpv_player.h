#pragma once
// The real player control: mpv's picture with a buffering or failure note over it, its own
// control bar and keys, and full screen by laying the picture over its whole window and making
// that window fill the screen.
#include <memory>

#include <QTimer>
#include <QWidget>

#include "platform/player_plugin.h"

class QLabel;
class MpvController;
class MpvVideoWidget;
class PlayerControlBar;

class MpvPlayer final : public QWidget, public PlayerControl {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MpvPlayer)

public:
    // events must outlive the player.
    MpvPlayer(QWidget* parent, PlayerEvents* events);
    ~MpvPlayer() override;

    // False when mpv could not be started.
    bool isValid() const;

    QWidget* widget() override { return this; }
    void playUrl(const QString& url) override;
    void stopPlay() override;
    bool fullScreen() const override { return mFullScreen; }
    void setFullScreen(bool on) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Note { None, Buffering, Failed };

    void startPending();
    void fail();
    void setNote(Note note);
    void updateNote();
    void layoutStage();
    void revealControls();
    void hideIdleControls();
    bool handleKey(int key);
    bool handleMouse(QEvent* event);
    bool isPlaying() const;
    void enterFullScreen();
    void leaveFullScreen();

    PlayerEvents* mEvents = nullptr;
    // Declared before the stage so that the picture, which renders from this core, goes first.
    std::unique_ptr<MpvController> mController;
    // Everything that is seen: a child of this widget, or of the window in full screen.
    std::unique_ptr<QWidget> mStage;
    MpvVideoWidget* mVideo = nullptr;
    QLabel* mNote = nullptr;
    PlayerControlBar* mBar = nullptr;
    QTimer mHideTimer;

    // The window as it was before it filled the screen.
    QWidget* mFullScreenWindow = nullptr;
    QRect mNormalGeometry;
    Qt::WindowStates mNormalState;
    bool mWindowWasVisible = false;

    QString mPendingUrl;
    bool mFullScreen = false;
    bool mFailed = false;
    bool mStarting = false;
    bool mPausedForCache = false;
    bool mPaused = false;
    bool mAwaitingPicture = false;
};
