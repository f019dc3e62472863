#pragma once
// Where a window opens and that it stays on its screen. At its first showing the window is
// centred on the area it opens on (its screen, or the window that owns it) and kept inside its
// screen's available area, shrunk only when it does not fit there, so a window that fits keeps
// exactly the size and place it was given. It is fitted again when it moves to another screen
// and when the program resized it while hidden, never because it was shown or moved: a window
// the user dragged partly off the screen stays where it was put.
#include <functional>
#include <optional>

#include <QObject>
#include <QRect>

class QWidget;

class WindowPlacer final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WindowPlacer)
public:
    // The area the window opens centred on, asked at its first showing.
    using Area = std::function<QRect()>;
    // How the first showing centres the window: at the size it is shown with, or at the size it
    // had when the placer was made, for a window that is sized anew before it first shows.
    enum class Centring { AtShownSize, AtFirstSize };
    // Watches `window`, as its child.
    WindowPlacer(QWidget* window, Area opensOn, Centring centring = Centring::AtShownSize);

    // Has the window's next showing centre it again, as its first did.
    void centreAtNextShow() { mCentreNext = true; }

    // The window's outer rectangle `frame` inside `available`: moved in where it sticks out, and
    // shrunk only where it is larger.
    static QRect fitted(const QRect& frame, const QRect& available);
    // The outer rectangle of size `frame` centred on `area`.
    static QRect centred(const QSize& frame, const QRect& area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place(bool centre);

    QWidget* mWindow;
    Area mOpensOn;
    std::optional<QSize> mFirstSize; // the inner size to centre at, with AtFirstSize
    bool mShown = false;
    bool mCentreNext = false;
    bool mResizedWhileHidden = false;
    bool mPlacing = false;
};
