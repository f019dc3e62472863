#pragma once
// The files a whole-series export writes: an M3U playlist, an aria2 input file, a list of
// Thunder links or plain addresses, made from the episodes' titles and stream addresses, and
// written so that an interrupted export leaves no half file.
#include <optional>

#include <QByteArray>
#include <QList>
#include <QJsonObject>
#include <QString>

// One episode as an export lists it.
struct ExportEntry {
    QString title;   // shown by a player, and the download's file name
    QString address; // the stream address of the chosen quality
};

enum class ExportFormat {
    M3u,     // #EXTM3U, then "#EXTINF:-1,<title>" and the address for each episode
    Aria2,   // the address, then an indented "out=<file name>" line
    Thunder, // one thunder:// link a line
    List,    // one address a line
};

// Characters that change where text goes or how it shows when it is printed: the C0 and C1
// controls, DEL, the line and paragraph separators and the bidirectional formatting characters
// (U+202E and its kin), which would let a title reorder the text around it.
bool isControlOrBidi(char16_t c);
// The text with each such character as a visible escape ("\n", "\x1b", "\u202e"), for a
// terminal or a log line.
QString escapedForTerminal(QStringView text);
// The address as one line: controls, blanks and a leading "#" percent-encoded.
QString addressLine(QStringView address);
// The object as one line of compact JSON, each such character escaped ("\u202e"): it stands
// only inside strings, where the escape reads the same.
QString jsonLine(const QJsonObject& object);

// "thunder://" + Base64 of "AA" + address + "ZZ" over the ANSI code page; nothing when the
// address is too long for the link.
std::optional<QString> thunderLink(const QString& address);

// The address's file suffix with its dot when it is a short plain one, else ".mp4".
QString suffixOf(const QString& address);

// A file name made of the title that every common file system takes, without a suffix;
// fallback stands in for a title that leaves nothing.
QString safeFileStem(const QString& title, const QString& fallback);
// The same with the suffix of the address's path (".mp4" when it has none).
QString safeFileName(const QString& title, const QString& address, const QString& fallback);

struct ExportText {
    QByteArray bytes;          // UTF-8, one line ending "\n" each
    QList<qsizetype> unlisted; // entries the format cannot carry (too long for a Thunder link)
    qsizetype written = 0;     // how many addresses the file lists
};

// The file's content for the entries, in their order, each address once (the first entry that
// has it). Control characters and blanks in an address are percent-encoded, and a leading "#"
// too, so an address is always one line of its own that no reader takes for a comment or an
// option.
ExportText exportText(ExportFormat format, const QList<ExportEntry>& entries);

// Why a file cannot be written at path, found before anything is fetched for it (a folder that
// does not exist, a path that is a folder); nothing when it looks writable.
std::optional<QString> exportFileProblem(const QString& path);
// Writes bytes to path through a temporary file that replaces path only when complete;
// nothing on success, otherwise why not. A pipe or a device is written directly.
std::optional<QString> writeExportFile(const QString& path, const QByteArray& bytes);
