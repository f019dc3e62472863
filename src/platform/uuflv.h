#pragma once
// The player control the player window holds. It stays a light placeholder until the first
// PlayUrl, then loads the player plugin and forwards calls and events to the real control.
#include <memory>

#include <QWidget>

#include "platform/player_plugin.h"

class QLabel;

class UUFlv final : public QWidget, private PlayerEvents {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UUFlv)

public:
    explicit UUFlv(QWidget* parent = nullptr);
    ~UUFlv() override;

    // Starts mapping the player plugin, libmpv and the graphics driver in the background, so that
    // the first PlayUrl finds them mapped (first play); returns at once. Only the first call does
    // anything.
    static void preload();

    // Makes the real player now, waiting for a background load that is still under way. A window
    // shown after this call is made for the player's picture, and not made anew (vanishing and
    // coming back) when the first play adds the picture.
    void load();

    // Opens the address and plays it, replacing what played before; returns at once.
    void PlayUrl(const QString& url);
    // Stops playback; does nothing when nothing plays or nothing was loaded yet.
    void StopPlay();

    bool FullScreen() const;
    void setFullScreen(bool on);

    // Place and size in twips; a negative size is ignored.
    int Top() const;
    void setTop(int twips);
    int Width() const;
    void setWidth(int twips);
    int Height() const;
    void setHeight(int twips);

signals:
    void DblClick();
    // Button and Shift as bit sets (1 left, 2 right, 4 middle; 1 Shift, 2 Ctrl, 4 Alt),
    // X and Y in twips over the control.
    void MouseDown(qint16 Button, qint16 Shift, float X, float Y);
    void MouseMove(qint16 Button, qint16 Shift, float X, float Y);
    void MouseUp(qint16 Button, qint16 Shift, float X, float Y);
    void PlayEnded();
    void PreviousRequested();
    void NextRequested();
    // The first picture of the current video is on the screen.
    void pictureShown();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ensureLoaded();

    void playerDoubleClicked() override;
    void playerMouse(Mouse kind, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                     QPointF pos) override;
    void playerEnded() override;
    void playerPreviousRequested() override;
    void playerNextRequested() override;
    void playerPictureShown() override;

    QLabel* mMessage = nullptr;
    bool mLoadTried = false;
    bool mFullScreen = false;
    std::unique_ptr<PlayerControl> mControl;
};
