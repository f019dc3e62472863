#include "form1.h"
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "codec/base64.h"
#include "codec/de_unicode.h"
#include "core/fetcher.h"
#include "core/resolver.h"
#include "core/script_control.h"
#include "platform/label.h"
#include "platform/list_box.h"
#include "platform/picture_box.h"
#include "platform/text_box.h"
#include "platform/timer.h"
#include "platform/twips.h"
#include "platform/uuflv.h"
#include "platform/web_browser.h"
#include "platform/shell.h"
#include "ui/button/orlobutton.h"
#include "ui/frame/other_windows.h"
#include "ui/frame/search_window.h"
#include "ui/frame/window_layout.h"
#include "ui/frame/window_placer.h"
#include "ui/main/address_menu.h"

const QString Form1::kHint = QStringLiteral("请输入要播放的电影名称或者乐视网的视频地址");
const QString Form1::kSuccessText = QStringLiteral("视频地址获取成功");
const QString Form1::kTitlePrefix = QStringLiteral("视频名称：");
const QColor Form1::kGuidanceGrey(128, 128, 128);
const QColor Form1::kTypingBlue(0, 0, 255);

Form1::Form1(const SiteConfig& config, OtherWindows& others, QWidget* parent)
    : QWidget(parent), mConfig(config),
      mContactNumber64(Base64Encode(config.contactNumber).value_or(QString())),
      mMovieHost64(Base64Encode(config.movieHost).value_or(QString())), mOthers(others),
      mResolver(new Resolver(config, this)) {
    // Start to the first frame <= 1.25 x the reference: the layout's window font, given before
    // the controls exist, and the application's font while they are made. A line edit lays its
    // text out as it is made, first in the application's font and then in its own, and each face
    // it met first would be loaded for nothing (the desktop's face and its fallbacks: 5 ms). The
    // layout sets the same window font again.
    WindowLayout::useSongFaces();
    setFont(WindowLayout::withCjkFallback(QFont(QStringLiteral("宋体"), 9)));
    const QFont applicationFont = QApplication::font();
    QApplication::setFont(font());
    using K = TextBox::Kind;
    Picture1 = WindowLayout::makeControl<PictureBox>(this, QStringLiteral("Picture1"));
    Text1 = WindowLayout::makeControl<TextBox>(this, QStringLiteral("Text1"), K::SingleLine);
    Label1 = WindowLayout::makeControl<Label>(this, QStringLiteral("Label1"));
    Label2 = WindowLayout::makeControl<QLabel>(this, QStringLiteral("Label2"));
    Label3 = WindowLayout::makeControl<QLabel>(this, QStringLiteral("Label3"));
    Label4 = WindowLayout::makeControl<QLabel>(this, QStringLiteral("Label4"));
    for (int i = 0; i < 5; ++i)
        Option1[i] =
            WindowLayout::makeControl<QRadioButton>(this, QStringLiteral("Option1(%1)").arg(i));
    Text2 = WindowLayout::makeControl<TextBox>(this, QStringLiteral("Text2"), K::MultiLine);
    Text3 = WindowLayout::makeControl<TextBox>(this, QStringLiteral("Text3"), K::MultiLine);
    Text4 = WindowLayout::makeControl<TextBox>(this, QStringLiteral("Text4"), K::MultiLine);
    Text5 = WindowLayout::makeControl<TextBox>(this, QStringLiteral("Text5"), K::MultiLine);
    Text6 = WindowLayout::makeControl<TextBox>(this, QStringLiteral("Text6"), K::SingleLine);
    Text7 = WindowLayout::makeControl<TextBox>(this, QStringLiteral("Text7"), K::MultiLine);
    Text8 = WindowLayout::makeControl<TextBox>(this, QStringLiteral("Text8"), K::MultiLine);
    List1 = WindowLayout::makeControl<ListBox>(this, QStringLiteral("List1"));
    Command1 = WindowLayout::makeControl<QPushButton>(this, QStringLiteral("Command1"));
    Image1 = WindowLayout::makeControl<PictureBox>(this, QStringLiteral("Image1"));
    Image2 = WindowLayout::makeControl<PictureBox>(this, QStringLiteral("Image2"));
    Image3 = WindowLayout::makeControl<PictureBox>(this, QStringLiteral("Image3"));
    std::array<orlobutton**, 10> buttons{&orlobutton1, &orlobutton2, &orlobutton3, &orlobutton4,
                                         &orlobutton5, &orlobutton6, &orlobutton7, &orlobutton8,
                                         &orlobutton9, &orlobutton10};
    for (int i = 0; i < 10; ++i)
        *buttons[i] =
            WindowLayout::makeControl<orlobutton>(this, QStringLiteral("orlobutton%1").arg(i + 1));
    QApplication::setFont(applicationFont);
    Timer1 = new Timer(1000, false, this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer2 = new Timer(1, false, this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    // The layout's fetch and script components are the ones the runs share.
    mResolver->fetcher().setObjectName(QStringLiteral("Inet1"));
    mResolver->script().setObjectName(QStringLiteral("ScriptControl1"));

    WindowLayout::apply(this, QStringLiteral("form1"));
    setFixedSize(size());
    // First in the tab order, the parse control holds the focus when the window opens: typing
    // straight away must not land behind the guidance text, and Enter still starts a run.
    Picture1->setFocusPolicy(Qt::StrongFocus);
    Picture1->setFocus();
    new WindowPlacer(this, [this] { return screen()->availableGeometry(); });

    connect(Text1, &TextBox::Click, this, &Form1::Text1_Click);
    connect(Text1, &TextBox::Change, this, &Form1::preloadForInput);
    connect(this, &Form1::resolutionEnded, this, &Form1::preloadForAddresses);
    connect(Label1, &Label::Click, this, &Form1::Label1_Click);
    connect(Picture1, &PictureBox::MouseDown, this, &Form1::Picture1_MouseDown);
    connect(Picture1, &PictureBox::MouseMove, this, &Form1::Picture1_MouseMove);
    connect(Picture1, &PictureBox::MouseUp, this, &Form1::Picture1_MouseUp);
    connect(Picture1, &PictureBox::Click, this, &Form1::Picture1_Click);
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(Timer1, &Timer::Tick, this, &Form1::Timer1_Timer);
    connect(Timer2, &Timer::Tick, this, &Form1::Timer2_Timer);
    connect(orlobutton1, &orlobutton::Click, this, &Form1::orlobutton1_Click);
    connect(orlobutton2, &orlobutton::Click, this, &Form1::orlobutton2_Click);
    connect(orlobutton3, &orlobutton::Click, this, &Form1::orlobutton3_Click);
    connect(orlobutton4, &orlobutton::Click, this, &Form1::orlobutton4_Click);
    connect(orlobutton5, &orlobutton::Click, this, &Form1::orlobutton5_Click);
    connect(orlobutton6, &orlobutton::Click, this, &Form1::contactLink_Click);
    connect(orlobutton7, &orlobutton::Click, this, &Form1::contactLink_Click);
    connect(orlobutton10, &orlobutton::Click, this, &Form1::contactLink_Click);
    connect(orlobutton8, &orlobutton::Click, this, &Form1::orlobutton8_Click);
    connect(orlobutton9, &orlobutton::Click, this, &Form1::orlobutton9_Click);
    new AddressMenu(*this); // beside the window's own behaviour: copying and the series export
    Form_Load();
}

Form1::~Form1() = default;

std::optional<QString> Form1::DeUnicode(const QString& strUnicode, const QString& sp) {
    return ::DeUnicode(strUnicode, sp);
}

void Form1::Form_Load() {
    Label1->setText(QString());
}

// A film name in the input box is searched for in the browser at the next click: the browser
// plugin starts loading in the background now (first search). Text on its way to becoming an
// address loads nothing. The engine itself starts only with the search window: its start is one
// call that held this thread 220-270 ms (most of it waiting for its helper processes to boot),
// which no pause in typing hides from the next keystroke.
void Form1::preloadForInput() {
    const QString text = Text1->Text();
    if (text.isEmpty() || text == kHint)
        return;
    const QString& host = mConfig.pageHost;
    const QString scheme = QStringLiteral("http");
    const bool address =
        isSiteAddress(text, host) || text.startsWith(scheme, Qt::CaseInsensitive) ||
        scheme.startsWith(text, Qt::CaseInsensitive) || host.startsWith(text, Qt::CaseInsensitive);
    if (!address)
        WebBrowser::preload();
}

// Addresses found can be played: the player starts loading in the background now. Not earlier,
// while the run still fetches: loading a library holds the loader's lock, which the run's first
// fetch waits for.
void Form1::preloadForAddresses(bool resolved) {
    if (resolved)
        UUFlv::preload();
}

void Form1::Form_Click() {
    if (Text1->Text().isEmpty()) {
        Text1->setText(kHint);
        Text1->setForeColor(kGuidanceGrey);
    }
}

void Form1::Text1_Click() {
    if (Text1->Text() == kHint) {
        Text1->setText(QString());
        Text1->setForeColor(kTypingBlue);
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->text() != Text1->Text()) {
        const QString pasted = clipboard->text();
        // Only what can be an address: a line of megabytes would be laid out again on every
        // blink of the caret. The paste is one edit, so Ctrl+Z brings back what the user typed.
        if (pasted.size() <= kMaxPastedAddress && isSiteAddress(pasted, mConfig.pageHost))
            Text1->replaceUndoably(pasted);
    }
}

void Form1::Label1_Click() {
    Shell::setClipboardText(Label1->text());
}

void Form1::Picture1_MouseDown(int, int, double, double) {
    Picture1->setPixmap(Image3->pixmap());
}

void Form1::Picture1_MouseMove(int, int, double x, double y) {
    const bool outside =
        x < 0 || x > toTwips(Picture1->width()) || y < 0 || y > toTwips(Picture1->height());
    Picture1->setPixmap(outside ? Image2->pixmap() : Image1->pixmap());
}

void Form1::Picture1_MouseUp(int, int, double, double) {
    Picture1->setPixmap(Image2->pixmap());
}

void Form1::Picture1_Click() {
    runResolution();
}

void Form1::Command1_Click() {
    runResolution();
}

void Form1::Timer2_Timer() {
    // Off before the run: a tick while the run waits for the site must not start another.
    Timer2->setEnabled(false);
    runResolution();
}

void Form1::orlobutton1_Click() {
    // Ends the program at once, whatever windows are open; nothing asks or unloads.
    std::_Exit(0);
}

void Form1::orlobutton2_Click() {
    setWindowState(windowState() | Qt::WindowMinimized);
}

void Form1::keyPressEvent(QKeyEvent* event) {
    // Enter that no control took is the default button's.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Command1->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Form1::mousePressEvent(QMouseEvent* event) {
    // Only the window's own background moves it; presses that a control let through do not.
    mPressedOnBackground = childAt(event->position().toPoint()) == nullptr;
    if (mPressedOnBackground)
        mDrag.MouseDown(vbButton(event->button()), toTwips(event->position().x()),
                        toTwips(event->position().y()));
}

void Form1::mouseMoveEvent(QMouseEvent* event) {
    mDrag.MouseMove(toTwips(event->position().x()), toTwips(event->position().y()));
}

void Form1::mouseReleaseEvent(QMouseEvent* event) {
    mDrag.MouseUp();
    if (mPressedOnBackground && event->button() == Qt::LeftButton &&
        childAt(event->position().toPoint()) == nullptr)
        Form_Click();
    mPressedOnBackground = false;
}
