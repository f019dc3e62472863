/*
 * Turns mouse events over the label into MouseDown, MouseMove and MouseUp signals, with button and
 * shift masks and coordinates in twips. It also emits Click for a left press and release that both
 * happen inside the box.
 */
#include "picture_box.h"

#include <QMouseEvent>

#include "platform/twips.h"

PictureBox::PictureBox(QWidget* parent) : QLabel(parent) {
    setMouseTracking(true);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    mPressedInside = event->button() == Qt::LeftButton;
    const QPointF p = event->position();
    emit MouseDown(vbButton(event->button()), vbShift(event->modifiers()), toTwips(p.x()),
                   toTwips(p.y()));
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    emit MouseMove(vbButtons(event->buttons()), vbShift(event->modifiers()), toTwips(p.x()),
                   toTwips(p.y()));
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    // A left press released outside the box, or on a disabled box, gives MouseUp but no Click.
    const bool click =
        mPressedInside && event->button() == Qt::LeftButton && rect().contains(p.toPoint());
    mPressedInside = false;
    emit MouseUp(vbButton(event->button()), vbShift(event->modifiers()), toTwips(p.x()),
                 toTwips(p.y()));
    if (click && isEnabled())
        emit Click();
}

void PictureBox::leaveEvent(QEvent* event) {
    // The move that leaves the box, as a captured pointer would report it.
    QLabel::leaveEvent(event);
    emit MouseMove(0, 0, -1, -1);
}
