#pragma once
// Modal message boxes go through here, so tests can answer them instead of a person.
#include <functional>

#include <QString>

class QWidget;

namespace MessageBox {

enum class Buttons { Ok, YesNo };
enum class Answer { Ok, Yes, No };

// Shows a modal box titled `title`; returns the button pressed.
Answer show(QWidget* parent, const QString& prompt, const QString& title,
            Buttons buttons = Buttons::Ok);

// Replaces the real box; an empty function restores it. Tests only.
using Handler = std::function<Answer(const QString& prompt, const QString& title, Buttons buttons)>;
void setHandler(Handler handler);

} // namespace MessageBox
