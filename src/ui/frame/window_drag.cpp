#include "window_drag.h"

#include <QWidget>

#include "platform/twips.h"
#include "ui/frame/system_frame.h"

void WindowDrag::MouseDown(int button, double x, double y) {
    if (button != 1)
        return;
    // Where moving the window ourselves would do nothing, the window system moves it until the
    // button is released; no move events of ours follow.
    if (!SystemFrame::canPlaceWindows() && SystemFrame::startMove(mWindow))
        return;
    mDragging = true;
    mGrabX = roundTwips(x);
    mGrabY = roundTwips(y);
}

void WindowDrag::MouseMove(double x, double y) {
    if (!mDragging)
        return;
    const int left = roundTwips(toTwips(mWindow->x()) - mGrabX + x);
    const int top = roundTwips(toTwips(mWindow->y()) - mGrabY + y);
    mWindow->move(toPixels(left), toPixels(top));
}

void WindowDrag::MouseUp() {
    mDragging = false;
}
