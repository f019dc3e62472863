#pragma once
// A label that reports clicks and keeps mouse presses to itself, so a press on it never reaches
// the window behind it. Its text is always plain: what a page puts in it is shown as it stands,
// never laid out as markup.
#include <QLabel>

class Label final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Label)
public:
    explicit Label(QWidget* parent = nullptr);

signals:
    void Click();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
