/*
 * Moves, sizes and reads widgets in twips through toPixels and toTwips, and maps Qt mouse buttons
 * and modifiers onto the vb bit masks.
 */
#include "twips.h"

#include <QWidget>

void placeTwips(QWidget* widget, double left, double top, double width, double height) {
    widget->setGeometry(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

// The readers truncate toward zero after conversion, so a fraction of a twip is dropped.
int leftTwips(const QWidget* widget) {
    return static_cast<int>(toTwips(widget->x()));
}

int topTwips(const QWidget* widget) {
    return static_cast<int>(toTwips(widget->y()));
}

int widthTwips(const QWidget* widget) {
    return static_cast<int>(toTwips(widget->width()));
}

int heightTwips(const QWidget* widget) {
    return static_cast<int>(toTwips(widget->height()));
}

void setLeftTwips(QWidget* widget, double twips) {
    widget->move(toPixels(twips), widget->y());
}

void setTopTwips(QWidget* widget, double twips) {
    widget->move(widget->x(), toPixels(twips));
}

void setWidthTwips(QWidget* widget, double twips) {
    setSizeTwips(widget, twips, -1);
}

void setHeightTwips(QWidget* widget, double twips) {
    setSizeTwips(widget, -1, twips);
}

// A negative width or height keeps the widget's current one, which is how setWidthTwips and
// setHeightTwips change a single side.
void setSizeTwips(QWidget* widget, double width, double height) {
    widget->resize(width >= 0 ? toPixels(width) : widget->width(),
                   height >= 0 ? toPixels(height) : widget->height());
}

// A single button is a button set with one flag, so the mask mapping is shared. Buttons other than
// left, right and middle map to 0.
int vbButton(Qt::MouseButton button) {
    return vbButtons(button);
}

int vbButtons(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? vbLeftButton : 0) |
           (buttons & Qt::RightButton ? vbRightButton : 0) |
           (buttons & Qt::MiddleButton ? vbMiddleButton : 0);
}

int vbShift(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ShiftModifier ? vbShiftMask : 0) |
           (modifiers & Qt::ControlModifier ? vbCtrlMask : 0) |
           (modifiers & Qt::AltModifier ? vbAltMask : 0);
}
