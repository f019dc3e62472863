#pragma once
// The download list behind the download window: every download Tamsel was asked for, in the
// order asked, as a list model a view shows. At most transfers() run at once; the others wait,
// 排队中, and start in order as places come free. A series joins the same queue as a batch and
// is reported once when its last episode ends. The list is kept (DownloadListStore) at every
// change of state (written on the preloader's worker, the newest list only; the destructor
// writes the last one itself) and read back the first time the queue is used: what was
// unfinished comes back paused.
//
//   DownloadQueue queue(DownloadListStore::defaultPath());
//   queue.add({title, quality, address, page, u"/videos/a.mp4"_s});
//   connect(&queue, &DownloadQueue::ended, …);   // a download or a whole series ended
//
// Rows are changed only by the queue; a view asks for actions(row) and calls act(row, action).
#include <memory>
#include <vector>

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QTimer>

#include "core/download_archive.h"
#include "core/download_list_store.h"
#include "core/download_text.h"

class Aria2Rpc;
class Download;
struct DownloadOutcome;

class DownloadQueue final : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DownloadQueue)
public:
    enum Role {
        FileNameRole = Qt::UserRole + 1, // the file's name (also Qt::DisplayRole)
        FolderRole,                      // its folder
        ProgressRole,                    // 0..1000 of the file
        StatusRole,                      // the status line
        StateRole,                       // DownloadEntry::State as int
    };
    enum class Action { Pause, Resume, Cancel, Retry, Overwrite, Open, OpenFolder, Remove };
    struct Request {
        QString title;
        int quality = 0;
        QString address;
        QString page;
        QString target; // the file; for aria2, only its name, or the folder and name to ask for
        QString batch;  // the series it belongs to, when it came with one
        QString videoId = {}; // its video, for the list's archive
    };
    enum class Added { Queued, InList };

    // Reads the list kept at storePath: make the queue when the list is first needed.
    explicit DownloadQueue(QString storePath, QObject* parent = nullptr);
    // Whether the list has saved the video at the quality slot, now or at any earlier time,
    // wherever the file went since.
    bool saved(const QString& videoId, int quality) const {
        return mArchive.contains(videoId, quality);
    }
    ~DownloadQueue() override; // keeps the list; what runs stops, its part stays

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    int transfers() const { return mTransfers; }
    void setTransfers(int n);

    // Queues a download, or refuses a file the list holds already.
    Added add(const Request& request);
    // Hands the address to aria2 at endpoint; dir empty: aria2's own folder. A retry of a row
    // kept from an earlier run goes to the endpoint set last.
    void sendToAria2(const Request& request, const QString& endpoint, const QString& dir);
    void setAria2Endpoint(const QString& endpoint) { mAria2Endpoint = endpoint; }

    // What the user can do with a row in its state, in menu order.
    QList<Action> actions(int row) const;
    // Does it, if it fits the row's state; Open and OpenFolder are the view's to hand over.
    void act(int row, Action action);
    void resumeAll();
    void clearFinished();
    bool hasFinished() const;
    bool hasPaused() const;

    const DownloadEntry& entry(int row) const { return mRows[std::size_t(row)]->entry; }
    const DownloadLive& live(int row) const { return mRows[std::size_t(row)]->live; }
    int running() const;
    // The engine of a row, while it has one.
    const Download* download(int row) const { return mRows[std::size_t(row)]->download.get(); }

    // Shown in the status line: a Retrying row's cause, the try that comes and when.
    void retrying(int row, const FetchError& cause, int attempt, int attempts, int delayMs);

    // The user's words for an action.
    static QString caption(Action action);

signals:
    // A download that is no part of a series ended (saved or failed), or the last of a series
    // did: title is the download's or the series', saved and failed count the files.
    void ended(const QString& title, int saved, int failed);

private:
    struct Row {
        DownloadEntry entry;
        DownloadLive live;
        QString batch;
        std::unique_ptr<Download> download;
        std::unique_ptr<Aria2Rpc> aria2;
        QList<std::pair<qint64, qint64>> samples; // (ms, bytes) over the last few seconds
        qint64 retryAt = 0;                       // ms on mClock
        bool force = false;                       // replace what stands at the target
        bool dirty = false;
    };
    void load();
    void send(Row& row);
    int rowOf(const Row* row) const;
    void changed(Row& row, bool keep);
    QList<DownloadEntry> keptEntries() const;
    void keep();
    void keepNow();
    void pump();
    void begin(Row& row);
    void stopRow(Row& row, DownloadEntry::State state);
    void finished(Row& row, const DownloadOutcome& outcome);
    void aria2Finished(Row& row, const QString& gid, const QString& error);
    void reportEnd(const Row& row);
    void tick();
    std::unique_ptr<Download> makeDownload(const Row& row);

    struct Unwritten;

    DownloadListStore mStore;
    DownloadArchive mArchive;              // the videos saved through the list, beside its file
    std::shared_ptr<Unwritten> mUnwritten; // shared with the worker's job that writes it
    quint64 mKeepTicket = 0;               // the preloader's ticket of the latest such job
    std::vector<std::unique_ptr<Row>> mRows;
    int mTransfers = 2;
    QString mAria2Endpoint; // where a row kept from an earlier run is handed again
    QElapsedTimer mClock;
    QTimer mTick; // rates, countdowns and repaints while anything runs
};
