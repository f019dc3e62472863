// Interaction of orlobutton: Qt's mouse, key, focus, enter and leave events mapped onto the
// control's handlers, and the window hook that reports hover and window activation.
#include "orlobutton.h"

#include <cmath>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QShortcutEvent>

#include "platform/twips.h"

namespace {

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
        return 13;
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
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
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
        deliverHooked(this, WM_MOUSEMOVE, 0);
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
        // Qt announces the pointer before delivering the move that brought it; the hook
        // reacts to that move, and only when no move follows does it react to the entering.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!mMouseOver && underMouse())
                    deliverHooked(this, WM_MOUSEMOVE, 0);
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

bool orlobutton::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate) {
        if (auto* window = qobject_cast<QWidget*>(watched))
            deliverHooked(window, WM_ACTIVATE, e->type() == QEvent::WindowActivate ? 1 : 0);
    }
    return QWidget::eventFilter(watched, e);
}

void orlobutton::UserControl_MouseDown(qint16 Button, qint16 Shift, float X, float Y) {
    mLastButton = Button;
    mLastShift = Shift;
    mLastX = X;
    mLastY = Y;
    setHandCursorIfWanted();
    if (Button != 1)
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
    TrackLeave(this);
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
    if (Button == 1) {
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
    if (mLastButton != 1)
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
    case 13:
        emit Click();
        break;
    case 32:
        // The capture taken here in the past brings no moves from outside without a button
        // held, and with one held Qt already keeps the pointer with the control.
        if (!mLeftDown) {
            if (Shift == 4)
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
    case 37:
    case 38:
        moveFocus(false);
        break;
    case 39:
    case 40:
        moveFocus(true);
        break;
    default:
        break;
    }
    emit KeyDown(KeyCode, Shift);
}

void orlobutton::UserControl_KeyUp(qint16 KeyCode, qint16 Shift) {
    if (KeyCode != 32)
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
        if (KeyAscii == 27 || KeyAscii == 13)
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

void orlobutton::zSubclass_Proc(bool bBefore, bool& bHandled, qintptr& lReturn, QWidget* lng_hWnd,
                                quint32 uMsg, qintptr wParam, qintptr lParam) {
    Q_UNUSED(bBefore)
    Q_UNUSED(bHandled)
    Q_UNUSED(lReturn)
    Q_UNUSED(lParam)
    switch (uMsg) {
    case WM_ACTIVATE:
    case WM_NCACTIVATE:
        if (wParam != 0) {
            mParentActive = true;
        } else {
            mLeftDown = false;
            mSpaceDown = false;
            mHasFocus = false;
            mParentActive = false;
        }
        mState = StateNormal;
        RepaintButton();
        break;
    case WM_MOUSEMOVE:
        if (!mMouseOver) {
            mMouseOver = true;
            TrackLeave(lng_hWnd);
            if (!mSpaceDown)
                mState = StateHot;
            RepaintButton();
            emit MouseEnter();
        }
        break;
    case WM_MOUSELEAVE:
        mMouseOver = false;
        if (!mSpaceDown) {
            if (mEnabled)
                mState = StateNormal;
            RepaintButton();
            emit MouseLeave();
        }
        break;
    default:
        break;
    }
}

// Leave tracking is always there on Qt; the hooks are what a layout read at run time sets up.
void orlobutton::startRunTime() {
    if (mHandPointer) {
        mHandCursor = QCursor(Qt::PointingHandCursor);
        mHandPointer = mHandCursor.has_value();
    }
    mTrackAvailable = true;
    mTrackInUser32 = true;
    HookWindow(this);
    WatchMessage(this, WM_MOUSEMOVE);
    WatchMessage(this, WM_MOUSELEAVE);
    if (mParentHwnd) {
        HookWindow(mParentHwnd);
        WatchMessage(mParentHwnd, WM_ACTIVATE);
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

void orlobutton::TrackLeave(QWidget*) {
    if (mTrackAvailable)
        mLeaveArmed = true;
}

void orlobutton::leaveNotice() {
    if (!mLeaveArmed)
        return;
    mLeaveArmed = false;
    deliverHooked(this, WM_MOUSELEAVE, 0);
}

// Like keystrokes sent to the active window, the focus moves once this key is handled.
void orlobutton::moveFocus(bool next) {
    QMetaObject::invokeMethod(
        this, [this, next] { focusNextPrevChild(next); }, Qt::QueuedConnection);
}

int orlobutton::HookWindow(QWidget* window) {
    for (int i = 0; i < HookTable.size(); ++i) {
        if (HookTable.at(i).window == window)
            return i;
    }
    if (window != this)
        window->installEventFilter(this);
    for (int i = 0; i < HookTable.size(); ++i) {
        if (!HookTable.at(i).window) {
            HookTable[i] = {window, {}};
            return i;
        }
    }
    HookTable.append(HookEntry{window, {}});
    return int(HookTable.size() - 1);
}

void orlobutton::WatchMessage(QWidget* window, quint32 uMsg) {
    for (HookEntry& entry : HookTable) {
        if (entry.window == window && !entry.after.contains(uMsg))
            entry.after.append(uMsg);
    }
}

void orlobutton::UnhookWindow(QWidget* window) {
    for (HookEntry& entry : HookTable) {
        if (entry.window != window)
            continue;
        if (window && window != this)
            window->removeEventFilter(this);
        entry = {};
    }
}

void orlobutton::UnhookAll() {
    for (qsizetype i = HookTable.size() - 1; i >= 0; --i) {
        if (HookTable.at(i).window)
            UnhookWindow(HookTable.at(i).window);
    }
}

void orlobutton::deliverHooked(QWidget* window, quint32 uMsg, qintptr wParam) {
    for (const HookEntry& entry : HookTable) {
        if (entry.window == window && entry.after.contains(uMsg)) {
            bool handled = false;
            qintptr result = 0;
            zSubclass_Proc(false, handled, result, window, uMsg, wParam, 0);
            return;
        }
    }
}
