#pragma once
// What assistive technology learns about an orlobutton: a push button named by its caption
// without the access-key marks, checkable in check mode.
#include <QAccessibleWidget>

class orlobutton;

class OrlobuttonAccessible final : public QAccessibleWidget {
public:
    explicit OrlobuttonAccessible(orlobutton* button);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

    // Registered with QAccessible by every orlobutton; answers for orlobutton objects only.
    static QAccessibleInterface* factory(const QString& className, QObject* object);
    // "&Save" -> "Save", "Save && Exit" -> "Save & Exit".
    static QString withoutAccessMarks(const QString& caption);

private:
    const orlobutton* button() const;
};
