/*
 * Reads and writes one window's layout as a JSON file and finds its controls by name. load opens
 * and parses the file, then takes the window name, the window's property bag and, for each named
 * control, its kind and bag, decoding pictures relative to the file's folder. It collects every
 * problem with the path in front, and returns nothing only when the file cannot be opened or its
 * top level is not an object. save builds the text itself with compact and writeObject, one
 * property per line, and writes it through QSaveFile.
 */
#include "stored_layout.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

// A value on one line, with a space after each colon and comma outside strings.
QByteArray compact(const QJsonValue& value) {
    // QJsonDocument serialises only arrays and objects, so the value is wrapped in a one-element
    // array and the loop skips the first and last byte, the brackets; a string a:b becomes ["a:b"]
    // and comes out as "a:b", with no space added inside the quotes.
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    QByteArray out;
    bool inString = false;
    for (qsizetype i = 1; i < text.size() - 1; ++i) {
        const char c = text.at(i);
        out += c;
        // After a backslash inside a string the escaped byte is copied at once, so an escaped
        // quote cannot end the string and flip inString.
        if (inString && c == '\\')
            out += text.at(++i);
        else if (c == '"')
            inString = !inString;
        else if (!inString && (c == ':' || c == ','))
            out += ' ';
    }
    return out;
}

// An object with one member per line and each value on one line.
void writeObject(QByteArray& out, const QJsonObject& object, const QByteArray& indent) {
    // An empty object stays on one line as {} instead of braces on two lines.
    if (object.isEmpty()) {
        out += "{}";
        return;
    }
    out += "{\n";
    for (auto it = object.begin(); it != object.end(); ++it) {
        // The key also goes through compact, so it gets its quotes and any escaping.
        out += indent + "    " + compact(it.key()) + ": " + compact(it.value());
        // JSON allows no trailing comma, so the last member ends with a bare newline.
        out += std::next(it) == object.end() ? "\n" : ",\n";
    }
    // The closing brace takes the caller's indent, which lines it up with the line holding the
    // member's key.
    out += indent + "}";
}

} // namespace

const StoredLayout::Control* StoredLayout::control(const QString& name) const {
    for (const Control& c : controls) {
        // The search is linear and the first match in list order wins, so "Orlobutton2" finds a
        // control stored as "orlobutton2".
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

std::optional<StoredLayout> StoredLayout::load(const QString& path, QStringList* problems) {
    QStringList ignored;
    // notes is the caller's list or a local one that is thrown away, so the code below appends
    // without checking for null.
    QStringList& notes = problems ? *problems : ignored;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        notes.append(u"%1: %2"_s.arg(path, file.errorString()));
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // A parse error leaves the document null, which is not an object; valid JSON whose top level
    // is an array is refused here as well.
    if (!document.isObject()) {
        notes.append(u"%1: not a layout (%2)"_s.arg(path, parseError.errorString()));
        return std::nullopt;
    }
    const QJsonObject root = document.object();
    // Picture references are resolved against the layout file's own absolute folder, the same base
    // save uses.
    const QDir base = QFileInfo(path).absoluteDir();
    StoredLayout layout;
    // Missing members give an empty string, bag or array, so a file holding only {} loads as an
    // empty layout with no problems noted.
    layout.window = root.value(u"window").toString();
    layout.properties = PropertyBag::fromJson(root.value(u"properties").toObject(), base, &notes);
    for (const QJsonValue& entry : root.value(u"controls").toArray()) {
        const QJsonObject o = entry.toObject();
        const QString name = o.value(u"name").toString();
        // A control with no name is dropped, since it could never be found by control().
        if (name.isEmpty()) {
            notes.append(u"%1: a control without a name is left out"_s.arg(path));
            continue;
        }
        // Each control's notes are gathered on their own so every one can be prefixed with the
        // path and the control's name.
        QStringList valueNotes;
        layout.controls.append(
            {name, o.value(u"kind").toString(),
             PropertyBag::fromJson(o.value(u"properties").toObject(), base, &valueNotes)});
        for (const QString& note : valueNotes)
            notes.append(u"%1: %2: %3"_s.arg(path, name, note));
    }
    return layout;
}

bool StoredLayout::save(const QString& path, QString* error) const {
    const QDir base = QFileInfo(path).absoluteDir();
    // The window name goes through compact, so it is quoted and escaped like any other JSON
    // string.
    QByteArray out = "{\n    \"window\": " + compact(window) + ",\n    \"properties\": ";
    writeObject(out, properties.toJson(base), "    ");
    out += ",\n    \"controls\": [";
    for (qsizetype i = 0; i < controls.size(); ++i) {
        const Control& c = controls.at(i);
        // A newline comes before the first control and a comma and newline before each later one.
        out += i == 0 ? "\n" : ",\n";
        out += "        {\n            \"name\": " + compact(c.name) +
               ",\n            \"kind\": " + compact(c.kind) + ",\n            \"properties\": ";
        writeObject(out, c.properties.toJson(base), "            ");
        out += "\n        }";
    }
    // With no controls this closes as "controls": [] on one line.
    out += controls.isEmpty() ? "]\n}\n" : "\n    ]\n}\n";

    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit; a failed open
    // or short write skips commit, so the old file is left as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
