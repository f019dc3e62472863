#include "label.h"

#include <QMouseEvent>

Label::Label(QWidget* parent) : QLabel(parent) {
    // Guessed rich text would let a page's title load images or nest tables without end.
    setTextFormat(Qt::PlainText);
}

void Label::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void Label::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}
