// Interaction of orlobutton: Qt's mouse, key, focus, enter and leave events mapped onto the
// control's handlers, and the watch on its own window and, through an event filter, on its
// containing window that reports hover and window activation.
#include "orlobutton.h"

#include <cmath>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QShortcutEvent>

#include "platform/twips.h"

namespace {

// The key codes the handlers act on.
constexpr qint16 vbKeyReturn = 13;
constexpr qint16 vbKeyEscape = 27;
constexpr qint16 vbKeySpace = 32;
constexpr qint16 vbKeyLeft = 37;
constexpr qint16 vbKeyUp = 38;
constexpr qint16 vbKeyRight = 39;
constexpr qint16 vbKeyDown = 40;

// The platform's virtual-key code of a key; 0 for keys it has no code for.
qint16 keyCode(const QKeyEvent* e) {
    const int key = e->key();
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return qint16(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return qint16(112 + key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vbKeyReturn;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return vbKeyEscape;
    case Qt::Key_Space:
        return vbKeySpace;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return vbKeyLeft;
    case Qt::Key_Up:
        return vbKeyUp;
    case Qt::Key_Right:
        return vbKeyRight;
    case Qt::Key_Down:
        return vbKeyDown;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    default:
        return 0;
    }
}

// The platform's pointer kinds; 0 and unknown kinds leave the default pointer.
std::optional<Qt::CursorShape> pointerShape(qint16 kind) {
    static constexpr Qt::CursorShape shapes[] = {
        Qt::ArrowCursor,     Qt::ArrowCursor,   Qt::CrossCursor,     Qt::IBeamCursor,
        Qt::ArrowCursor,     Qt::SizeAllCursor, Qt::SizeBDiagCursor, Qt::SizeVerCursor,
        Qt::SizeFDiagCursor, Qt::SizeHorCursor, Qt::UpArrowCursor,   Qt::WaitCursor,
        Qt::ForbiddenCursor, Qt::BusyCursor,    Qt::WhatsThisCursor, Qt::SizeAllCursor,
    };
    if (kind < 1 || kind >= qint16(std::size(shapes)))
        return std::nullopt;
    return shapes[kind];
}

} // namespace

void orlobutton::mousePressEvent(QMouseEvent* e) {
    mPressSinceRelease = true;
    UserControl_MouseDown(qint16(vbButton(e->button())), qint16(vbShift(e->modifiers())),
                          float(e->position().x()), float(e->position().y()));
}

void orlobutton::mouseMoveEvent(QMouseEvent* e) {
    const bool over = pointerOverOwnWindow(e->position());
    UserControl_MouseMove(qint16(vbButtons(e->buttons())), qint16(vbShift(e->modifiers())),
                          float(e->position().x()), float(e->position().y()));
    // Moves that the control receives while holding the pointer outside are not moves over
    // it; there, the platform reports leaving as soon as leave tracking is asked for.
    if (over)
        ownWindowNotice(WindowNotice::PointerOver);
    else
        leaveNotice();
}

void orlobutton::mouseReleaseEvent(QMouseEvent* e) {
    mPressSinceRelease = false;
    UserControl_MouseUp(qint16(vbButton(e->button())), qint16(vbShift(e->modifiers())),
                        float(e->position().x()), float(e->position().y()));
}

void orlobutton::mouseDoubleClickEvent(QMouseEvent*) {
    UserControl_DblClick();
    mPressSinceRelease = true;
}

void orlobutton::keyPressEvent(QKeyEvent* e) {
    UserControl_KeyDown(keyCode(e), qint16(vbShift(e->modifiers())));
}

void orlobutton::keyReleaseEvent(QKeyEvent* e) {
    // A held key repeats its key down only.
    if (e->isAutoRepeat())
        return;
    // Alt+space belongs to the window menu: its release is not a release of the button.
    if (e->key() == Qt::Key_Space && (e->modifiers() & Qt::AltModifier) && !mSpaceDown)
        return;
    UserControl_KeyUp(keyCode(e), qint16(vbShift(e->modifiers())));
}

void orlobutton::focusInEvent(QFocusEvent*) {
    UserControl_GotFocus();
}

void orlobutton::focusOutEvent(QFocusEvent*) {
    UserControl_LostFocus();
}

bool orlobutton::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::Shortcut:
        if (static_cast<QShortcutEvent*>(e)->shortcutId() == mAccessKeyShortcut &&
            !mAccessKeys.isEmpty()) {
            UserControl_AccessKeyPress(qint16(mAccessKeys.at(0).unicode()));
            return true;
        }
        break;
    case QEvent::Enter:
        // Qt announces the pointer before delivering the move that brought it; the watch
        // reacts to that move, and only when no move follows does it react to the entering.
        // Qt announces it over a disabled control too, which gets no mouse input at all.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!mMouseOver && underMouse() && isEnabled())
                    ownWindowNotice(WindowNotice::PointerOver);
            },
            Qt::QueuedConnection);
        break;
    case QEvent::Leave:
        leaveNotice();
        break;
    case QEvent::PaletteChange:
        AmbientChanged(QStringLiteral("BackColor"));
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

// Watches the containing window for its activation; an earlier containing window that still
// carries the filter is no longer watched.
bool orlobutton::eventFilter(QObject* watched, QEvent* e) {
    if (mTrackAvailable && watched == mParentHwnd) {
        if (e->type() == QEvent::WindowActivate)
            watchNotice(WindowNotice::ParentActivated);
        else if (e->type() == QEvent::WindowDeactivate)
            watchNotice(WindowNotice::ParentDeactivated);
    }
    return QWidget::eventFilter(watched, e);
}

void orlobutton::UserControl_MouseDown(qint16 Button, qint16 Shift, float X, float Y) {
    mLastButton = Button;
    mLastShift = Shift;
    mLastX = X;
    mLastY = Y;
    setHandCursorIfWanted();
    if (Button != vbLeftButton)
        return;
    mHasFocus = true;
    mLeftDown = true;
    if (mMouseOver)
        mState = StateDown;
    RepaintButton();
    emit MouseDown(Button, Shift, X, Y);
}

void orlobutton::UserControl_MouseMove(qint16 Button, qint16 Shift, float X, float Y) {
    if (!pointerOverOwnWindow(QPointF(X, Y))) {
        mMouseOver = false;
        emit MouseLeave();
    }
    TrackLeave();
    if (mMouseOver) {
        setHandCursorIfWanted();
        if (mLeftDown)
            mState = StateDown;
        else if (!mSpaceDown)
            mState = StateHot;
        RepaintButton();
    }
    emit MouseMove(Button, Shift, X, Y);
}

void orlobutton::UserControl_MouseUp(qint16 Button, qint16 Shift, float X, float Y) {
    setHandCursorIfWanted();
    if (Button == vbLeftButton) {
        mLeftDown = false;
        if (0 < X && X < width() && 0 < Y && Y < height()) {
            if (mCheckBoxMode)
                mValue = !mValue;
            RepaintButton();
            emit Click();
        }
    }
    emit MouseUp(Button, Shift, X, Y);
}

void orlobutton::UserControl_DblClick() {
    setHandCursorIfWanted();
    if (mLastButton != vbLeftButton)
        return;
    // Qt keeps the pointer with the control while its button is down: that is the capture.
    mState = StateDown;
    RepaintButton();
    if (!mPressSinceRelease)
        UserControl_MouseDown(mLastButton, mLastShift, mLastX, mLastY);
    emit DblClick();
}

void orlobutton::UserControl_KeyDown(qint16 KeyCode, qint16 Shift) {
    switch (KeyCode) {
    case vbKeyReturn:
        emit Click();
        break;
    case vbKeySpace:
        // The capture taken here in the past brings no moves from outside without a button
        // held, and with one held Qt already keeps the pointer with the control.
        if (!mLeftDown) {
            if (Shift == vbAltMask)
                return;
            mSpaceDown = true;
            if (mCheckBoxMode) {
                mValue = !mValue;
            } else if (mState != StateDown) {
                mState = StateDown;
                RepaintButton();
            }
        }
        break;
    case vbKeyLeft:
    case vbKeyUp:
        moveFocus(false);
        break;
    case vbKeyRight:
    case vbKeyDown:
        moveFocus(true);
        break;
    default:
        break;
    }
    emit KeyDown(KeyCode, Shift);
}

void orlobutton::UserControl_KeyUp(qint16 KeyCode, qint16 Shift) {
    if (KeyCode != vbKeySpace)
        return;
    if (!mMouseOver) {
        mState = StateNormal;
        RepaintButton();
        emit Click();
    } else if (mLeftDown) {
        mState = StateDown;
        RepaintButton();
    } else {
        mState = StateHot;
        RepaintButton();
        emit Click();
    }
    emit KeyUp(KeyCode, Shift);
    mSpaceDown = false;
    mLeftDown = false;
}

void orlobutton::UserControl_AccessKeyPress(qint16 KeyAscii) {
    if (!mEnabled)
        return;
    if (mSpaceDown) {
        mSpaceDown = false;
        mLeftDown = false;
    }
    if (mCheckBoxMode) {
        if (KeyAscii == vbKeyEscape || KeyAscii == vbKeyReturn)
            return;
        mValue = !mValue;
        if (!mValue)
            mState = StateNormal;
        RepaintButton();
    }
    // The new look is on the screen before the window's Click handler runs.
    repaint();
    emit Click();
}

void orlobutton::UserControl_GotFocus() {
    mHasFocus = true;
    if (mMouseOver)
        mState = StateHot;
    else if (!mLeftDown)
        mState = StateNormal;
}

void orlobutton::UserControl_LostFocus() {
    mHasFocus = false;
    mLeftDown = false;
    mSpaceDown = false;
    mState = mParentActive && mMouseOver ? StateHot : StateNormal;
    RepaintButton();
}

// The reactions to the watch, after the watched window's own handling of the input.
void orlobutton::watchNotice(WindowNotice notice) {
    switch (notice) {
    case WindowNotice::ParentActivated:
        mParentActive = true;
        mState = StateNormal;
        RepaintButton();
        break;
    case WindowNotice::ParentDeactivated:
        mLeftDown = false;
        mSpaceDown = false;
        mHasFocus = false;
        mParentActive = false;
        mState = StateNormal;
        RepaintButton();
        break;
    case WindowNotice::PointerOver:
        if (!mMouseOver) {
            mMouseOver = true;
            TrackLeave();
            if (!mSpaceDown)
                mState = StateHot;
            RepaintButton();
            emit MouseEnter();
        }
        break;
    case WindowNotice::PointerLeft:
        mMouseOver = false;
        if (!mSpaceDown) {
            if (mEnabled)
                mState = StateNormal;
            RepaintButton();
            emit MouseLeave();
        }
        break;
    }
}

// Qt always reports leaving, so hover is tracked whenever a layout is read at run time.
void orlobutton::startRunTime() {
    if (mHandPointer) {
        mHandCursor = QCursor(Qt::PointingHandCursor);
        mHandPointer = mHandCursor.has_value();
    }
    mTrackAvailable = true;
    if (mParentHwnd) {
        mParentHwnd->installEventFilter(this);
        // A window that is already active sends no activation to report.
        mParentActive = mParentHwnd->isActiveWindow();
    }
}

void orlobutton::setHandCursorIfWanted() {
    if (mHandPointer && mHandCursor) {
        setCursor(*mHandCursor);
        mShowingHand = true;
    } else if (mShowingHand) {
        mShowingHand = false;
        applyMousePointer();
    }
}

void orlobutton::applyMousePointer() {
    if (mMousePointer == 99 && !mMouseIcon.isNone())
        setCursor(QCursor(QPixmap::fromImage(mMouseIcon.image())));
    else if (const auto shape = pointerShape(mMousePointer))
        setCursor(*shape);
    else
        unsetCursor();
}

bool orlobutton::pointerOverOwnWindow(QPointF position) const {
    const QPoint p(int(std::floor(position.x())), int(std::floor(position.y())));
    return rect().contains(p) && (mask().isEmpty() || mask().contains(p));
}

void orlobutton::TrackLeave() {
    if (mTrackAvailable)
        mLeaveArmed = true;
}

void orlobutton::leaveNotice() {
    if (!mLeaveArmed)
        return;
    mLeaveArmed = false;
    ownWindowNotice(WindowNotice::PointerLeft);
}

void orlobutton::ownWindowNotice(WindowNotice notice) {
    if (mTrackAvailable)
        watchNotice(notice);
}

// Like keystrokes sent to the active window, the focus moves once this key is handled.
void orlobutton::moveFocus(bool next) {
    QMetaObject::invokeMethod(
        this, [this, next] { focusNextPrevChild(next); }, Qt::QueuedConnection);
}
