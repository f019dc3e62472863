#pragma once
// The player window: the player control, the playlist of the series and its own frame.
#include <QWidget>

class Form1;
class ListBox;
class QLabel;
class TextBox;
class UUFlv;

class Formb final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Formb)
public:
    explicit Formb(Form1& main, QWidget* parent = nullptr);
    ~Formb() override;

    QLabel* Label1;
    ListBox* List1;
    TextBox* Text1;
    UUFlv* UUFlv1;

private:
    Form1& mMain;
};
