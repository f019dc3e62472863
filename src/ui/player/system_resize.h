#pragma once
// Hands the resize of a frameless window to the window system, which runs it from one edge or
// corner until the mouse button is released. Tests replace the hand-off to see what was asked.
#include <functional>

#include <Qt>

class QWidget;

namespace SystemResize {

// Asks the window system to resize `window` from `edges`; false when it declines.
bool start(QWidget* window, Qt::Edges edges);

// Replaces the window system; an empty function restores it. Tests only.
using Handler = std::function<bool(QWidget* window, Qt::Edges edges)>;
void setHandler(Handler handler);

} // namespace SystemResize
