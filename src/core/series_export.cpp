#include "core/series_export.h"

#include <algorithm>

#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSet>
#include <QUrl>

#include "codec/base64.h"

namespace {

// A title on one line: controls and bidirectional formatting become blanks.
QString titleLine(const QString& title) {
    QString line = title;
    for (QChar& c : line)
        if (isControlOrBidi(c.unicode()))
            c = u' ';
    return line.trimmed();
}

bool isReservedDeviceName(const QString& stem) {
    static const QSet<QString> kNames = [] {
        QSet<QString> names{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                            QStringLiteral("NUL")};
        for (int i = 1; i <= 9; ++i) {
            names.insert(QStringLiteral("COM%1").arg(i));
            names.insert(QStringLiteral("LPT%1").arg(i));
        }
        return names;
    }();
    return kNames.contains(stem.section(u'.', 0, 0).toUpper());
}

// Room for the name in the 255 bytes most file systems allow, with a suffix and a counter.
constexpr qsizetype kMaxStemBytes = 200;

} // namespace

bool isControlOrBidi(char16_t c) {
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x061c || c == 0x200e || c == 0x200f ||
           (c >= 0x2028 && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

QString escapedForTerminal(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c <= 0xff && isControlOrBidi(c))
            out += QStringLiteral("\\x%1").arg(static_cast<int>(c), 2, 16, QLatin1Char('0'));
        else if (isControlOrBidi(c))
            out += QStringLiteral("\\u%1").arg(static_cast<int>(c), 4, 16, QLatin1Char('0'));
        else
            out += ch;
    }
    return out;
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
    return plain ? u'.' + suffix.toLower() : QStringLiteral(".mp4");
}

QString jsonLine(const QJsonObject& object) {
    const QString json = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    QString out;
    out.reserve(json.size());
    for (const QChar c : json)
        out += isControlOrBidi(c.unicode())
                   ? QStringLiteral("\\u%1").arg(static_cast<int>(c.unicode()), 4, 16,
                                                 QLatin1Char('0'))
                   : QString(c);
    return out;
}

QString addressLine(QStringView address) {
    QString line;
    line.reserve(address.size());
    for (qsizetype i = 0; i < address.size(); ++i) {
        const char16_t c = address[i].unicode();
        if (c <= 0x20 || isControlOrBidi(c) || (i == 0 && c == u'#')) {
            for (const char byte : QString(address[i]).toUtf8())
                line += QStringLiteral("%%1")
                            .arg(static_cast<uchar>(byte), 2, 16, QLatin1Char('0'))
                            .toUpper();
        } else {
            line += address[i];
        }
    }
    return line;
}

std::optional<QString> thunderLink(const QString& address) {
    const std::optional<QString> payload =
        Base64Encode(QStringLiteral("AA") + address + QStringLiteral("ZZ"));
    if (!payload)
        return std::nullopt;
    return QStringLiteral("thunder://") + *payload;
}

QString safeFileStem(const QString& title, const QString& fallback) {
    // One pass over the title, so a hostile title of any length costs its length once: forbidden
    // characters become "_", control characters blanks; leading dots and blanks (a hidden file)
    // are skipped; the stem stops at its byte budget on a whole character; trailing dots and
    // blanks, which vanish on some file systems, are cut at the end.
    static const QString kForbidden = QStringLiteral("\\/:*?\"<>|");
    QString stem = titleLine(title);
    for (QChar& c : stem)
        if (kForbidden.contains(c))
            c = u'_';
    // Leading dots hide a file, trailing dots and blanks vanish on some file systems.
    const auto dotOrBlank = [&stem](qsizetype i) { return stem[i] == u'.' || stem[i].isSpace(); };
    qsizetype from = 0;
    qsizetype to = stem.size();
    while (from < to && dotOrBlank(from))
        ++from;
    while (to > from && dotOrBlank(to - 1))
        --to;
    stem = stem.sliced(from, to - from);
    if (stem.isEmpty())
        stem = fallback;
    if (isReservedDeviceName(stem))
        stem.prepend(u'_');
    // Cut in one pass to the bytes it takes in UTF-8, never inside a character.
    qsizetype bytes = 0;
    qsizetype end = 0;
    while (end < stem.size()) {
        const bool pair =
            stem[end].isHighSurrogate() && end + 1 < stem.size() && stem[end + 1].isLowSurrogate();
        const char16_t c = stem[end].unicode();
        const qsizetype size = pair ? 4 : c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        if (bytes + size > kMaxStemBytes)
            break;
        bytes += size;
        end += pair ? 2 : 1;
    }
    stem.truncate(end);
    return stem;
}

QString safeFileName(const QString& title, const QString& address, const QString& fallback) {
    return safeFileStem(title, fallback) + suffixOf(address);
}

ExportText exportText(ExportFormat format, const QList<ExportEntry>& entries) {
    ExportText out;
    QString text;
    if (format == ExportFormat::M3u)
        text += QStringLiteral("#EXTM3U\n");
    QSet<QString> listed;
    QSet<QString> usedNames;
    QHash<QString, int> nextNumber; // per file name, the counter to try first
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const ExportEntry& e = entries[i];
        if (listed.contains(e.address))
            continue;
        switch (format) {
        case ExportFormat::M3u:
            text += QStringLiteral("#EXTINF:-1,") + titleLine(e.title) + u'\n' +
                    addressLine(e.address) + u'\n';
            break;
        case ExportFormat::Aria2: {
            // Two episodes of one title must not download into one file.
            const QString base = safeFileName(e.title, e.address, QString::number(i + 1));
            QString name = base;
            if (usedNames.contains(name.toLower())) {
                const qsizetype dot = base.lastIndexOf(u'.');
                int& n = nextNumber[base.toLower()];
                for (n = std::max(n, 2); usedNames.contains(name.toLower()); ++n)
                    name = base.left(dot) + QStringLiteral(" (%1)").arg(n) + base.mid(dot);
            }
            usedNames.insert(name.toLower());
            text += addressLine(e.address) + QStringLiteral("\n  out=") + name + u'\n';
            break;
        }
        case ExportFormat::Thunder:
            if (const std::optional<QString> link = thunderLink(e.address)) {
                text += *link + u'\n';
            } else {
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
    out.bytes = text.toUtf8();
    return out;
}

std::optional<QString> exportFileProblem(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir())
        return QStringLiteral("it is a folder");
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
        file.cancelWriting();
        return why;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}
