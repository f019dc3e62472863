#pragma once
// The seam between the player proxy of the platform layer and the player plugin on libmpv:
// the plugin makes the real control, which reports its events back through PlayerEvents.
#include <memory>

#include <QPointF>
#include <QtPlugin>

class QString;
class QWidget;

// What the real control reports to whoever holds it; all calls come on the UI thread.
class PlayerEvents {
public:
    enum class Mouse { Down, Move, Up };

    virtual ~PlayerEvents() = default;
    virtual void playerDoubleClicked() = 0;
    // For Down and Up the button that changed, for Move those held; pos in logical pixels over
    // the picture.
    virtual void playerMouse(Mouse kind, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                             QPointF pos) = 0;
    // The video played to its end (not stopped, not failed).
    virtual void playerEnded() = 0;
    virtual void playerPreviousRequested() = 0;
    virtual void playerNextRequested() = 0;
    // The first picture of the current video is on the screen.
    virtual void playerPictureShown() = 0;
};

// The real control; widget() is a child of the parent it was made for.
class PlayerControl {
public:
    virtual ~PlayerControl() = default;
    virtual QWidget* widget() = 0;
    virtual void playUrl(const QString& url) = 0;
    virtual void stopPlay() = 0;
    virtual bool fullScreen() const = 0;
    virtual void setFullScreen(bool on) = 0;
};

// The plugin's root object.
class PlayerPlugin {
public:
    virtual ~PlayerPlugin() = default;
    // A new control as a child of parent, or nullptr when the player core cannot start.
    // events must outlive the control.
    virtual std::unique_ptr<PlayerControl> createPlayer(QWidget* parent, PlayerEvents* events) = 0;
};

#define TAMSEL_PLAYER_PLUGIN_IID "org.tamsel.PlayerPlugin/3"
Q_DECLARE_INTERFACE(PlayerPlugin, TAMSEL_PLAYER_PLUGIN_IID)
