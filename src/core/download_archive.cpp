#include "core/download_archive.h"

#include <QDir>
#include <QFileInfo>

#include "resolve/extraction.h"

namespace {
using namespace Qt::Literals::StringLiterals;

// A line longer than any id and code is no line of an archive; it is skipped, not kept.
constexpr qint64 kMaxLine = 4096;
} // namespace

QString DownloadArchive::key(const QString& videoId, int slot) {
    return videoId + u' ' + qualitySlots()[static_cast<std::size_t>(slot)].code.toLower();
}

std::optional<QString> DownloadArchive::open(const QString& path) {
    mFile.close();
    mKeys.clear();
    mFile.setFileName(path);
    const QString shown = QDir::toNativeSeparators(path);
    if (QFileInfo(path).isDir())
        return u"the archive %1 is a folder"_s.arg(shown);
    // Append keeps what earlier runs wrote; read from the start to learn it.
    if (!mFile.open(QIODevice::ReadWrite | QIODevice::Append))
        return u"cannot open the archive %1: %2"_s.arg(shown, mFile.errorString());
    mFile.seek(0);
    while (!mFile.atEnd()) {
        const QByteArray line = mFile.readLine(kMaxLine).trimmed();
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() == 2 && !fields[0].isEmpty())
            mKeys.insert(QString::fromUtf8(fields[0]) + u' ' +
                         QString::fromUtf8(fields[1]).toLower());
    }
    mFile.seek(mFile.size());
    return std::nullopt;
}

bool DownloadArchive::contains(const QString& videoId, int slot) const {
    return slot >= 0 && slot < 5 && mKeys.contains(key(videoId, slot));
}

std::optional<QString> DownloadArchive::record(const QString& videoId, int slot) {
    if (slot < 0 || slot >= 5 || videoId.isEmpty() || videoId.contains(u' ') ||
        videoId.contains(u'\n'))
        return u"no video id to record"_s;
    if (mKeys.contains(key(videoId, slot)))
        return std::nullopt;
    if (!mFile.isOpen())
        return u"the archive is not open"_s;
    // A file that another program left without its last line end still gets whole lines.
    QByteArray line =
        (videoId + u' ' + qualitySlots()[static_cast<std::size_t>(slot)].code).toUtf8() + '\n';
    if (mFile.size() > 0) {
        char last = '\n';
        if (mFile.seek(mFile.size() - 1) && mFile.getChar(&last) && last != '\n')
            line.prepend('\n');
    }
    if (mFile.write(line) != line.size() || !mFile.flush())
        return u"cannot write the archive %1: %2"_s.arg(QDir::toNativeSeparators(mFile.fileName()),
                                                        mFile.errorString());
    mKeys.insert(key(videoId, slot));
    return std::nullopt;
}
