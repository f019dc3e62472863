#pragma once
// The episodes saved before, kept in a file so a later run fetches only what is new: one line
// "<video id> <quality code>" ("2001 1000") per saved file. Keyed by the video, not the file,
// so a file moved or renamed since still counts. Each line is appended and flushed as its file
// is saved, so a run cut off at any point has recorded exactly what it saved. The command
// line's --archive; the download window keeps its own the same way.
//
//   DownloadArchive archive;
//   if (const auto why = archive.open(path)) … // before anything is fetched
//   if (!archive.contains(id, slot)) … download …, then archive.record(id, slot);
#include <optional>

#include <QFile>
#include <QSet>
#include <QString>

class DownloadArchive final {
public:
    DownloadArchive() = default;
    Q_DISABLE_COPY_MOVE(DownloadArchive)

    // Reads the file (one that is not there yet is an empty archive) and keeps it open to
    // append to; nothing on success, otherwise why not, naming the file.
    std::optional<QString> open(const QString& path);
    bool isOpen() const { return mFile.isOpen(); }
    QString path() const { return mFile.fileName(); }

    // Whether the video was saved at the quality slot (0..4).
    bool contains(const QString& videoId, int slot) const;
    // Adds the video at the slot, written through at once; nothing on success, otherwise why
    // not. A video held already is not written twice.
    std::optional<QString> record(const QString& videoId, int slot);
    qsizetype size() const { return mKeys.size(); }

private:
    static QString key(const QString& videoId, int slot);

    QFile mFile;
    QSet<QString> mKeys;
};
