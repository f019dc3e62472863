#pragma once
// The stored-layout properties of one control or window: keys compared without regard to
// case, values that equal their default left out, and the JSON form the layout files use.
#include <utility>

#include <QDir>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// Value forms in JSON (keys are kept in lower case):
//   bool, int, double, string   as themselves
//   colour (quint32 0x00BBGGRR) {"rgb": [red, green, blue]}, or {"color": "0x8000000F"} for
//                               system and other non-RGB values
//   QFont                       {"font": {"name", "size" (points), "bold", "italic", "charset"}}
//   PictureObject               {"bitmap": ref} or {"icon": ref}, ref a file name relative to
//                               the layout file, or "data:image/png;base64,..." when the picture
//                               has no file; the empty picture is null
class PropertyBag final {
public:
    // The stored value, converted to the default's type; the default when the key is absent
    // or its value cannot be converted.
    QVariant ReadProperty(const QString& Name, const QVariant& DefaultValue = {}) const;
    // Stores the value, or removes the key when the value equals the default.
    void WriteProperty(const QString& Name, const QVariant& Value,
                       const QVariant& DefaultValue = {});

    bool contains(const QString& name) const;
    // Lower-case keys in the order they were first written.
    QStringList keys() const;
    bool isEmpty() const { return mEntries.isEmpty(); }

    QJsonObject toJson(const QDir& base) const;
    // Values that cannot be decoded are left out and described in `problems`.
    static PropertyBag fromJson(const QJsonObject& object, const QDir& base,
                                QStringList* problems = nullptr);

private:
    qsizetype indexOf(const QString& name) const;
    void store(const QString& name, const QVariant& value);

    QList<std::pair<QString, QVariant>> mEntries;
};
