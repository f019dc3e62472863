#include "formb.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

#include "platform/list_box.h"
#include "platform/message_box.h"
#include "platform/text_box.h"
#include "platform/timer.h"
#include "platform/twips.h"
#include "platform/uuflv.h"
#include "resolve/text.h"
#include "ui/button/orlobutton.h"
#include "ui/frame/main_window.h"
#include "ui/frame/system_frame.h"
#include "ui/frame/window_layout.h"
#include "ui/frame/window_placer.h"
#include "ui/player/continuous_play.h"

namespace {

// Where a press at x, y (twips) on a window sw × sh with a border of b resizes it from; the
// corners are tried before the sides.
std::optional<Qt::Edges> edgeAt(double x, double y, double sw, double sh, double b) {
    const bool left = x <= b, top = y <= b, right = x + b >= sw, bottom = y + b >= sh;
    if (right && bottom)
        return Qt::RightEdge | Qt::BottomEdge;
    if (bottom && left)
        return Qt::LeftEdge | Qt::BottomEdge;
    if (top && left)
        return Qt::LeftEdge | Qt::TopEdge;
    if (top && right)
        return Qt::RightEdge | Qt::TopEdge;
    if (right && y <= sh)
        return Qt::RightEdge;
    if (bottom && x <= sw)
        return Qt::BottomEdge;
    if (left && y <= sh)
        return Qt::LeftEdge;
    if (top && x <= sw)
        return Qt::TopEdge;
    return std::nullopt;
}

std::optional<Qt::CursorShape> edgeCursor(double x, double y, double sw, double sh, double b) {
    const bool left = x <= b, top = y <= b, right = x + b >= sw, bottom = y + b >= sh;
    if ((left && top) || (right && bottom))
        return Qt::SizeFDiagCursor;
    if ((top && right) || (left && bottom))
        return Qt::SizeBDiagCursor;
    if ((right || left) && y <= sh)
        return Qt::SizeHorCursor;
    if ((top || bottom) && x <= sw)
        return Qt::SizeVerCursor;
    return std::nullopt;
}

const QString kPrompt = QStringLiteral("提示！");

} // namespace

Formb::Formb(MainWindow& main, QWidget* parent)
    : QWidget(parent), mMain(main), mContinuousPlay(new ContinuousPlay(main, *this)) {
    // Made first, so the player and the playlist lie over this data-only box.
    Text1 = WindowLayout::makeControl<TextBox>(this, QStringLiteral("Text1"),
                                               TextBox::Kind::SingleLine);
    UUFlv1 = WindowLayout::makeControl<UUFlv>(this, QStringLiteral("UUFlv1"));
    Label1 = WindowLayout::makeControl<QLabel>(this, QStringLiteral("Label1"));
    // The title comes from the site: shown as it stands, never laid out as markup.
    Label1->setTextFormat(Qt::PlainText);
    List1 = WindowLayout::makeControl<ListBox>(this, QStringLiteral("List1"));
    orlobutton1 = WindowLayout::makeControl<orlobutton>(this, QStringLiteral("orlobutton1"));
    orlobutton2 = WindowLayout::makeControl<orlobutton>(this, QStringLiteral("orlobutton2"));
    orlobutton3 = WindowLayout::makeControl<orlobutton>(this, QStringLiteral("orlobutton3"));
    Timer1 = new Timer(0, true, this);
    Timer1->setObjectName(QStringLiteral("Timer1"));

    WindowLayout::apply(this, QStringLiteral("formb"));
    // The black background is the window's own; the playlist keeps the system's list colours.
    QPalette listColours = QApplication::palette(List1);
    listColours.setResolveMask(~QPalette::ResolveMask(0));
    List1->setPalette(listColours);
    setMouseTracking(true); // the edge pointers follow the mouse without a button held
    new WindowPlacer(this, [this] { return screen()->availableGeometry(); });

    for (QWidget* control : std::initializer_list<QWidget*>{Text1, UUFlv1, Label1, List1,
                                                            orlobutton1, orlobutton2, orlobutton3})
        control->installEventFilter(this);
    connect(UUFlv1, &UUFlv::MouseDown, this, &Formb::Label1_MouseDown);
    connect(UUFlv1, &UUFlv::MouseMove, this, &Formb::Label1_MouseMove);
    connect(UUFlv1, &UUFlv::MouseUp, this, &Formb::Label1_MouseUp);
    connect(UUFlv1, &UUFlv::DblClick, this, &Formb::UUFlv1_DblClick);
    connect(UUFlv1, &UUFlv::PlayEnded, this, &Formb::UUFlv1_PlayEnded);
    connect(UUFlv1, &UUFlv::PreviousRequested, this, &Formb::UUFlv1_PreviousRequested);
    connect(UUFlv1, &UUFlv::NextRequested, this, &Formb::UUFlv1_NextRequested);
    connect(List1, &ListBox::Click, this, &Formb::List1_Click);
    connect(orlobutton1, &orlobutton::Click, this, &Formb::orlobutton1_Click);
    connect(orlobutton2, &orlobutton::Click, this, &Formb::orlobutton2_Click);
    connect(orlobutton3, &orlobutton::Click, this, &Formb::orlobutton3_Click);
    Form_Load();
}

Formb::~Formb() = default;

void Formb::Form_Load() {
    mGrip = static_cast<qint16>(std::lround(toTwips(3)));
}

void Formb::Form_Resize() {
    if (isMinimized())
        return;
    applyLayout(List1->isVisibleTo(this));
}

void Formb::applyLayout(bool playlistShown) {
    const double w = toTwips(width());
    const double h = toTwips(height());
    const double playerWidth = w - (playlistShown ? 2535 : 50);
    const double playerHeight = h - 425;
    UUFlv1->setTop(360);
    UUFlv1->setWidth(static_cast<int>(playerWidth));
    UUFlv1->setHeight(static_cast<int>(playerHeight));
    setWidthTwips(Label1, playlistShown ? w - 2535 : w);
    if (playlistShown) {
        setLeftTwips(List1, w - 2560);
        setHeightTwips(List1, h - 40);
    }
    const double closeLeft = playlistShown ? w - 2960 : w - 390;
    setLeftTwips(orlobutton1, closeLeft);
    setLeftTwips(orlobutton2, closeLeft - 375);
    // The player's size as it now stands, in the twips it was given: reading back its pixels
    // would round twice. A size it did not take leaves the one it had.
    const double shownWidth = playerWidth >= 0 ? playerWidth : UUFlv1->Width();
    const double shownHeight = playerHeight >= 0 ? playerHeight : UUFlv1->Height();
    setTopTwips(orlobutton3, shownHeight - 180);
    setLeftTwips(orlobutton3, shownWidth - 1400);
}

void Formb::orlobutton3_Click() {
    const bool shown = List1->isVisibleTo(this);
    List1->setVisible(!shown);
    applyLayout(!shown);
}

void Formb::Form_MouseDown(int, int, double X, double Y) {
    const std::optional<Qt::Edges> edges = edgeAt(X, Y, toTwips(width()), toTwips(height()), mGrip);
    if (edges)
        SystemFrame::startResize(this, *edges);
}

void Formb::Form_MouseMove(int, int, double X, double Y) {
    if (const auto shape = edgeCursor(X, Y, toTwips(width()), toTwips(height()), mGrip))
        setCursor(*shape);
    else
        unsetCursor();
}

void Formb::Label1_MouseDown(int Button, int, double X, double Y) {
    mDrag.MouseDown(Button, X, Y);
}

void Formb::Label1_MouseMove(int, int, double X, double Y) {
    mDrag.MouseMove(X, Y);
}

void Formb::Label1_MouseUp(int, int, double, double) {
    mDrag.MouseUp();
}

void Formb::UUFlv1_DblClick() {
    UUFlv1->setFullScreen(!UUFlv1->FullScreen());
}

void Formb::orlobutton1_Click() {
    hide();
    showMain();
    UUFlv1->StopPlay();
}

void Formb::orlobutton2_Click() {
    setWindowState(windowState() | Qt::WindowMinimized);
}

void Formb::showMain() {
    mMain.bringMainForward();
}

void Formb::setTitle(const QString& title) {
    Label1->setText(title);
}

void Formb::play(const QString& title, const QString& address) {
    // The player goes in before the window first shows: a window shown without it would be made
    // anew for the player's picture, vanishing and coming back.
    UUFlv1->load();
    show();
    setWindowTitle(title);
    UUFlv1->PlayUrl(address);
}

QStringList Formb::playlist() const {
    QStringList titles;
    for (int i = 0; i < List1->ListCount(); ++i)
        titles.append(List1->List(i));
    return titles;
}

void Formb::mainResolutionEnded(bool resolved) {
    mContinuousPlay->resolutionEnded(resolved);
}

void Formb::stopPlayback() {
    UUFlv1->StopPlay();
}

void Formb::setPlaylist(const QStringList& titles) {
    List1->Clear();
    List1->AddItems(titles);
}

void Formb::setCurrentName(const QString& name) {
    Text1->setText(name);
}

void Formb::requestEpisode(int index) {
    mMain.requestRun(mMain.episodeAddress(index), std::nullopt);
    mContinuousPlay->episodeRequested(mMain.inputText());
}

void Formb::List1_Click() {
    showMain();
    requestEpisode(List1->ListIndex());
}

void Formb::UUFlv1_PlayEnded() {
    const int i = mMain.currentEpisode();
    const int n = mMain.episodeCount();
    if (n == i + 1) {
        mMain.cancelRequestedRun();
        // Not inside the player's event: the box opens once the event is over.
        QTimer::singleShot(
            0, this, [this] { MessageBox::show(this, QStringLiteral("列表播放完毕！"), kPrompt); });
        return;
    }
    UUFlv1->setFullScreen(false);
    showMain();
    mMain.selectEpisode(i + 1);
    requestEpisode(mMain.currentEpisode());
}

void Formb::findCurrentEpisode() {
    UUFlv1->StopPlay();
    const QString caption = Label1->text();
    const qsizetype p1 = ::pos(caption, u"视频名称");
    const qsizetype p2 = ::pos(caption, u"在线观看");
    if (const auto name = cut(caption, p1 + 5, p2 - p1 - 7))
        Text1->setText(*name);
    const QString currentName = Text1->Text();
    for (int i = 0; i < List1->ListCount(); ++i) {
        if (List1->List(i) == currentName) {
            List1->setListIndex(i);
            break;
        }
    }
}

void Formb::stepTo(int index) {
    UUFlv1->setFullScreen(false);
    List1->setListIndex(index);
    requestEpisode(List1->ListIndex());
}

void Formb::UUFlv1_PreviousRequested() {
    findCurrentEpisode();
    const int j = List1->ListIndex();
    if (j == 0 || j == -1)
        return;
    stepTo(j - 1);
}

void Formb::UUFlv1_NextRequested() {
    findCurrentEpisode();
    const int j = List1->ListIndex();
    const int n = List1->ListCount();
    if (n == j + 1 || n == 0)
        return;
    stepTo(j + 1);
}

bool Formb::eventFilter(QObject* watched, QEvent* event) {
    // The edge pointer belongs to the window's own surface; over a control it goes.
    if (event->type() == QEvent::Enter)
        unsetCursor();
    if (watched != Label1)
        return QWidget::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonDblClick)
        return true; // the second press of a double click starts no move
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const int shift = vbShift(mouse->modifiers());
    const double x = toTwips(mouse->position().x());
    const double y = toTwips(mouse->position().y());
    if (type == QEvent::MouseMove)
        Label1_MouseMove(vbButtons(mouse->buttons()), shift, x, y);
    else if (type == QEvent::MouseButtonRelease)
        Label1_MouseUp(vbButton(mouse->button()), shift, x, y);
    else
        Label1_MouseDown(vbButton(mouse->button()), shift, x, y);
    // Kept here: the title bar is no part of the window's own surface.
    return true;
}

void Formb::mousePressEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    if (childAt(at.toPoint()))
        return; // a press a control let through is not one on the window's own surface
    Form_MouseDown(vbButton(event->button()), vbShift(event->modifiers()), toTwips(at.x()),
                   toTwips(at.y()));
}

void Formb::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    if (childAt(at.toPoint()))
        return;
    Form_MouseMove(vbButtons(event->buttons()), vbShift(event->modifiers()), toTwips(at.x()),
                   toTwips(at.y()));
}

void Formb::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void Formb::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Restored from the taskbar: the size may have changed meanwhile.
    if (event->type() == QEvent::WindowStateChange &&
        (static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized) &&
        !isMinimized())
        Form_Resize();
}

void Formb::closeEvent(QCloseEvent* event) {
    // Closed by the window system (Alt+F4, the title bar): as the window's own "X", so nothing
    // plays on unseen and no end of a video moves the playlist on.
    event->ignore();
    orlobutton1_Click();
}

void Formb::contextMenuEvent(QContextMenuEvent* event) {
    // Over the picture and the playlist only: the title bar and the edges keep their presses.
    const QWidget* under = childAt(event->pos());
    const auto within = [under](const QWidget* w) {
        return under && (under == w || w->isAncestorOf(under));
    };
    if (!within(UUFlv1) && !within(List1)) {
        event->ignore();
        return;
    }
    // Shown without a modal loop; the menu goes when it closes.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(mContinuousPlay->action());
    menu->popup(event->globalPos());
}
