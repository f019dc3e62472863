/*
 * Presents downloads as a list model, one Row per entry, and runs them. add and sendToAria2 append
 * rows. pump starts queued rows while fewer than mTransfers are running or retrying. Each Download
 * engine reports back through its progress, retrying and finished signals, which update the row's
 * entry. tick, every kTickMs while anything is active, works out transfer rates and retry
 * countdowns and pushes rows that have changed to the views. Every change of state calls keep,
 * which hands the latest list to a background job that writes it through the store. Finished
 * videos go into the archive, and reportEnd emits ended once a single row or a whole batch is
 * done.
 */
#include "core/download_queue.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include "core/aria2_rpc.h"
#include "core/download.h"
#include "core/logging.h"
#include "core/preloader.h"

namespace {
using namespace Qt::Literals::StringLiterals;
using State = DownloadEntry::State;

constexpr int kTickMs = 500;
// The rate is what came over this last stretch: it follows the line, and falls to nothing
// within it when nothing comes.
constexpr qint64 kRateWindowMs = 3000;
// How long an aria2 request may take before it counts as failed. It is passed to each Aria2Rpc.
constexpr int kAria2TimeoutMs = 30'000;

// Only these states take a transfer slot. running() counts them, so queued, paused and aria2 rows
// take no slot.
bool isActive(State s) {
    return s == State::Running || s == State::Retrying;
}

// reportEnd waits until every row of a batch is in one of these. A paused or queued row holds back
// the batch's report.
bool hasEnded(State s) {
    return s == State::Finished || s == State::Failed || s == State::Elsewhere ||
           s == State::Cancelled || s == State::Sent;
}

// The new entry keeps the defaults Queued, 0 bytes and total -1.
DownloadEntry entryOf(const DownloadQueue::Request& r, const QString& target) {
    DownloadEntry e;
    e.address = r.address;
    e.page = r.page;
    e.videoId = r.videoId;
    e.title = r.title;
    e.quality = r.quality;
    e.target = target;
    return e;
}

// Two spellings of one file compare equal, so "dl/../x.mp4" and "x.mp4" in the same working folder
// are one target.
QString canonical(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}
} // namespace

// The newest list not written yet; none once the worker took it.
struct DownloadQueue::Unwritten {
    QMutex mutex;
    // Shared by the UI thread and the writer job through a shared_ptr. The job holds its own
    // reference, so it stays valid even after the queue is gone.
    std::optional<QList<DownloadEntry>> entries;
};

// The clock times the rate samples. The archive lives beside the list file, in the same data
// folder.
DownloadQueue::DownloadQueue(QString storePath, QObject* parent)
    : QAbstractListModel(parent), mStore(std::move(storePath)),
      mUnwritten(std::make_shared<Unwritten>()) {
    mClock.start();
    mTick.setInterval(kTickMs);
    connect(&mTick, &QTimer::timeout, this, &DownloadQueue::tick);
    // An archive that cannot be opened only means a later series fetches everything again.
    const QDir folder = QFileInfo(mStore.path()).dir();
    folder.mkpath(u"."_s); // on a first start the data folder is not there yet
    mArchive.open(folder.filePath(u"archive.txt"_s));
    load();
}

// Takes each live engine's received count first, so the list written next shows how far each part
// got. The connections are then cut so that no engine signal reaches a row while rows are being
// destroyed.
DownloadQueue::~DownloadQueue() {
    for (const auto& row : mRows)
        if (row->download)
            row->entry.bytes = std::max(row->entry.bytes, row->download->received());
    keepNow();
    // The engines stop before the client they run on goes; their parts stay.
    for (const auto& row : mRows)
        if (row->download)
            disconnect(row->download.get(), nullptr, this, nullptr);
    mRows.clear();
}

// force comes from the row, where Overwrite sets it and a finished download clears it.
std::unique_ptr<Download> DownloadQueue::makeDownload(const Row& row) {
    DownloadOptions options;
    options.force = row.force;
    return std::make_unique<Download>(row.entry.address, row.entry.target, options);
}

// Called only from the constructor, before any view is attached, so rows are appended without
// begin/endInsertRows. The store has already turned unfinished rows into Paused ones.
void DownloadQueue::load() {
    const QList<DownloadEntry> kept = mStore.load();
    for (const DownloadEntry& e : kept) {
        auto row = std::make_unique<Row>();
        row->entry = e;
        // The part on disk is the truth of how far it got.
        if (e.state == State::Paused)
            row->entry.bytes = QFileInfo(e.target + u".part"_s).size();
        mRows.push_back(std::move(row));
    }
}

int DownloadQueue::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(mRows.size());
}

// ProgressRole is in thousandths: 250 bytes of 1000 gives 250. An unknown total (-1) gives 0.
QVariant DownloadQueue::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(mRows.size()))
        return {};
    const Row& row = *mRows[std::size_t(index.row())];
    const DownloadEntry& e = row.entry;
    const QFileInfo file(e.target);
    switch (role) {
    case Qt::DisplayRole:
    case FileNameRole:
        return file.fileName();
    case FolderRole:
        // An aria2 row with a relative target is saved in aria2's own folder, so the column shows
        // "aria2" in place of a path.
        return e.aria2 && !QFileInfo(e.target).isAbsolute()
                   ? u"aria2"_s
                   : QDir::toNativeSeparators(file.absolutePath());
    case ProgressRole:
        if (e.state == State::Finished || e.state == State::Sent)
            return 1000;
        if (e.state == State::Cancelled || e.total <= 0)
            return 0;
        return int(std::clamp<qint64>(e.bytes * 1000 / e.total, 0, 1000));
    case StatusRole:
        return statusLine(e, row.live);
    case StateRole:
        return int(e.state);
    case Qt::ToolTipRole: {
        // Failed, retrying and busy rows add the engine's text, or a description of the cause when
        // that text is empty.
        QString tip = data(index, FolderRole).toString();
        if (e.state == State::Failed || e.state == State::Retrying || e.state == State::Elsewhere)
            tip += u'\n' + (e.error.isEmpty() ? e.cause.describe() : e.error);
        return tip;
    }
    default:
        return {};
    }
}

// Raising the limit starts more rows at once. Lowering it stops nothing: pump only starts rows,
// and with no free slot it starts none.
void DownloadQueue::setTransfers(int n) {
    mTransfers = std::max(1, n);
    pump();
}

int DownloadQueue::running() const {
    return int(std::count_if(mRows.begin(), mRows.end(),
                             [](const auto& r) { return isActive(r->entry.state); }));
}

bool DownloadQueue::hasFinished() const {
    return std::any_of(mRows.begin(), mRows.end(),
                       [](const auto& r) { return r->entry.state == State::Finished; });
}

// aria2 rows are left out, as in resumeAll, because they cannot be resumed here.
bool DownloadQueue::hasPaused() const {
    return std::any_of(mRows.begin(), mRows.end(), [](const auto& r) {
        return r->entry.state == State::Paused && !r->entry.aria2;
    });
}

// A target already held by any row that is not an aria2 row, finished or cancelled included, is
// refused as InList. The row is written first and then started if a slot is free.
DownloadQueue::Added DownloadQueue::add(const Request& request) {
    const QString target = canonical(request.target);
    for (const auto& row : mRows)
        if (!row->entry.aria2 && canonical(row->entry.target) == target)
            return Added::InList;
    auto row = std::make_unique<Row>();
    row->entry = entryOf(request, target);
    row->batch = request.batch;
    beginInsertRows({}, int(mRows.size()), int(mRows.size()));
    mRows.push_back(std::move(row));
    endInsertRows();
    keep();
    pump();
    return Added::Queued;
}

// aria2 rows skip the duplicate check and pump, since they never take a transfer slot. The
// endpoint is kept for later resends, and the newest endpoint given is the one used.
void DownloadQueue::sendToAria2(const Request& request, const QString& endpoint,
                                const QString& dir) {
    auto row = std::make_unique<Row>();
    row->entry =
        entryOf(request, dir.isEmpty() ? request.target : QDir(dir).filePath(request.target));
    row->entry.aria2 = true;
    row->entry.state = State::Sending;
    row->batch = request.batch;
    mAria2Endpoint = endpoint;
    Row* r = row.get();
    beginInsertRows({}, int(mRows.size()), int(mRows.size()));
    mRows.push_back(std::move(row));
    endInsertRows();
    send(*r);
}

// Each row gets its own Aria2Rpc once and keeps it for resends. The Row owns it, so the connection
// that captures the raw row pointer ends when the row goes.
void DownloadQueue::send(Row& row) {
    // A row kept from an earlier run goes to the aria2 set now.
    if (!row.aria2) {
        row.aria2 = std::make_unique<Aria2Rpc>(mAria2Endpoint, kAria2TimeoutMs);
        Row* r = &row;
        connect(
            row.aria2.get(), &Aria2Rpc::finished, this,
            [this, r](const QString& gid, const QString& error) { aria2Finished(*r, gid, error); });
    }
    const QFileInfo target(row.entry.target);
    row.entry.state = State::Sending;
    row.entry.error.clear();
    changed(row, true);
    // An absolute target is asked for by folder and name. A relative one sends an empty folder, so
    // aria2 uses its own.
    row.aria2->addUri(row.entry.address, target.isAbsolute() ? target.path() : QString(),
                      target.fileName());
}

// A failure takes its cause from the Aria2Rpc, so the tooltip and the actions see the same kind of
// error as for a download made here.
void DownloadQueue::aria2Finished(Row& row, const QString& gid, const QString& error) {
    if (error.isEmpty()) {
        row.entry.state = State::Sent;
        row.entry.gid = gid;
    } else {
        row.entry.state = State::Failed;
        row.entry.cause = row.aria2->failure();
        row.entry.error = error;
    }
    changed(row, true);
    reportEnd(row);
}

// act() accepts only actions listed here, so this table decides what each state allows. An aria2
// row that is Sending allows nothing until aria2 answers. A failure because the file already
// exists offers Overwrite in place of Cancel.
QList<DownloadQueue::Action> DownloadQueue::actions(int row) const {
    const DownloadEntry& e = entry(row);
    if (e.aria2) {
        switch (e.state) {
        case State::Sending:
            return {};
        case State::Failed:
            return {Action::Retry, Action::Remove};
        default:
            return {Action::Remove};
        }
    }
    switch (e.state) {
    case State::Queued:
    case State::Running:
    case State::Retrying:
        return {Action::Pause, Action::Cancel, Action::OpenFolder, Action::Remove};
    case State::Paused:
        return {Action::Resume, Action::Cancel, Action::OpenFolder, Action::Remove};
    case State::Failed:
        if (e.cause.kind == FetchError::Kind::Exists)
            return {Action::Overwrite, Action::Retry, Action::OpenFolder, Action::Remove};
        return {Action::Retry, Action::Cancel, Action::OpenFolder, Action::Remove};
    case State::Finished:
        return {Action::Open, Action::OpenFolder, Action::Remove};
    case State::Elsewhere:
        return {Action::Retry, Action::OpenFolder, Action::Remove};
    case State::Cancelled:
        return {Action::Retry, Action::Remove};
    case State::Sending:
    case State::Sent:
        break;
    }
    return {Action::Remove};
}

// Gives the button label shown for each action.
QString DownloadQueue::caption(Action action) {
    switch (action) {
    case Action::Pause:
        return u"暂停"_s;
    case Action::Resume:
        return u"继续"_s;
    case Action::Cancel:
        return u"取消"_s;
    case Action::Retry:
        return u"重试"_s;
    case Action::Overwrite:
        return u"覆盖"_s;
    case Action::Open:
        return u"打开"_s;
    case Action::OpenFolder:
        return u"打开文件夹"_s;
    case Action::Remove:
        return u"从列表中移除"_s;
    }
    return {};
}

void DownloadQueue::act(int index, Action action) {
    // An index out of range, or an action that the row's state does not allow, is ignored.
    if (index < 0 || index >= int(mRows.size()) || !actions(index).contains(action))
        return;
    Row& row = *mRows[std::size_t(index)];
    switch (action) {
    case Action::Pause:
        stopRow(row, State::Paused);
        break;
    case Action::Resume:
    case Action::Retry:
    case Action::Overwrite:
        if (row.entry.aria2) {
            send(row);
            break;
        }
        // For a Paused or Failed row the engine is kept, so it goes on from its part. After Cancel
        // or Overwrite it is dropped, so begin makes a new one with the current force.
        if (action == Action::Overwrite)
            row.force = true;
        if (row.entry.state == State::Cancelled || action == Action::Overwrite)
            row.download.reset();
        row.entry.state = State::Queued;
        row.entry.existed = false;
        row.entry.error.clear();
        changed(row, true);
        pump();
        break;
    case Action::Cancel:
        // The part and its meta file are removed after the engine has stopped, so the engine does
        // not write them again. bytes is then reset and the row updated a second time.
        stopRow(row, State::Cancelled);
        // A cancelled download leaves nothing of itself behind.
        QFile::remove(row.entry.target + u".part"_s);
        QFile::remove(row.entry.target + u".part.meta"_s);
        row.entry.bytes = 0;
        row.download.reset();
        changed(row, true);
        break;
    case Action::Remove: {
        // The file stays; a part stays too, for a later download of the same file.
        if (row.download && row.download->isRunning())
            stopRow(row, State::Paused);
        beginRemoveRows({}, index, index);
        mRows.erase(mRows.begin() + index);
        endRemoveRows();
        keep();
        pump();
        break;
    }
    case Action::Open:
    case Action::OpenFolder:
        break;
    }
}

// Each row is shown as changed without a write, and the list is written once at the end.
void DownloadQueue::resumeAll() {
    for (const auto& row : mRows)
        if (row->entry.state == State::Paused && !row->entry.aria2) {
            row->entry.state = State::Queued;
            changed(*row, false);
        }
    keep();
    pump();
}

void DownloadQueue::clearFinished() {
    // Walks backwards so that removing a row does not shift the rows still to be checked.
    for (int i = int(mRows.size()) - 1; i >= 0; --i) {
        const State s = mRows[std::size_t(i)]->entry.state;
        if (s == State::Finished || s == State::Sent) {
            beginRemoveRows({}, i, i);
            mRows.erase(mRows.begin() + i);
            endRemoveRows();
        }
    }
    keep();
}

int DownloadQueue::rowOf(const Row* row) const {
    for (std::size_t i = 0; i < mRows.size(); ++i)
        if (mRows[i].get() == row)
            return int(i);
    return -1;
}

// Clears dirty, so tick does not report the row again. A row already removed from the list gets no
// dataChanged.
void DownloadQueue::changed(Row& row, bool keepList) {
    row.dirty = false;
    const int i = rowOf(&row);
    if (i >= 0)
        emit dataChanged(index(i), index(i));
    if (keepList)
        keep();
}

QList<DownloadEntry> DownloadQueue::keptEntries() const {
    QList<DownloadEntry> entries;
    entries.reserve(qsizetype(mRows.size()));
    for (const auto& row : mRows)
        entries.append(row->entry);
    return entries;
}

// Writes are coalesced. If a job is already queued and has not yet taken its list, only the newer
// list is stored, and that job writes it. For example, three calls in quick succession start one
// job, which writes the third list. Once the job has taken its list, the next call starts a new
// job. The store is copied into the job.
void DownloadQueue::keep() {
    QList<DownloadEntry> entries = keptEntries();
    {
        QMutexLocker lock(&mUnwritten->mutex);
        const bool queued = mUnwritten->entries.has_value();
        mUnwritten->entries = std::move(entries);
        if (queued)
            return; // the job on its way writes this newer list
    }
    // The atomic write waits for the disk (fdatasync): four downloads starting or ending together
    // kept the UI thread 40-60 ms from its events, the download list's stall figure.
    mKeepTicket = Preloader::run([unwritten = mUnwritten, store = mStore] {
        std::optional<QList<DownloadEntry>> entries;
        {
            QMutexLocker lock(&unwritten->mutex);
            entries = std::exchange(unwritten->entries, std::nullopt);
        }
        if (!entries)
            return;
        if (const std::optional<QString> error = store.save(*entries))
            qCWarning(lcFetch).noquote() << "the download list could not be kept:" << *error;
    });
}

// The pending list is cleared, so a queued job finds nothing to write. The job is waited for
// before the synchronous write. Without the wait, an older list still being written could replace
// this one on disk.
void DownloadQueue::keepNow() {
    {
        QMutexLocker lock(&mUnwritten->mutex);
        mUnwritten->entries.reset();
    }
    // A write under way would land after this one.
    if (mKeepTicket)
        Preloader::waitFor(mKeepTicket);
    if (const std::optional<QString> error = mStore.save(keptEntries()))
        qCWarning(lcFetch).noquote() << "the download list could not be kept:" << *error;
}

// Rows start in list order, so the earliest queued rows go first. The tick runs only while a row
// is running or retrying.
void DownloadQueue::pump() {
    int free = mTransfers - running();
    for (const auto& row : mRows) {
        if (free <= 0)
            break;
        if (row->entry.state == State::Queued) {
            begin(*row);
            --free;
        }
    }
    const bool any = running() > 0;
    if (any && !mTick.isActive())
        mTick.start();
    else if (!any)
        mTick.stop();
}

// An engine is made and connected only once per row. Pause and resume reuse it, so its signals are
// never connected twice. bytes takes the larger of the stored count and the part's size, and the
// rate samples restart from it.
void DownloadQueue::begin(Row& row) {
    QDir().mkpath(QFileInfo(row.entry.target).absolutePath()); // else the engine says why
    if (!row.download) {
        row.download = makeDownload(row);
        Row* r = &row;
        // Progress changes only the entry and marks it dirty. tick passes it on, which keeps model
        // updates to two a second. Bytes arriving while the row is retrying mean the line is back.
        connect(row.download.get(), &Download::progress, this, [r](qint64 received, qint64 total) {
            r->entry.bytes = received;
            r->entry.total = total;
            r->dirty = true;
            if (r->entry.state == State::Retrying)
                r->entry.state = State::Running;
        });
        connect(row.download.get(), &Download::finished, this,
                [this, r](const DownloadOutcome& o) { finished(*r, o); });
        connect(row.download.get(), &Download::retrying, this,
                [this, r](const FetchError& cause, int attempt, int attempts, int delay) {
                    // The row is looked up by pointer each time, so a row removed since gives -1,
                    // which retrying ignores.
                    retrying(rowOf(r), cause, attempt, attempts, delay);
                });
    }
    row.entry.state = State::Running;
    row.entry.bytes = std::max(row.entry.bytes, QFileInfo(row.entry.target + u".part"_s).size());
    row.live = {};
    row.samples = {{mClock.elapsed(), row.entry.bytes}};
    changed(row, true);
    row.download->start();
}

// retryAt drives tick's countdown. The first figure is rounded up, so a delay of 2500 ms shows 3
// s.
void DownloadQueue::retrying(int index, const FetchError& cause, int attempt, int attempts,
                             int delayMs) {
    if (index < 0 || index >= int(mRows.size()))
        return;
    Row& row = *mRows[std::size_t(index)];
    row.entry.state = State::Retrying;
    row.entry.cause = cause;
    row.live.attempt = attempt;
    row.live.attempts = attempts;
    row.retryAt = mClock.elapsed() + delayMs;
    row.live.retryInSeconds = int(std::ceil(delayMs / 1000.0));
    changed(row, true);
}

// State and live figures are set before the engine stops. The Stopped outcome that follows returns
// at once in finished, so the state chosen here stands.
void DownloadQueue::stopRow(Row& row, State state) {
    const bool wasRunning = row.download && row.download->isRunning();
    row.entry.state = state;
    row.live = {};
    if (wasRunning) {
        row.entry.bytes = row.download->received();
        row.download->stop(); // finished(Stopped) comes at once, and changes nothing more
    }
    changed(row, true);
    pump();
}

// Stopped is the end of a pause, cancel or removal, which the caller has already handled. A saved
// file, or one found there already, goes into the archive under its video and quality slot, and a
// failure to write the archive does not change the row. Busy means another Tamsel is writing the
// same file, so the row becomes Elsewhere. Failed rows take their size from the part left on disk.
void DownloadQueue::finished(Row& row, const DownloadOutcome& o) {
    using Status = DownloadOutcome::Status;
    switch (o.status) {
    case Status::Stopped:
        return;
    case Status::Saved:
    case Status::AlreadyThere:
        row.entry.state = State::Finished;
        row.entry.existed = o.status == Status::AlreadyThere;
        row.entry.bytes = o.bytes;
        row.entry.total = o.bytes;
        row.force = false;
        if (!row.entry.videoId.isEmpty() && mArchive.isOpen())
            mArchive.record(row.entry.videoId, row.entry.quality);
        break;
    case Status::Failed:
        row.entry.cause = o.cause;
        row.entry.error = o.error;
        row.entry.state =
            row.entry.cause.kind == FetchError::Kind::Busy ? State::Elsewhere : State::Failed;
        row.entry.bytes = QFileInfo(row.entry.target + u".part"_s).size();
        break;
    }
    row.live = {};
    changed(row, true);
    reportEnd(row);
    pump();
}

// A row with no batch reports its title with 1 saved or 1 failed. A batch reports once, when its
// last row ends. For example, a batch of three rows with two saved and one failed emits
// ended(batch, 2, 1). Rows already removed from the list are not counted.
void DownloadQueue::reportEnd(const Row& row) {
    if (row.batch.isEmpty()) {
        const bool saved = row.entry.state == State::Finished || row.entry.state == State::Sent;
        emit ended(row.entry.title, saved ? 1 : 0, saved ? 0 : 1);
        return;
    }
    int saved = 0;
    int failed = 0;
    for (const auto& r : mRows) {
        if (r->batch != row.batch)
            continue;
        if (!hasEnded(r->entry.state))
            return; // more of the series to come
        if (r->entry.state == State::Finished || r->entry.state == State::Sent)
            ++saved;
        else
            ++failed;
    }
    emit ended(row.batch, saved, failed);
}

// Samples are dropped while the second one is at least kRateWindowMs old, and at least two are
// always kept. So the first sample is the newest one that is 3000 ms old or older. At 3500 ms,
// with samples every 500 ms, the rate is measured from the 500 ms sample. A row that gets no bytes
// keeps the same count, so its rate falls to nothing within the window.
void DownloadQueue::tick() {
    const qint64 now = mClock.elapsed();
    for (const auto& r : mRows) {
        Row& row = *r;
        if (row.entry.state == State::Running) {
            row.samples.append({now, row.entry.bytes});
            while (row.samples.size() > 2 && now - row.samples[1].first >= kRateWindowMs)
                row.samples.removeFirst();
            const auto& [then, bytes] = row.samples.first();
            row.live.rate = now > then ? double(row.entry.bytes - bytes) * 1000 / (now - then) : 0;
            changed(row, false);
        } else if (row.entry.state == State::Retrying) {
            // Adding 999 rounds up, so 1200 ms left shows 2 s. A retry that is overdue shows 0.
            row.live.retryInSeconds = int(std::max<qint64>(0, (row.retryAt - now + 999) / 1000));
            changed(row, false);
        } else if (row.dirty) {
            changed(row, false);
        }
    }
}
