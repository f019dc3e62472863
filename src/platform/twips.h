#pragma once
// Layout units and mouse-event arguments as the windows' handlers read them: positions and sizes
// in twips (15 to the logical pixel), buttons and shift state as bit masks.
#include <cmath>

#include <Qt>

class QWidget;

constexpr double kTwipsPerPixel = 15.0;

inline double toTwips(double pixels) {
    return pixels * kTwipsPerPixel;
}
inline int toPixels(double twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}
// Whole twips, halves to even, as the windows' move arithmetic expects.
inline int roundTwips(double twips) {
    return static_cast<int>(std::nearbyint(twips));
}

// Places `widget` at a rectangle given in twips.
void placeTwips(QWidget* widget, double left, double top, double width, double height);

// 1 left, 2 right, 4 middle; Shift 1, Ctrl 2, Alt 4.
int vbButton(Qt::MouseButton button);
int vbButtons(Qt::MouseButtons buttons);
int vbShift(Qt::KeyboardModifiers modifiers);
