/*
 * Builds and writes series export files: exportText() renders entries into one of four line
 * formats, dropping repeated addresses and, for the link format, entries whose link cannot be
 * made. exportFileProblem() checks a path before any work, and writeExportFile() writes regular
 * files through QSaveFile, so the old file stays until the new one is complete.
 */
#include "core/series_export.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include "codec/base64.h"

std::optional<QString> thunderLink(const QString& address) {
    // The address is wrapped in the two fixed markers before encoding; when the encoder gives
    // nothing, no link is made.
    const std::optional<QString> payload =
        Base64Encode(QStringLiteral("AA") + address + QStringLiteral("ZZ"));
    if (!payload)
        return std::nullopt;
    return QStringLiteral("thunder://") + *payload;
}

ExportText exportText(ExportFormat format, const QList<ExportEntry>& entries) {
    ExportText out;
    QString text;
    if (format == ExportFormat::M3u)
        text += QStringLiteral("#EXTM3U\n");
    QSet<QString> listed;
    UniqueNames names; // two episodes of one title must not download into one file
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const ExportEntry& e = entries[i];
        // Only the first entry with an address is written; later ones are neither counted nor
        // reported as unlisted.
        if (listed.contains(e.address))
            continue;
        switch (format) {
        case ExportFormat::M3u:
            text += QStringLiteral("#EXTINF:-1,") + titleLine(e.title) + u'\n' +
                    addressLine(e.address) + u'\n';
            break;
        case ExportFormat::Aria2: {
            // Without a file name the default template gets the title, the entry's 1-based
            // position among all entries (skipped duplicates included), quality -1 and the
            // address; names.take() keeps equal names from sharing one file.
            const QString name =
                e.fileName.isEmpty()
                    ? NameTemplate().expand({e.title, {}, int(i) + 1, -1, {}, e.address})
                    : e.fileName;
            text += addressLine(e.address) + QStringLiteral("\n  out=") + names.take(name) + u'\n';
            break;
        }
        case ExportFormat::Thunder:
            if (const std::optional<QString> link = thunderLink(e.address)) {
                text += *link + u'\n';
            } else {
                // continue skips both listed.insert and the count, so a failed link does not hide
                // a later entry with the same address.
                out.unlisted.append(i);
                continue;
            }
            break;
        case ExportFormat::List:
            text += addressLine(e.address) + u'\n';
            break;
        }
        listed.insert(e.address);
        ++out.written;
    }
    // The text is built as a QString and encoded to UTF-8 once at the end.
    out.bytes = text.toUtf8();
    return out;
}

std::optional<QString> exportFileProblem(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir())
        return QStringLiteral("it is a folder");
    // An existing file must itself be writable; a new one needs a writable folder instead.
    if (info.exists() && !info.isWritable())
        return QStringLiteral("it is not writable");
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir())
        return QStringLiteral("the folder %1 does not exist").arg(folder.filePath());
    if (!info.exists() && !folder.isWritable())
        return QStringLiteral("the folder %1 is not writable").arg(folder.filePath());
    return std::nullopt;
}

std::optional<QString> writeExportFile(const QString& path, const QByteArray& bytes) {
    if (const std::optional<QString> why = exportFileProblem(path))
        return why;
    // A pipe or a device (/dev/stdout) is written as it is: nothing could replace it.
    if (const QFileInfo info(path); info.exists() && !info.isFile()) {
        QFile device(path);
        if (!device.open(QIODevice::WriteOnly) || device.write(bytes) != bytes.size())
            return device.errorString();
        return std::nullopt;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        // cancelWriting() discards the temporary file, so whatever was at path stays as it was.
        file.cancelWriting();
        return why;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}
