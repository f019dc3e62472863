#include "core/series_export.h"

#include <algorithm>

#include <QSaveFile>
#include <QSet>
#include <QUrl>

#include "codec/base64.h"

namespace {

// An address as one safe line: what no URL may hold raw is escaped.
QString addressLine(const QString& address) {
    QString line;
    line.reserve(address.size());
    for (qsizetype i = 0; i < address.size(); ++i) {
        const char16_t c = address[i].unicode();
        if (c <= 0x20 || c == 0x7f || (i == 0 && c == u'#'))
            line +=
                QStringLiteral("%%1").arg(static_cast<int>(c), 2, 16, QLatin1Char('0')).toUpper();
        else
            line += address[i];
    }
    return line;
}

// A title on one line: control characters become blanks.
QString titleLine(const QString& title) {
    QString line = title;
    for (QChar& c : line)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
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
    return plain ? u'.' + suffix.toLower() : QStringLiteral(".mp4");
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
    QString stem;
    stem.reserve(std::min<qsizetype>(title.size(), kMaxStemBytes));
    qsizetype bytes = 0;
    qsizetype keep = 0; // the stem's length without trailing dots and blanks
    for (qsizetype i = 0; i < title.size(); ++i) {
        QChar c = title[i];
        QChar low;
        if (c.isHighSurrogate() && i + 1 < title.size() && title[i + 1].isLowSurrogate())
            low = title[++i];
        else if (c.isSurrogate())
            c = QChar::ReplacementCharacter;
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u' ';
        else if (kForbidden.contains(c))
            c = u'_';
        const bool fades = low.isNull() && (c == u'.' || c.isSpace());
        if (stem.isEmpty() && fades)
            continue;
        const qsizetype size = !low.isNull()         ? 4
                               : c.unicode() < 0x80  ? 1
                               : c.unicode() < 0x800 ? 2
                                                     : 3;
        if (bytes + size > kMaxStemBytes)
            break;
        bytes += size;
        stem += c;
        if (!low.isNull())
            stem += low;
        if (!fades)
            keep = stem.size();
    }
    stem.truncate(keep);
    if (stem.isEmpty())
        stem = fallback;
    if (isReservedDeviceName(stem))
        stem.prepend(u'_');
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
    QSet<QString> usedNames;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const ExportEntry& e = entries[i];
        switch (format) {
        case ExportFormat::M3u:
            text += QStringLiteral("#EXTINF:-1,") + titleLine(e.title) + u'\n' +
                    addressLine(e.address) + u'\n';
            break;
        case ExportFormat::Aria2: {
            // Two episodes of one title must not download into one file.
            const QString base = safeFileName(e.title, e.address, QString::number(i + 1));
            QString name = base;
            const qsizetype dot = base.lastIndexOf(u'.');
            for (int n = 2; usedNames.contains(name.toLower()); ++n)
                name = base.left(dot) + QStringLiteral(" (%1)").arg(n) + base.mid(dot);
            usedNames.insert(name.toLower());
            text += addressLine(e.address) + QStringLiteral("\n  out=") + name + u'\n';
            break;
        }
        case ExportFormat::Thunder:
            if (const std::optional<QString> link = thunderLink(e.address))
                text += *link + u'\n';
            else
                out.unlisted.append(i);
            break;
        case ExportFormat::List:
            text += addressLine(e.address) + u'\n';
            break;
        }
    }
    out.bytes = text.toUtf8();
    return out;
}

std::optional<QString> writeExportFile(const QString& path, const QByteArray& bytes) {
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
