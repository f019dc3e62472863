#pragma once
// The files a whole-series export writes: an M3U playlist, an aria2 input file, a list of
// Thunder links or plain addresses, made from the episodes' titles, names and stream addresses,
// and written so that an interrupted export leaves no half file.
#include <optional>

#include <QByteArray>
#include <QList>
#include <QJsonObject>
#include <QString>

// The naming rules and the printable text are their own modules; download.cpp still reaches
// safeFileStem() and suffixOf() through this header.
#include "core/file_naming.h"
#include "core/terminal_text.h"

// One episode as an export lists it.
struct ExportEntry {
    QString title;    // shown by a player
    QString address;  // the stream address of the chosen quality
    QString fileName; // aria2's name for the file, made by file_naming (a path relative to
                      // aria2's folder); empty: the default rule without a quality
};

enum class ExportFormat {
    M3u,     // #EXTM3U, then "#EXTINF:-1,<title>" and the address for each episode
    Aria2,   // the address, then an indented "out=<file name>" line
    Thunder, // one thunder:// link a line
    List,    // one address a line
};

// "thunder://" + Base64 of "AA" + address + "ZZ" over the ANSI code page; nothing when the
// address is too long for the link.
std::optional<QString> thunderLink(const QString& address);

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
