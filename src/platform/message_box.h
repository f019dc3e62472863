#pragma once
// Message boxes go through here, so tests can answer them instead of a person. A box never runs
// an event loop of its own: it opens window-modal and returns at once, and a question's answer
// comes to a function once the user has given it, so no player event or run step is ever left
// waiting inside a box while timers tick.
#include <functional>

#include <QString>

class QObject;
class QWidget;

namespace MessageBox {

enum class Buttons { Ok, YesNo };
enum class Answer { Ok, Yes, No };

// Opens a box titled `title` with an OK button.
void show(QWidget* parent, const QString& prompt, const QString& title);
// Opens a Yes/No question titled `title`; `answered` gets the button pressed, unless `context`
// has gone by then. Closing the box without a button answers No.
void ask(QWidget* parent, const QString& prompt, const QString& title, const QObject* context,
         std::function<void(Answer)> answered);

// Replaces the real box; an empty function restores it. A handler answers at once, inside the
// call. Tests only.
using Handler = std::function<Answer(const QString& prompt, const QString& title, Buttons buttons)>;
void setHandler(Handler handler);

} // namespace MessageBox
