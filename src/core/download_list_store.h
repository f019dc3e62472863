#pragma once
// The download list as kept between runs: one small JSON file in Tamsel's data folder, written
// whole and atomically at each change of state, so a crash leaves the last good list. A file
// that does not read as a list is kept aside, never overwritten.
#include <optional>

#include <QList>
#include <QString>

#include "core/fetch_error.h"

// One download as the list shows and keeps it.
struct DownloadEntry {
    enum class State {
        Queued,    // waits for a free transfer
        Running,   // bytes are coming
        Retrying,  // the line dropped; tried again after a pause
        Paused,    // stopped by the user (or by quitting); the part stays
        Failed,    // ended without the file; 重试 continues the part
        Finished,  // the file is there (saved now, or found there already)
        Elsewhere, // another Tamsel writes the same file
        Cancelled, // stopped and its part removed
        Sending,   // handed to aria2, waiting for its answer
        Sent,      // aria2 took it
    };

    QString address; // the stream address
    QString page;    // the video page it came from, when known
    QString videoId; // its video, when known: the list's archive keeps it once saved
    QString title;
    int quality = 0; // quality slot 0..4
    QString target;  // the file (for aria2, where it is asked to go, or only its name)
    State state = State::Queued;
    qint64 bytes = 0;     // received so far, or the file's length once finished
    qint64 total = -1;    // -1 while unknown
    bool existed = false; // Finished: it stood there already
    bool aria2 = false;   // handed to aria2 rather than downloaded here
    QString gid;          // aria2's name for it
    FetchError cause;     // Failed: why
    QString error;        // Failed: the technical text

    // Whether the download may still go on: queued, running, retrying or paused.
    bool unfinished() const;
    bool operator==(const DownloadEntry& o) const;
};

class DownloadListStore {
public:
    // Tamsel's data folder ($XDG_DATA_HOME/Tamsel), the one AppDataLocation names for the
    // organisation and application names Tamsel's settings carry.
    static QString defaultPath();

    explicit DownloadListStore(QString path) : mPath(std::move(path)) {}

    // The kept list: unfinished downloads come back paused. A missing file is an empty list; a
    // file that is no list is moved aside to "<file>.bad" and reads as empty.
    QList<DownloadEntry> load() const;
    // Writes the list; the error text when it could not be written.
    std::optional<QString> save(const QList<DownloadEntry>& entries) const;

    const QString& path() const { return mPath; }

private:
    QString mPath;
};
