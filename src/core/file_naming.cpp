/*
 * Builds download file and folder names that common file systems accept. Text is cleared of
 * controls and bidirectional marks, forbidden characters, leading and trailing dots and blanks,
 * and device names, then cut to byte limits in UTF-8 without splitting a character. NameTemplate
 * parses a brace template into slash-separated parts and expands them from a video's fields.
 * UniqueNames hands out paths that stay distinct, ignoring case, across one set of downloads. The
 * last functions inspect a target on disk and refuse links, devices, folders, pipes and paths that
 * lead out of the chosen folder.
 */
#include "core/file_naming.h"

#include <algorithm>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include "core/terminal_text.h"
#include "resolve/extraction.h"

namespace {
using namespace Qt::Literals::StringLiterals;

// The only field names parse accepts; any other name in braces is reported.
const QStringList& fieldNames() {
    static const QStringList kNames{u"title"_s,   u"series"_s, u"episode"_s,
                                    u"quality"_s, u"id"_s,     u"ext"_s};
    return kNames;
}

// Only the part before the first dot is compared, ignoring case, so "con.mp4" and "Lpt3" match and
// "console" does not.
bool isReservedDeviceName(const QString& name) {
    static const QSet<QString> kNames = [] {
        QSet<QString> names{u"CON"_s, u"PRN"_s, u"AUX"_s, u"NUL"_s};
        for (int i = 1; i <= 9; ++i) {
            names.insert(u"COM%1"_s.arg(i));
            names.insert(u"LPT%1"_s.arg(i));
        }
        return names;
    }();
    return kNames.contains(name.section(u'.', 0, 0).toUpper());
}

// The UTF-8 length of the character at i: 4 for a valid surrogate pair, 3 for a lone surrogate,
// and 1 to 3 for other characters by code value.
qsizetype utf8Size(const QString& text, qsizetype i) {
    const char16_t c = text[i].unicode();
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return 4;
    return c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
}

// The text cut to at most budget bytes of UTF-8, never inside a character; one pass.
QString cutToBytes(const QString& text, qsizetype budget) {
    qsizetype bytes = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const qsizetype size = utf8Size(text, end);
        if (bytes + size > budget)
            break;
        bytes += size;
        // A 4-byte character is a surrogate pair, so the cut moves past two code units.
        end += size == 4 ? 2 : 1;
    }
    return text.left(end);
}

// Where a plain extension (".mp4", ".m3u8") starts in a name, else its size: what a cut keeps.
qsizetype extensionStart(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot at index 0, or more than 8 characters after the dot, means no extension. "a.mp4" gives
    // 1, and ".mp4" on its own gives its size.
    if (dot <= 0 || name.size() - dot > 9)
        return name.size();
    for (qsizetype i = dot + 1; i < name.size(); ++i)
        if (name[i].unicode() >= 0x80 || !name[i].isLetterOrNumber())
            return name.size();
    return dot;
}

// The rules every part of a name obeys, in one pass over it: forbidden characters become "_",
// controls blanks; leading dots and blanks (a hidden file) go, and a leading "-" (read as an
// option by the commands a user hands the file to) becomes "_"; trailing dots and blanks, which
// vanish on some file systems, go too.
QString cleaned(const QString& text) {
    static const QString kForbidden = u"\\/:*?\"<>|"_s;
    // titleLine has already turned controls and bidi marks into spaces and trimmed them.
    QString out = titleLine(text);
    for (QChar& c : out)
        if (kForbidden.contains(c))
            c = u'_';
    const auto dotOrBlank = [&out](qsizetype i) { return out[i] == u'.' || out[i].isSpace(); };
    qsizetype from = 0;
    qsizetype to = out.size();
    while (from < to && dotOrBlank(from))
        ++from;
    while (to > from && dotOrBlank(to - 1))
        --to;
    out = out.sliced(from, to - from);
    // Checked after trimming, so " -x" also becomes "_x".
    if (out.startsWith(u'-'))
        out[0] = u'_';
    // "NUL" becomes "_NUL" and "com1.txt" becomes "_com1.txt".
    if (!out.isEmpty() && isReservedDeviceName(out))
        out.prepend(u'_');
    return out;
}

// The folder as it is on disk: the links of its existing part resolved, the rest as written.
QString resolvedPath(const QString& path) {
    // Climbs to the deepest ancestor that exists and collects the missing names below it, for
    // example "/home/u/new/sub" gives rest {new, sub}. The stop at "/" ends the climb.
    QString existing = QDir::cleanPath(QDir(path).absolutePath());
    QStringList rest;
    while (!QFileInfo::exists(existing) && existing != u"/"_s) {
        rest.prepend(QFileInfo(existing).fileName());
        existing = QFileInfo(existing).absolutePath();
    }
    QString resolved = QFileInfo(existing).canonicalFilePath();
    // canonicalFilePath gives an empty string when it cannot resolve the path; the unresolved path
    // is used then.
    if (resolved.isEmpty())
        resolved = existing;
    for (const QString& part : std::as_const(rest))
        resolved = QDir(resolved).filePath(part);
    return QDir::cleanPath(resolved);
}

} // namespace

// Controls become spaces rather than vanishing, so the words around them stay apart; the ends are
// then trimmed.
QString titleLine(const QString& title) {
    QString line = title;
    for (QChar& c : line)
        if (isControlOrBidi(c.unicode()))
            c = u' ';
    return line.trimmed();
}

QString suffixOf(const QString& address) {
    const QString path = QUrl(address).path();
    const QString last = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = last.lastIndexOf(u'.');
    const QString suffix = dot < 0 ? QString() : last.mid(dot + 1);
    const bool plain = !suffix.isEmpty() && suffix.size() <= 5 &&
                       std::all_of(suffix.cbegin(), suffix.cend(), [](QChar c) {
                           return c.unicode() < 0x80 && c.isLetterOrNumber();
                       });
    return plain ? u'.' + suffix.toLower() : u".mp4"_s;
}

QString safeFileStem(const QString& title, const QString& fallback) {
    // Cleaned first, then cut: a megabyte of title costs its length once.
    QString stem = cleaned(title);
    // A title that cleans to nothing takes the fallback, cleaned the same way; the cut to
    // kMaxStemBytes comes last.
    if (stem.isEmpty())
        stem = cleaned(fallback);
    return cutToBytes(stem, kMaxStemBytes);
}

QString safeFileComponent(const QString& name) {
    const QString part = cleaned(name);
    // The extension is kept whole and only the stem is cut, so a long name keeps ".mp4".
    const qsizetype dot = extensionStart(part);
    const QString extension = part.mid(dot);
    // A field that gave nothing may leave a blank before the extension ("title .mp4"); a cut
    // may leave a trailing blank or dot that a file system would drop.
    const auto trimmed = [](QString stem) {
        while (!stem.isEmpty() && (stem.back() == u'.' || stem.back().isSpace()))
            stem.chop(1);
        return stem.isEmpty() ? u"_"_s : stem;
    };
    QString stem = trimmed(part.left(dot));
    // The stem's byte budget is the name limit less the extension's bytes; a stem that trims to
    // nothing becomes "_".
    if ((stem + extension).toUtf8().size() > kMaxNameBytes)
        stem = trimmed(cutToBytes(stem, kMaxNameBytes - extension.toUtf8().size()));
    return stem + extension;
}

QString downloadFileName(const QString& title, int slot, const QString& address,
                         const QString& fallback) {
    // The name is the stem, a space, the quality slot's caption, then the suffix taken from the
    // address.
    return safeFileStem(title, fallback) + u' ' + qualitySlots()[slot].caption + suffixOf(address);
}

QString seriesName(const QString& episodeTitle) {
    // Only a trailing episode marker (第, digits, then 集, 期 or 话) is removed. A title that is
    // nothing but the marker keeps its whole cleaned line.
    static const QRegularExpression kEpisode(u"\\s*第\\s*\\d+\\s*[集期话]\\s*$"_s);
    QString name = titleLine(episodeTitle);
    name.remove(kEpisode);
    return name.trimmed().isEmpty() ? titleLine(episodeTitle) : name.trimmed();
}

NameTemplate::NameTemplate() {
    // The same parts "{title} {quality}.{ext}" would parse into: one file part, no folder.
    mParts = {{{u"title"_s, true}, {u" "_s}, {u"quality"_s, true}, {u"."_s}, {u"ext"_s, true}}};
}

std::variant<NameTemplate, QString> NameTemplate::parse(const QString& text) {
    NameTemplate t;
    // Parsing starts with one empty part, and each "/" opens a new one. Literal text collects in
    // literal and is flushed as one piece before each field or slash, so a literal-only part holds
    // at most one piece.
    t.mParts = {{}};
    QStringList unknown;
    QString literal;
    const auto flush = [&] {
        if (!literal.isEmpty())
            t.mParts.back().append(Piece{literal});
        literal.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // "{{" and "}}" are literal braces; a single "}" with no open field is an error.
        if (c == u'{' && i + 1 < text.size() && text[i + 1] == u'{') {
            literal += u'{';
            ++i;
        } else if (c == u'}' && i + 1 < text.size() && text[i + 1] == u'}') {
            literal += u'}';
            ++i;
        } else if (c == u'}') {
            return u"the template \"%1\" has a \"}\" without its \"{\" (write \"}}\" for a brace)"_s
                .arg(text);
        } else if (c == u'{') {
            const qsizetype end = text.indexOf(u'}', i + 1);
            const qsizetype nextOpen = text.indexOf(u'{', i + 1);
            // A "{" with no "}", or with another "{" before its "}", is refused.
            if (end < 0 || (nextOpen >= 0 && nextOpen < end))
                return u"the template \"%1\" has a \"{\" without its \"}\" (write \"{{\" for a "
                       "brace)"_s.arg(text);
            const QString inside = text.mid(i + 1, end - i - 1);
            // The field name is the text before the first ":"; the text after it is a width.
            const QString name = inside.section(u':', 0, 0);
            Piece piece{name, true};
            if (inside.contains(u':')) {
                bool ok = false;
                const QString width = inside.section(u':', 1);
                piece.width = width.toInt(&ok);
                // Only {episode} takes a width, from 1 to 9, with no sign: "{episode:02}" gives
                // width 2.
                if (name != u"episode"_s || !ok || piece.width < 1 || piece.width > 9 ||
                    width.contains(u'+') || width.contains(u'-'))
                    return u"the template \"%1\" gives {%2} a width; only {episode} takes one, as "
                           "{episode:02}"_s.arg(text, inside);
            }
            // Unknown fields are gathered, each once, and the scan goes on, so one message can
            // name them all.
            if (!fieldNames().contains(name)) {
                if (!unknown.contains(u'{' + inside + u'}'))
                    unknown.append(u'{' + inside + u'}');
            } else {
                flush();
                t.mParts.back().append(piece);
            }
            // Points at the "}", which the loop's ++i then passes.
            i = end;
        } else if (c == u'/') {
            flush();
            t.mParts.append(QList<Piece>());
        } else {
            literal += c;
        }
    }
    flush();
    if (!unknown.isEmpty())
        return u"unknown field%1 %2 in the template \"%3\" (known: {title}, {series}, {episode}, "
               "{quality}, {id}, {ext})"_s.arg(unknown.size() > 1 ? u"s"_s : QString(),
                                               unknown.join(u", "_s), text);
    // The folders written without a field, up to the first part that has one, stay as written.
    const auto hasField = [](const QList<Piece>& part) {
        return std::any_of(part.cbegin(), part.cend(), [](const Piece& p) { return p.field; });
    };
    QStringList folder;
    // Leading parts with no field become mFolder, and the last part always stays.
    // "Videos/TV/{series}/{title}.{ext}" gives the folder "Videos/TV" and two parts. A leading "/"
    // adds an empty name, so "/a/{title}" joins to "/a".
    while (t.mParts.size() > 1 && !hasField(t.mParts.front())) {
        folder.append(t.mParts.front().isEmpty() ? QString() : t.mParts.front().front().text);
        t.mParts.removeFirst();
    }
    t.mFolder = folder.isEmpty() ? QString() : folder.join(u'/');
    if (!folder.isEmpty() && t.mFolder.isEmpty())
        t.mFolder = u"/"_s; // "/{title}.{ext}"
    // An empty part between two slashes ("{series}//x") names nothing: it goes.
    for (qsizetype i = t.mParts.size() - 2; i >= 0; --i)
        if (t.mParts[i].isEmpty())
            t.mParts.removeAt(i);
    const QList<Piece>& file = t.mParts.back();
    // A file part with no field is used as written when the template is expanded. Only "." and
    // ".." are refused here, together with an empty file part.
    t.mLiteralFile = !hasField(file);
    const QString fileText = t.mLiteralFile && !file.isEmpty() ? file.front().text : QString();
    if (file.isEmpty() || (t.mLiteralFile && (fileText == u"."_s || fileText == u".."_s)))
        return u"the template \"%1\" names a folder, not a file (end it with a name, as "
               "{title}.{ext})"_s.arg(text);
    return t;
}

QString NameTemplate::expand(const NameFields& f) const {
    // A title that leaves nothing: an episode is known by its number, a video on its own as the
    // download window calls it.
    const QString fallback = f.episode > 0 ? QString::number(f.episode) : u"video"_s;
    const auto value = [&](const Piece& p) -> QString {
        if (p.text == u"title"_s)
            return safeFileStem(f.title, fallback);
        if (p.text == u"series"_s)
            return safeFileStem(f.series.isEmpty() ? seriesName(f.title) : f.series, fallback);
        if (p.text == u"episode"_s)
            return u"%1"_s.arg(std::max(f.episode, 1), p.width, 10, QLatin1Char('0'));
        if (p.text == u"quality"_s)
            return f.slot >= 0 && f.slot < 5 ? qualitySlots()[f.slot].caption : QString();
        if (p.text == u"id"_s)
            return safeFileStem(f.id, QString());
        // The ext field is the address's suffix without its dot.
        return suffixOf(f.address).mid(1); // ext
    };
    QStringList parts;
    for (qsizetype i = 0; i < mParts.size(); ++i) {
        QString part;
        for (const Piece& p : mParts[i])
            part += p.field ? value(p) : p.text;
        const bool userFile = mLiteralFile && i == mParts.size() - 1;
        // Every part but a literal file part goes through safeFileComponent. A "/" inside a
        // field's value becomes "_" there, so a value never adds a folder.
        parts.append(userFile ? part : safeFileComponent(part));
    }
    return parts.join(u'/');
}

QString UniqueNames::take(const QString& relativePath) {
    // Keys ignore case, so "A.mp4" and "a.mp4" count as the same name.
    const QString key = relativePath.toLower();
    if (!mTaken.contains(key)) {
        mTaken.insert(key);
        return relativePath;
    }
    const qsizetype slash = relativePath.lastIndexOf(u'/');
    const QString folder = relativePath.left(slash + 1);
    const QString name = relativePath.mid(slash + 1);
    const qsizetype dot = extensionStart(name);
    const QString extension = name.mid(dot);
    // The counter for each original key starts at 2 and goes on from its last value. A second
    // "a.mp4" gives "a (2).mp4" and a third gives "a (3).mp4"; a candidate already taken is passed
    // over. The stem is cut so that stem, counter and extension fit kMaxNameBytes together.
    int& n = mCounter[key];
    n = std::max(n, 2);
    QString candidate;
    do {
        const QString counter = u" (%1)"_s.arg(n++);
        const qsizetype room = kMaxNameBytes - counter.toUtf8().size() - extension.toUtf8().size();
        candidate = folder + cutToBytes(name.left(dot), room) + counter + extension;
    } while (mTaken.contains(candidate.toLower()));
    mTaken.insert(candidate.toLower());
    return candidate;
}

PathKind pathKindAt(const QString& path) {
    struct stat st {};
    // lstat does not follow a link, so the link itself is seen. Any failure, a missing path
    // included, counts as Nothing.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return PathKind::Nothing;
    if (S_ISLNK(st.st_mode))
        return PathKind::SymbolicLink;
    if (S_ISREG(st.st_mode))
        return PathKind::File;
    if (S_ISDIR(st.st_mode))
        return PathKind::Folder;
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return PathKind::Device;
    return PathKind::Other;
}

std::optional<QString> targetProblem(const QString& path) {
    const QString shown = QDir::toNativeSeparators(path);
    switch (pathKindAt(path)) {
    // A path that does not exist yet, or a regular file, can be written.
    case PathKind::Nothing:
    case PathKind::File:
        return std::nullopt;
    case PathKind::SymbolicLink: {
        const QString to = QFileInfo(path).symLinkTarget();
        return u"%1 is a symbolic link%2; Tamsel writes no file through a link"_s.arg(
            shown, to.isEmpty()
                       ? QString()
                       : u" to "_s + to +
                             (QFileInfo::exists(path) ? QString() : u", which is not there"_s));
    }
    case PathKind::Device:
        return u"%1 is a device, not a file"_s.arg(shown);
    case PathKind::Folder:
        return u"%1 is a folder, not a file"_s.arg(shown);
    case PathKind::Other:
        return u"%1 is a pipe or socket, not a file"_s.arg(shown);
    }
    return std::nullopt;
}

std::optional<QString> outsideFolderProblem(const QString& folder, const QString& path) {
    // Both the folder and the target's directory are resolved through links in their existing
    // part, and the target's file name is added back afterwards.
    const QString root = resolvedPath(folder);
    const QString target =
        QDir(resolvedPath(QFileInfo(QDir(folder).absoluteFilePath(path)).absolutePath()))
            .filePath(QFileInfo(path).fileName());
    // The trailing slash keeps "/a/bc" from passing as inside "/a/b".
    const QString prefix = root.endsWith(u'/') ? root : root + u'/';
    if (target.startsWith(prefix))
        return std::nullopt;
    return u"%1 would lie outside the folder %2 (a folder on its way leads elsewhere)"_s.arg(
        QDir::toNativeSeparators(path), QDir::toNativeSeparators(folder));
}
