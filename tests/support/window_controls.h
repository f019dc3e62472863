/*
 * Gives tests typed pointers to a window's controls, looked up by object name when a controls
 * struct is built. control() finds a descendant of the given type and name, and stops the whole
 * run with qFatal when there is none, so a renamed or retyped control fails loudly. Each struct
 * gathers one window's controls in its constructor, and the ui() overloads choose the struct from
 * the window's type. The pointers point at the window's own children and are not owned by the
 * struct, so a struct is usable only while its window lives.
 */
#pragma once
// The windows' controls as a test reaches them, the way a user reaches them through the screen:
// by the names the windows' layouts give them, never through the windows' members.
#include <array>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QtGlobal>

#include "platform/label.h"
#include "platform/list_box.h"
#include "platform/picture_box.h"
#include "platform/text_box.h"
#include "platform/timer.h"
#include "platform/uuflv.h"
#include "platform/web_browser.h"
#include "ui/browser/form2.h"
#include "ui/button/orlobutton.h"
#include "ui/main/form1.h"
#include "ui/player/formb.h"

// The control of `window` named `name`; a window without it ends the test run.
template <typename T> T* control(const QObject& window, const QString& name) {
    // findChild searches all descendants, not only direct children, and must match both the name
    // and the type T.
    T* found = window.findChild<T*>(name);
    if (!found)
        qFatal("%s has no control %s", window.metaObject()->className(), qPrintable(name));
    return found;
}

// Controls of a Form1, looked up one by one in the initialiser list; the two arrays of numbered
// controls are filled in the body.
struct Form1Controls {
    explicit Form1Controls(const Form1& w)
        : Text1(control<TextBox>(w, QStringLiteral("Text1"))),
          Text2(control<TextBox>(w, QStringLiteral("Text2"))),
          Text3(control<TextBox>(w, QStringLiteral("Text3"))),
          Text4(control<TextBox>(w, QStringLiteral("Text4"))),
          Text5(control<TextBox>(w, QStringLiteral("Text5"))),
          Text6(control<TextBox>(w, QStringLiteral("Text6"))),
          Text7(control<TextBox>(w, QStringLiteral("Text7"))),
          Text8(control<TextBox>(w, QStringLiteral("Text8"))),
          Label1(control<Label>(w, QStringLiteral("Label1"))),
          Label2(control<QLabel>(w, QStringLiteral("Label2"))),
          Label3(control<QLabel>(w, QStringLiteral("Label3"))),
          Label4(control<QLabel>(w, QStringLiteral("Label4"))),
          List1(control<ListBox>(w, QStringLiteral("List1"))),
          Picture1(control<PictureBox>(w, QStringLiteral("Picture1"))),
          Image1(control<PictureBox>(w, QStringLiteral("Image1"))),
          Image2(control<PictureBox>(w, QStringLiteral("Image2"))),
          Image3(control<PictureBox>(w, QStringLiteral("Image3"))),
          Command1(control<QPushButton>(w, QStringLiteral("Command1"))),
          Timer1(control<Timer>(w, QStringLiteral("Timer1"))),
          Timer2(control<Timer>(w, QStringLiteral("Timer2"))) {
        // The radio buttons are named "Option1(0)" to "Option1(4)".
        for (int i = 0; i < 5; ++i)
            Option1[i] = control<QRadioButton>(w, QStringLiteral("Option1(%1)").arg(i));
        // Pointers to the ten fields let one loop fill them in order.
        orlobutton** buttons[] = {&orlobutton1, &orlobutton2, &orlobutton3, &orlobutton4,
                                  &orlobutton5, &orlobutton6, &orlobutton7, &orlobutton8,
                                  &orlobutton9, &orlobutton10};
        for (int i = 0; i < 10; ++i)
            *buttons[i] = control<orlobutton>(w, QStringLiteral("orlobutton%1").arg(i + 1));
    }

    TextBox *Text1, *Text2, *Text3, *Text4, *Text5, *Text6, *Text7, *Text8;
    Label* Label1;
    QLabel *Label2, *Label3, *Label4;
    ListBox* List1;
    PictureBox *Picture1, *Image1, *Image2, *Image3;
    QPushButton* Command1;
    Timer *Timer1, *Timer2;
    // Null until the constructor body fills each slot.
    std::array<QRadioButton*, 5> Option1{};
    orlobutton *orlobutton1 = nullptr, *orlobutton2 = nullptr, *orlobutton3 = nullptr,
               *orlobutton4 = nullptr, *orlobutton5 = nullptr, *orlobutton6 = nullptr,
               *orlobutton7 = nullptr, *orlobutton8 = nullptr, *orlobutton9 = nullptr,
               *orlobutton10 = nullptr;
};

// Controls of a Formb; all of them are looked up in the initialiser list.
struct FormbControls {
    explicit FormbControls(const Formb& w)
        : Label1(control<QLabel>(w, QStringLiteral("Label1"))),
          List1(control<ListBox>(w, QStringLiteral("List1"))),
          Text1(control<TextBox>(w, QStringLiteral("Text1"))),
          UUFlv1(control<UUFlv>(w, QStringLiteral("UUFlv1"))),
          orlobutton1(control<orlobutton>(w, QStringLiteral("orlobutton1"))),
          orlobutton2(control<orlobutton>(w, QStringLiteral("orlobutton2"))),
          orlobutton3(control<orlobutton>(w, QStringLiteral("orlobutton3"))),
          Timer1(control<Timer>(w, QStringLiteral("Timer1"))) {}

    QLabel* Label1;
    ListBox* List1;
    TextBox* Text1;
    UUFlv* UUFlv1;
    orlobutton *orlobutton1, *orlobutton2, *orlobutton3;
    Timer* Timer1;
};

// Controls of a Form2; all of them are looked up in the initialiser list.
struct Form2Controls {
    explicit Form2Controls(const Form2& w)
        : WebBrowser1(control<WebBrowser>(w, QStringLiteral("WebBrowser1"))),
          Picture1(control<PictureBox>(w, QStringLiteral("Picture1"))),
          Label1(control<QLabel>(w, QStringLiteral("Label1"))),
          orlobutton2(control<orlobutton>(w, QStringLiteral("orlobutton2"))),
          Timer1(control<Timer>(w, QStringLiteral("Timer1"))) {}

    WebBrowser* WebBrowser1;
    PictureBox* Picture1;
    QLabel* Label1;
    orlobutton* orlobutton2;
    Timer* Timer1;
};

// Looks up the controls afresh on each call, so a control added after an earlier call is found
// too.
inline Form1Controls ui(const Form1& w) {
    return Form1Controls(w);
}
inline FormbControls ui(const Formb& w) {
    return FormbControls(w);
}
inline Form2Controls ui(const Form2& w) {
    return Form2Controls(w);
}
