/*
 * Keeps a control's stored properties as an ordered list of name and value pairs, looked up
 * without regard to case, and turns them to and from a JSON object. Colours, fonts and pictures
 * become one-key objects tagged "rgb" or "color", "font", "bitmap" or "icon", an empty picture
 * becomes null, and other values go through Qt's own JSON conversion. Picture files are named
 * relative to a base folder that both directions are given. Reading back records each value it
 * cannot parse as a message instead of stopping.
 */
#include "property_bag.h"

#include <cmath>
#include <limits>
#include <optional>

#include <QBuffer>
#include <QFileInfo>
#include <QFont>
#include <QJsonArray>

#include "ui/button/picture_object.h"

using namespace Qt::StringLiterals;

namespace {

// Character set the layouts record with a face name: GB2312 for Chinese faces, else ANSI.
int charsetOf(const QString& family) {
    // Any character at or above code point 0x2E80 marks the family as Chinese; a family with none,
    // including an empty one, gives 0.
    for (const QChar c : family) {
        if (c.unicode() >= 0x2E80)
            return 134;
    }
    return 0;
}

QJsonValue fontToJson(const QFont& font) {
    // QFont reports a point size of -1 when the size was set in pixels; the pixel size is then
    // turned to points at 0.75 per pixel, so 16 px is written as 12.
    const double size = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
    return QJsonObject{{u"font"_s, QJsonObject{{u"name"_s, font.family()},
                                               {u"size"_s, size},
                                               {u"bold"_s, font.bold()},
                                               {u"italic"_s, font.italic()},
                                               {u"charset"_s, charsetOf(font.family())}}}};
}

std::optional<QFont> fontFromJson(const QJsonValue& value) {
    const QJsonObject o = value.toObject();
    // Only name, size, bold and italic are read, not the charset written beside them. A missing or
    // empty name rejects the whole font.
    const QString name = o.value(u"name").toString();
    if (name.isEmpty())
        return std::nullopt;
    QFont font(name);
    // A missing size reads as 0 and, like any size outside 0 to 1000, leaves the size QFont picks
    // for the family.
    if (const double size = o.value(u"size").toDouble(); size > 0 && size < 1000)
        font.setPointSizeF(size);
    font.setBold(o.value(u"bold").toBool());
    font.setItalic(o.value(u"italic").toBool());
    return font;
}

QJsonValue colorToJson(quint32 color) {
    // With a zero top byte the colour is written as three bytes, lowest first, so 0x00336699
    // becomes [153, 102, 51]. Any other colour is written whole as eight upper-case hex digits, so
    // 0x1000000A becomes "0x1000000A".
    if ((color & 0xFF000000u) == 0)
        return QJsonObject{{u"rgb"_s, QJsonArray{int(color & 0xFF), int((color >> 8) & 0xFF),
                                                 int((color >> 16) & 0xFF)}}};
    return QJsonObject{
        {u"color"_s, u"0x"_s + QString::number(color, 16).toUpper().rightJustified(8, u'0')}};
}

std::optional<quint32> colorFromJson(const QString& tag, const QJsonValue& value) {
    if (tag == u"rgb") {
        const QJsonArray a = value.toArray();
        if (a.size() != 3)
            return std::nullopt;
        quint32 color = 0;
        for (int i = 0; i < 3; ++i) {
            // toInt(-1) makes a missing or non-integer entry fail the range check, as does any
            // channel past 255.
            const int channel = a.at(i).toInt(-1);
            if (channel < 0 || channel > 255)
                return std::nullopt;
            color |= quint32(channel) << (8 * i);
        }
        return color;
    }
    QString text = value.toString();
    if (!text.startsWith(u"0x", Qt::CaseInsensitive))
        return std::nullopt;
    bool ok = false;
    // toUInt fails on an empty remainder, a non-hex digit or a value past 32 bits, and the colour
    // is then rejected.
    const quint32 color = text.mid(2).toUInt(&ok, 16);
    return ok ? std::optional(color) : std::nullopt;
}

// A picture by the name of its file when that name still leads to it from the layout's
// folder, otherwise inline, so saving never drops a picture.
QJsonValue pictureToJson(const PictureObject& picture, const QDir& base) {
    if (picture.isNone())
        return QJsonValue::Null;
    QString ref;
    // The relative path is kept only if the file exists and that path, resolved again from the
    // base, reaches the same canonical file; otherwise the picture falls through to inline data.
    if (!picture.fileName().isEmpty()) {
        const QFileInfo file(picture.fileName());
        const QString relative = base.relativeFilePath(file.absoluteFilePath());
        if (file.exists() &&
            QFileInfo(base.filePath(relative)).canonicalFilePath() == file.canonicalFilePath())
            ref = relative;
    }
    if (ref.isEmpty()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // The image is embedded as a PNG data URL, whatever kind of file it was loaded from.
        picture.image().save(&buffer, "PNG");
        ref = u"data:image/png;base64,"_s + QString::fromLatin1(png.toBase64());
    }
    const bool icon = picture.type() == PictureObject::Icon;
    return QJsonObject{{icon ? u"icon"_s : u"bitmap"_s, ref}};
}

std::optional<PictureObject> pictureFromJson(const QString& tag, const QJsonValue& value,
                                             const QDir& base) {
    const QString ref = value.toString();
    // Any tag other than "icon" gives a bitmap; the type comes from the tag, not the file's
    // suffix, since only the image from fromFile is kept.
    const auto type = tag == u"icon" ? PictureObject::Icon : PictureObject::Bitmap;
    PictureObject picture;
    if (ref.startsWith(u"data:")) {
        // The payload starts after the first comma; with no comma indexOf gives -1 and the whole
        // string is decoded.
        const QByteArray data = QByteArray::fromBase64(ref.mid(ref.indexOf(u',') + 1).toLatin1());
        picture = PictureObject(QImage::fromData(data), type);
    } else if (!ref.isEmpty()) {
        const QString path = base.filePath(ref);
        // The path is kept as resolved against the base, which pictureToJson later makes relative
        // again.
        picture = PictureObject(PictureObject::fromFile(path).image(), type, path);
    }
    // An empty reference, undecodable data or an unreadable file gives the empty picture, which is
    // reported as unreadable rather than stored.
    return picture.isNone() ? std::nullopt : std::optional(picture);
}

QJsonValue toJsonValue(const QVariant& value, const QDir& base) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    // Every unsigned int is taken for a colour; integers of other types reach fromVariant below.
    case QMetaType::UInt:
        return colorToJson(value.toUInt());
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QFont:
        return fontToJson(value.value<QFont>());
    default:
        break;
    }
    // PictureObject is a user type, so it cannot be a case of the switch on type id.
    if (value.metaType() == QMetaType::fromType<PictureObject>())
        return pictureToJson(value.value<PictureObject>(), base);
    return QJsonValue::fromVariant(value);
}

std::optional<QVariant> fromJsonValue(const QJsonValue& value, const QDir& base) {
    switch (value.type()) {
    case QJsonValue::Null:
        // Null always reads back as the empty picture, matching what pictureToJson writes for one.
        return QVariant::fromValue(PictureObject());
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // JSON numbers are doubles, so a whole number in int range comes back as int: 3.0 gives 3,
        // while 3.5, and 3e10 past the int range, stay doubles.
        if (std::trunc(d) == d && d >= std::numeric_limits<int>::min() &&
            d <= std::numeric_limits<int>::max())
            return QVariant(int(d));
        return QVariant(d);
    }
    case QJsonValue::Object: {
        const QJsonObject o = value.toObject();
        // Tagged values have exactly one key; any other object, including an empty one, is
        // unreadable.
        if (o.size() != 1)
            return std::nullopt;
        const QString tag = o.begin().key();
        const QJsonValue inner = o.begin().value();
        if (tag == u"rgb" || tag == u"color") {
            const auto color = colorFromJson(tag, inner);
            return color ? std::optional(QVariant(*color)) : std::nullopt;
        }
        if (tag == u"font") {
            const auto font = fontFromJson(inner);
            return font ? std::optional(QVariant(*font)) : std::nullopt;
        }
        if (tag == u"bitmap" || tag == u"icon") {
            const auto picture = pictureFromJson(tag, inner, base);
            return picture ? std::optional(QVariant::fromValue(*picture)) : std::nullopt;
        }
        return std::nullopt;
    }
    default:
        return value.toVariant();
    }
}

} // namespace

QVariant PropertyBag::ReadProperty(const QString& Name, const QVariant& DefaultValue) const {
    const qsizetype i = indexOf(Name);
    if (i < 0)
        return DefaultValue;
    QVariant value = mEntries.at(i).second;
    // A stored value of another type than the default is converted to it, so an int read from JSON
    // can serve a bool or unsigned default; a failed conversion yields the default. An invalid
    // default skips conversion.
    if (DefaultValue.isValid() && value.metaType() != DefaultValue.metaType() &&
        !value.convert(DefaultValue.metaType()))
        return DefaultValue;
    return value;
}

void PropertyBag::WriteProperty(const QString& Name, const QVariant& Value,
                                const QVariant& DefaultValue) {
    // A value equal to its default is not kept and removes any earlier entry, so the bag holds
    // only values that differ from their defaults.
    if (Value != DefaultValue)
        store(Name, Value);
    else if (const qsizetype i = indexOf(Name); i >= 0)
        mEntries.removeAt(i);
}

bool PropertyBag::contains(const QString& name) const {
    return indexOf(name) >= 0;
}

QStringList PropertyBag::keys() const {
    QStringList result;
    for (const auto& entry : mEntries)
        result.append(entry.first);
    return result;
}

QJsonObject PropertyBag::toJson(const QDir& base) const {
    QJsonObject object;
    for (const auto& [key, value] : mEntries)
        object.insert(key, toJsonValue(value, base));
    return object;
}

PropertyBag PropertyBag::fromJson(const QJsonObject& object, const QDir& base,
                                  QStringList* problems) {
    PropertyBag bag;
    for (auto it = object.begin(); it != object.end(); ++it) {
        // A value that fails to parse is skipped, and the rest of the object is still read.
        if (const auto value = fromJsonValue(it.value(), base))
            bag.store(it.key(), *value);
        else if (problems)
            problems->append(u"cannot read the value of \"%1\""_s.arg(it.key()));
    }
    return bag;
}

qsizetype PropertyBag::indexOf(const QString& name) const {
    for (qsizetype i = 0; i < mEntries.size(); ++i) {
        // Linear search; names match regardless of case, so "Caption" and "caption" are one entry.
        if (mEntries.at(i).first.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void PropertyBag::store(const QString& name, const QVariant& value) {
    // An existing entry keeps its position and the name it was first stored under; a new one is
    // appended under its lower-case name.
    if (const qsizetype i = indexOf(name); i >= 0)
        mEntries[i].second = value;
    else
        mEntries.append({name.toLower(), value});
}
