/*
 * Gives tests read access to an orlobutton's interaction state and a way to call its access-key
 * handler. It also records the button's signals as text, so a test can assert on their exact
 * sequence.
 */
#pragma once
// Test access to an orlobutton's interaction flags and handlers, and a log of its events in
// the order they were raised.
#include <QStringList>

#include "support/qt_printers.h"
#include "ui/button/orlobutton.h"

class OrlobuttonProbe {
public:
    // The probe holds a reference, so the button must outlive the probe.
    explicit OrlobuttonProbe(orlobutton& button) : mButton(button) {}

    bool leftDown() const { return mButton.mLeftDown; }
    bool spaceDown() const { return mButton.mSpaceDown; }
    bool mouseOver() const { return mButton.mMouseOver; }
    bool hasFocus() const { return mButton.mHasFocus; }
    bool isDefault() const { return mButton.mIsDefault; }
    bool parentActive() const { return mButton.mParentActive; }
    bool hasFont() const { return mButton.mFont.has_value(); }
    // Calls the handler directly with the key code, without sending a real key event.
    void accessKeyPress(qint16 keyAscii) { mButton.UserControl_AccessKeyPress(keyAscii); }

private:
    orlobutton& mButton;
};

// Every event as its name; KeyDown and KeyUp with their key code, as "KeyDown(32)".
inline void recordEvents(orlobutton* button, QStringList& log) {
    // The lambda holds log by reference, so log must outlive the connections. Each connection uses
    // the button as its context, so it is dropped when the button is destroyed.
    auto add = [&log](const QString& entry) { log.append(entry); };
    using B = orlobutton;
    QObject::connect(button, &B::Click, button, [add] { add(QStringLiteral("Click")); });
    QObject::connect(button, &B::DblClick, button, [add] { add(QStringLiteral("DblClick")); });
    QObject::connect(button, &B::MouseEnter, button, [add] { add(QStringLiteral("MouseEnter")); });
    QObject::connect(button, &B::MouseLeave, button, [add] { add(QStringLiteral("MouseLeave")); });
    QObject::connect(button, &B::MouseMove, button, [add] { add(QStringLiteral("MouseMove")); });
    QObject::connect(button, &B::MouseUp, button, [add] { add(QStringLiteral("MouseUp")); });
    QObject::connect(button, &B::MouseDown, button, [add] { add(QStringLiteral("MouseDown")); });
    // The second argument is ignored; only the key code goes into the entry.
    QObject::connect(button, &B::KeyDown, button,
                     [add](qint16 code, qint16) { add(QStringLiteral("KeyDown(%1)").arg(code)); });
    QObject::connect(button, &B::KeyUp, button,
                     [add](qint16 code, qint16) { add(QStringLiteral("KeyUp(%1)").arg(code)); });
    QObject::connect(button, &B::KeyPress, button, [add] { add(QStringLiteral("KeyPress")); });
}
