#pragma once
// One window's stored layout as a readable, diffable JSON file: the window's own properties
// and then every control's, in tab order; pictures are files named relative to the layout.
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "ui/button/property_bag.h"

// {
//     "window": "Form1",
//     "properties": {
//         "caption": "Tamsel"
//     },
//     "controls": [
//         {
//             "name": "orlobutton2",
//             "kind": "orlobutton",
//             "properties": {
//                 "backcolor": {"rgb":[192,255,192]},
//                 "caption": "-"
//             }
//         }
//     ]
// }
// One property per line, keys in lower case and sorted, so a change shows as one changed line.
struct StoredLayout {
    struct Control {
        QString name;
        QString kind;
        PropertyBag properties;
    };

    QString window;
    PropertyBag properties;
    QList<Control> controls;

    // The control of that name, compared without regard to case; null when there is none.
    const Control* control(const QString& name) const;

    // Nothing for a file that cannot be read or is not a layout; the reason, and any value
    // left out because it could not be decoded, go to `problems`.
    static std::optional<StoredLayout> load(const QString& path, QStringList* problems = nullptr);
    // Replaces the file only once the whole layout is written.
    bool save(const QString& path, QString* error = nullptr) const;
};
