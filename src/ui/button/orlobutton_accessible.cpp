/*
 * Exposes an orlobutton to assistive technology as a button whose name comes from its caption
 * without the access-key marks. In check mode it also reports the button as checkable, along with
 * its current check state.
 */
#include "orlobutton_accessible.h"

#include "ui/button/orlobutton.h"

OrlobuttonAccessible::OrlobuttonAccessible(orlobutton* button)
    : QAccessibleWidget(button, QAccessible::Button) {}

const orlobutton* OrlobuttonAccessible::button() const {
    return static_cast<const orlobutton*>(widget());
}

QString OrlobuttonAccessible::text(QAccessible::Text t) const {
    // The caption is used only while no accessible name has been set on the widget explicitly.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        return withoutAccessMarks(button()->Caption());
    return QAccessibleWidget::text(t);
}

QAccessible::State OrlobuttonAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    // Outside check mode the base widget's state is reported unchanged.
    if (button()->CheckBoxMode()) {
        s.checkable = true;
        s.checked = button()->Value();
    }
    return s;
}

QAccessibleInterface* OrlobuttonAccessible::factory(const QString& className, QObject* object) {
    // Returning null for any other class lets Qt try its other factories.
    if (className == QLatin1String("orlobutton")) {
        if (auto* button = qobject_cast<orlobutton*>(object))
            return new OrlobuttonAccessible(button);
    }
    return nullptr;
}

// A lone "&" is dropped and "&&" becomes one "&". For "&&&x", the first pair gives "&", the third
// "&" is dropped before x, and the result is "&x". A trailing "&" is dropped too.
QString OrlobuttonAccessible::withoutAccessMarks(const QString& caption) {
    QString result;
    result.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == u'&') {
            if (i + 1 >= caption.size() || caption.at(i + 1) != u'&')
                continue;
            ++i;
        }
        result.append(caption.at(i));
    }
    return result;
}
