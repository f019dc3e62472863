#pragma once
// The window system's part in the frames of borderless windows: it runs a move or a resize that
// a press starts until the mouse button is released, and it says whether a program may place
// its own windows (X11 lets it, Wayland does not). Tests replace the hand-offs to see what was
// asked.
#include <functional>

#include <Qt>

class QWidget;

namespace SystemFrame {

// False where the window system alone decides where windows are.
bool canPlaceWindows();

// Asks the window system to move `window` with the pointer; false when it declines.
bool startMove(QWidget* window);
// Asks the window system to resize `window` from `edges`; false when it declines.
bool startResize(QWidget* window, Qt::Edges edges);

// Replace the window system; an empty function restores it. Tests only.
using MoveHandler = std::function<bool(QWidget* window)>;
void setMoveHandler(MoveHandler handler);
using ResizeHandler = std::function<bool(QWidget* window, Qt::Edges edges)>;
void setResizeHandler(ResizeHandler handler);

} // namespace SystemFrame
