#include "form1.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "platform/inet.h"
#include "platform/list_box.h"
#include "platform/picture_box.h"
#include "platform/script_control.h"
#include "platform/text_box.h"
#include "platform/timer.h"
#include "platform/twips.h"
#include "ui/browser/form2.h"
#include "ui/player/formb.h"

const QString Form1::kHint = QStringLiteral("请输入要播放的电影名称或者乐视网的视频地址");
const QString Form1::kSuccessText = QStringLiteral("视频地址获取成功");

namespace {
QLabel* makeLabel(QWidget* parent, const QString& text, double l, double t, double w, double h) {
    auto* label = new QLabel(text, parent);
    placeTwips(label, l, t, w, h);
    return label;
}

TextBox* makeBox(QWidget* parent, TextBox::Kind kind, double l, double t, double w, double h) {
    auto* box = new TextBox(kind, parent);
    placeTwips(box, l, t, w, h);
    return box;
}
} // namespace

Form1::Form1(const SiteConfig& config, QWidget* parent) : QWidget(parent), mConfig(config) {
    setWindowTitle(QStringLiteral("Tamsel"));
    setFixedSize(800, 500);
    using K = TextBox::Kind;

    Text1 = makeBox(this, K::SingleLine, 1540, 3480, 7695, 375);
    Text1->setText(kHint);
    Text1->setForeColor(QColor(128, 128, 128));
    Picture1 = new PictureBox(this);
    placeTwips(Picture1, 9240, 3275, 1455, 690);
    Label1 = makeLabel(this, QString(), 1320, 4320, 9615, 495);
    Label1->hide();
    Label2 = makeLabel(this, QStringLiteral("清晰度："), 1560, 4920, 900, 210);
    Label2->hide();
    const std::array<QString, 5> captions{QStringLiteral("标清"), QStringLiteral("高清"),
                                          QStringLiteral("超清"), QStringLiteral("720P"),
                                          QStringLiteral("1080P")};
    for (int i = 0; i < 5; ++i) {
        Option1[i] = new QRadioButton(captions[i], this);
        placeTwips(Option1[i], 2520 + 840 * i, 4920, i == 4 ? 855 : 735, 255);
        Option1[i]->hide();
    }
    Label3 = makeLabel(this, QStringLiteral("[根据自己的网络选择清晰度]"), 6720, 4920, 2535, 255);
    Label3->hide();
    orlobutton3 = new QPushButton(QStringLiteral("普通下载"), this);
    orlobutton4 = new QPushButton(QStringLiteral("迅雷下载"), this);
    orlobutton5 = new QPushButton(QStringLiteral("在线观看"), this);
    for (int i = 0; i < 3; ++i) {
        QPushButton* b = std::array{orlobutton3, orlobutton4, orlobutton5}[i];
        placeTwips(b, 3000 + 1440 * i, 5400, 1335, 615);
        b->hide();
    }
    Label4 = makeLabel(this, QString(), 120, 6600, 11775, 495);
    Label4->setAlignment(Qt::AlignCenter);

    // Storage outside the visible area.
    Text2 = makeBox(this, K::MultiLine, 14760, 5520, 7215, 7215);
    Text3 = makeBox(this, K::MultiLine, 17760, 1680, 4935, 855);
    Text4 = makeBox(this, K::MultiLine, 17760, 2760, 4935, 855);
    Text5 = makeBox(this, K::MultiLine, 17760, 3840, 4935, 855);
    Text6 = makeBox(this, K::SingleLine, 15000, 12840, 3135, 270);
    Text7 = makeBox(this, K::MultiLine, 17760, 600, 4935, 855);
    Text8 = makeBox(this, K::MultiLine, 17880, 4920, 4980, 855);
    List1 = new ListBox(this);
    placeTwips(List1, 12120, 120, 1935, 7260);
    Command1 = new QPushButton(QStringLiteral("Command1"), this);
    placeTwips(Command1, 16440, 3000, 495, 375);

    Timer1 = new Timer(1000, false, this);
    Timer2 = new Timer(1, false, this);
    Inet1 = new Inet(this);
    ScriptControl1 = new ScriptControl(this);

    connect(Picture1, &PictureBox::Click, this, &Form1::Picture1_Click);
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(Timer1, &Timer::Tick, this, &Form1::Timer1_Timer);
    connect(Timer2, &Timer::Tick, this, &Form1::Timer2_Timer);
}

Form1::~Form1() = default;

Formb& Form1::formb() {
    if (!mFormb)
        mFormb = std::make_unique<Formb>(*this);
    return *mFormb;
}

Form2& Form1::form2() {
    if (!mForm2)
        mForm2 = std::make_unique<Form2>(*this);
    return *mForm2;
}

void Form1::Picture1_Click() { runResolution(); }

void Form1::Command1_Click() { runResolution(); }

void Form1::Timer2_Timer() {
    // Off before the run: a tick while the run waits for the site must not start another.
    Timer2->setEnabled(false);
    runResolution();
}

void Form1::keyPressEvent(QKeyEvent* event) {
    // Enter that no control took is the default button's.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Command1->click();
        return;
    }
    QWidget::keyPressEvent(event);
}
