#pragma once
// What every file Tamsel saves or names is called: a download, each episode of a series, the
// names handed to aria2 or written into its input file, and a playlist's title lines. One default
// rule ("示例剧集第3集 高清.mp4"), templates the user gives instead, one de-duplicator, and one
// set of safety rules, so that what a page puts into a title never decides where a file goes.
//
//   const auto parsed = NameTemplate::parse(u"{series}/{episode:02} {title}.{ext}"_s);
//   UniqueNames names;
//   const QString relative = names.take(std::get<NameTemplate>(parsed).expand(fields));
//   if (const auto why = outsideFolderProblem(folder, QDir(folder).filePath(relative))) …
//
// Also the window's: the download window names files by downloadFileName(), which gives what
// the default template gives, with a fallback of the window's for an empty title.
#include <optional>
#include <variant>

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// A page's title on one line: controls and bidirectional formatting become blanks; trimmed.
QString titleLine(const QString& title);

// The address's file suffix with its dot when it is a short plain one, else ".mp4".
QString suffixOf(const QString& address);

// The most a file name may take in UTF-8: what Linux, macOS and Windows file systems allow.
constexpr qsizetype kMaxNameBytes = 255;
// What a title may take of it, leaving room for the quality, the suffix and a counter.
constexpr qsizetype kMaxStemBytes = 200;

// A title made safe as the start of a file name, without a suffix: no path separator, no
// character a common file system refuses, no control or bidirectional formatting character, no
// leading dot, blank or "-", no trailing dot or blank, at most kMaxStemBytes cut on a whole
// character; fallback stands in when nothing is left.
QString safeFileStem(const QString& title, const QString& fallback);

// One part of a path made safe by the same rules, within kMaxNameBytes: when cut, a plain
// extension (".mp4") stays. Never empty, ".", ".." or hidden.
QString safeFileComponent(const QString& name);

// The default rule for a title at a quality slot (0..4): the title made safe, the quality's
// caption, and the suffix of the address's path.
QString downloadFileName(const QString& title, int slot, const QString& address,
                         const QString& fallback);

// A series' name from one of its episodes' titles: the title without its "第N集".
QString seriesName(const QString& episodeTitle);

// What a name may be made of: one episode as a page and its play answer give it.
struct NameFields {
    QString title;   // the episode's title as the page gives it
    QString series;  // the series' name; empty: taken from the title
    int episode = 0; // its number in the series' list, from 1; 0: a video on its own
    int slot = -1;   // the quality slot 0..4 (标清 … 1080P); -1: none
    QString id;      // the video id
    QString address; // the stream address, whose suffix is the extension
};

// A file name pattern: "{title}", "{series}", "{episode}" (with a width, zero-padded:
// "{episode:02}"), "{quality}", "{id}" and "{ext}" between literal text; "{{" and "}}" are
// braces. A "/" makes a folder. What a field gives is made safe part by part; the leading
// folders written without a field (folder()) are the user's as written.
class NameTemplate final {
public:
    // The default rule: "{title} {quality}.{ext}".
    NameTemplate();
    // The template, or why not: unknown fields (named), an unmatched brace, a width on a field
    // other than {episode}, a template that names no file.
    static std::variant<NameTemplate, QString> parse(const QString& text);

    // The leading folder written without a field ("", "films", "/srv/films"): where the names go.
    QString folder() const { return mFolder; }
    // Whether a name may hold a folder: the template has a "/" after its fixed folder.
    bool namesFolders() const { return mParts.size() > 1; }
    // The path relative to folder(), "/" between its parts, each part safe.
    QString expand(const NameFields& fields) const;

private:
    struct Piece {
        QString text; // literal text, or the field's name
        bool field = false;
        int width = 0; // {episode:02}: 2
    };
    QString mFolder;
    QList<QList<Piece>> mParts; // by path part; the last names the file
    bool mLiteralFile = false;  // the last part has no field: the user's file name as written
};

// Gives each name once: a name taken before (letter case aside, as on a case-insensitive file
// system) gets " (2)", " (3)" … before its extension. Linear in the names however many twins.
class UniqueNames final {
public:
    QString take(const QString& relativePath);

private:
    QSet<QString> mTaken;         // lower case
    QHash<QString, int> mCounter; // per name, the counter to try first
};

// What stands at a path itself, a symbolic link not followed.
enum class PathKind { Nothing, File, SymbolicLink, Device, Folder, Other };
PathKind pathKindAt(const QString& path);
// Why a file may not be written at path, naming what stands there: a symbolic link (also one
// that leads nowhere), a device, a folder, a pipe or socket. Nothing when there is nothing or a
// regular file (whether to replace that is the download's to decide, with --force).
std::optional<QString> targetProblem(const QString& path);
// Why path does not lie inside folder once the links of the folders on its way are resolved;
// nothing when it does.
std::optional<QString> outsideFolderProblem(const QString& folder, const QString& path);
