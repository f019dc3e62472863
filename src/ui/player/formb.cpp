#include "formb.h"

#include <QLabel>

#include "platform/list_box.h"
#include "platform/text_box.h"
#include "platform/twips.h"
#include "platform/uuflv.h"
#include "ui/main/form1.h"

Formb::Formb(Form1& main, QWidget* parent) : QWidget(parent), mMain(main) {
    setWindowTitle(QStringLiteral("FLV播放器"));
    setWindowFlag(Qt::FramelessWindowHint);
    resize(toPixels(15435), toPixels(8205));
    Label1 = new QLabel(this);
    placeTwips(Label1, 0, 0, 12855, 375);
    UUFlv1 = new UUFlv(this);
    placeTwips(UUFlv1, 0, 360, 12855, 7695);
    List1 = new ListBox(this);
    placeTwips(List1, 12840, 0, 2535, 8130);
    Text1 = new TextBox(TextBox::Kind::SingleLine, this);
    placeTwips(Text1, 9360, 4440, 4575, 375);
}

Formb::~Formb() = default;
