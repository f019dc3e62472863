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

// A control's position and size in whole twips, as the handlers read and set them one at a time.
// A negative width or height is not taken: the control keeps its size.
int leftTwips(const QWidget* widget);
int topTwips(const QWidget* widget);
int widthTwips(const QWidget* widget);
int heightTwips(const QWidget* widget);
void setLeftTwips(QWidget* widget, double twips);
void setTopTwips(QWidget* widget, double twips);
void setWidthTwips(QWidget* widget, double twips);
void setHeightTwips(QWidget* widget, double twips);
// Both in one step, each side as its setter above takes it.
void setSizeTwips(QWidget* widget, double width, double height);

// The bits of the Button and Shift arguments of mouse and key events.
constexpr int vbLeftButton = 1;
constexpr int vbRightButton = 2;
constexpr int vbMiddleButton = 4;
constexpr int vbShiftMask = 1;
constexpr int vbCtrlMask = 2;
constexpr int vbAltMask = 4;

int vbButton(Qt::MouseButton button);
int vbButtons(Qt::MouseButtons buttons);
int vbShift(Qt::KeyboardModifiers modifiers);
