/*
 * Runs a list of download jobs either as local Download objects, at most mCommand.jobs (at least
 * one) at a time, or one after another as aria2 addUri calls, and emits finished once with a
 * status. start defers the work to the event loop. For local downloads, startNext fills free slots
 * and fileDone refills one as each file ends; for aria2, each reply chains the next call through
 * sendNext. Each success goes through report, which prints, records into the archive and writes
 * the JSON line; failures print a message and raise mFailed. On a terminal a timer redraws one
 * progress line from per-job byte counts, and finish prints the tally and runs only once.
 */
#include "app/download_command.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>

#include "app/command_line_tool.h"
#include "core/aria2_rpc.h"
#include "core/download_archive.h"
#include "core/file_naming.h"
#include "core/terminal_text.h"

namespace {
using namespace Qt::Literals::StringLiterals;

// Redraw period of the progress line in milliseconds, four redraws a second; the timer only runs
// for local downloads on a terminal.
constexpr int kDrawMs = 250;

// Below one MiB the size is shown in KiB with one decimal, e.g. 512000 bytes gives "500.0 KiB";
// from 1048576 bytes up it is shown in MiB, e.g. 3145728 gives "3.0 MiB".
QString size(qint64 bytes) {
    if (bytes < 1024 * 1024)
        return u"%1 KiB"_s.arg(bytes / 1024.0, 0, 'f', 1);
    return u"%1 MiB"_s.arg(bytes / (1024.0 * 1024.0), 0, 'f', 1);
}

// Hours appear only from 3600 seconds on: 3725 gives "1:02:05" and 125 gives "2:05", with the
// leading field unpadded in both forms.
QString duration(qint64 seconds) {
    return seconds >= 3600 ? u"%1:%2:%3"_s.arg(seconds / 3600)
                                 .arg(seconds / 60 % 60, 2, 10, QChar(u'0'))
                                 .arg(seconds % 60, 2, 10, QChar(u'0'))
                           : u"%1:%2"_s.arg(seconds / 60).arg(seconds % 60, 2, 10, QChar(u'0'));
}
} // namespace

DownloadCommand::DownloadCommand(const CommandLine& command, std::FILE* out, std::FILE* err,
                                 bool terminal, DownloadArchive* archive, QObject* parent)
    : QObject(parent), mCommand(command), mOut(out), mErr(err), mTerminal(terminal),
      mArchive(archive) {
    mDraw.setInterval(kDrawMs);
    connect(&mDraw, &QTimer::timeout, this, &DownloadCommand::drawProgress);
}

DownloadCommand::~DownloadCommand() {
    // The downloads go before the client they run on.
    mDownloads.clear();
    mAria2.reset();
}

void DownloadCommand::print(std::FILE* stream, const QString& text) const {
    // Each write is flushed so that progress and messages appear at once even on a buffered
    // stream.
    std::fputs(text.toUtf8().constData(), stream);
    std::fflush(stream);
}

void DownloadCommand::message(const QString& text) const {
    // Over the progress line, if one is drawn; what a page put into a title is shown, never
    // obeyed by the terminal.
    print(mErr, (mTerminal ? u"\r\033[K"_s : QString()) + escapedForTerminal(text) + u'\n');
}

// mFailed starts at failedBefore so that those earlier failures alone make the status kFailed;
// mFailedBefore is kept for the total in finish. mDownloads and mSeen get one slot per job,
// indexed like mJobs.
void DownloadCommand::start(const QList<DownloadJob>& jobs, int failedBefore) {
    mJobs = jobs;
    mFailed = failedBefore;
    mFailedBefore = failedBefore;
    mDownloads.resize(static_cast<std::size_t>(jobs.size()));
    mSeen.assign(static_cast<std::size_t>(jobs.size()), 0);
    mClock.start();
    // Queued so that finished can never be emitted from inside start, even when the list is empty
    // or every job is refused at once.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!mCommand.aria2Rpc.isEmpty()) {
                mAria2 = std::make_unique<Aria2Rpc>(mCommand.aria2Rpc, mCommand.timeoutMs);
                connect(mAria2.get(), &Aria2Rpc::finished, this,
                        [this](const QString& gid, const QString& error) {
                            // Calls go one at a time, so this reply belongs to the job that
                            // sendNext took last, at mNext - 1.
                            const DownloadJob& job = mJobs[mNext - 1];
                            if (error.isEmpty()) {
                                // A byte count of -1 keeps bytes out of the JSON line; the gid
                                // goes in instead.
                                report(u"sent to aria2: %1 (gid %2)"_s.arg(job.path, gid), job, -1,
                                       gid);
                            } else {
                                ++mFailed;
                                message(u"tamsel: %1: %2"_s.arg(job.title, error));
                            }
                            ++mDone;
                            sendNext();
                        });
                sendNext();
                return;
            }
            if (mTerminal)
                mDraw.start();
            // Each startNext call starts at most one download, so this opens up to mCommand.jobs
            // slots, and at least one.
            for (int i = 0; i < std::max(1, mCommand.jobs); ++i)
                startNext();
            // When nothing could start (an empty list or every job refused), no fileDone will
            // follow, so the run ends here.
            if (mRunning == 0)
                finish();
        },
        Qt::QueuedConnection);
}

void DownloadCommand::sendNext() {
    // The chain ends once the list is done or an interrupt came; finish ignores a repeated call.
    if (mNext >= mJobs.size() || mInterrupted) {
        finish();
        return;
    }
    const DownloadJob& job = mJobs[mNext++];
    const QFileInfo target(job.path);
    // Without -d (or -o) aria2 saves into its own folder; with it, there, as an absolute path.
    const bool placed = !mCommand.directory.isEmpty() || !mCommand.outputFile.isEmpty();
    mAria2->addUri(job.address, placed ? target.absolutePath() : QString(), target.fileName());
}

void DownloadCommand::startNext() {
    // Jobs refused before starting are counted as both done and failed and skipped; the loop
    // returns after starting one download.
    while (mNext < mJobs.size() && !mInterrupted) {
        const qsizetype index = mNext++;
        const DownloadJob& job = mJobs[index];
        const QString folder = QFileInfo(job.path).absolutePath();
        if (!QDir().mkpath(folder)) {
            ++mFailed;
            ++mDone;
            message(u"tamsel: %1: cannot make the folder %2"_s.arg(job.title, folder));
            continue;
        }
        // A link, a device or a folder where the file or its part would go is refused before
        // a byte is fetched, --force or not: writing would land elsewhere or destroy it.
        std::optional<QString> why = targetProblem(job.path);
        // The .part path is checked only when the target itself passes.
        if (!why)
            why = targetProblem(job.path + u".part"_s);
        if (why) {
            ++mFailed;
            ++mDone;
            message(u"tamsel: failed: %1: %2"_s.arg(job.title, *why));
            continue;
        }
        DownloadOptions options;
        options.stallMs = mCommand.timeoutMs;
        options.force = mCommand.force;
        auto& download = mDownloads[static_cast<std::size_t>(index)];
        download = std::make_unique<Download>(job.address, job.path, options);
        // mTransferred grows only by the bytes beyond the last report; a count that drops adds
        // nothing and just resets the mark.
        connect(download.get(), &Download::progress, this, [this, index](qint64 received, qint64) {
            qint64& seen = mSeen[static_cast<std::size_t>(index)];
            if (received > seen)
                mTransferred += received - seen;
            seen = received;
        });
        connect(download.get(), &Download::finished, this,
                [this, index](const DownloadOutcome& o) { fileDone(index, o); });
        // A part from an earlier run came over no line of this one.
        mSeen[static_cast<std::size_t>(index)] = QFileInfo(download->partPath()).size();
        ++mRunning;
        // mRunning is raised before start, keeping it in step with the decrement in fileDone.
        download->start();
        return;
    }
}

// A Stopped outcome counts as failed but prints nothing of its own.
void DownloadCommand::fileDone(qsizetype index, const DownloadOutcome& o) {
    --mRunning;
    ++mDone;
    const DownloadJob& job = mJobs[index];
    switch (o.status) {
    case DownloadOutcome::Status::Saved:
        report(u"saved: %1 (%2 bytes)"_s.arg(o.path).arg(o.bytes), job, o.bytes, {});
        break;
    case DownloadOutcome::Status::AlreadyThere:
        report(u"already there: %1 (%2 bytes)"_s.arg(o.path).arg(o.bytes), job, o.bytes, {});
        break;
    case DownloadOutcome::Status::Failed:
        ++mFailed;
        message(u"tamsel: failed: %1: %2"_s.arg(job.title, o.error));
        break;
    case DownloadOutcome::Status::Stopped:
        ++mFailed;
        break;
    }
    // After an interrupt no new download starts; the last one to end finishes the command.
    if (mInterrupted) {
        if (mRunning == 0)
            finish();
        return;
    }
    // startNext refills the freed slot; when it starts nothing and none is still running, the run
    // is over.
    startNext();
    if (mRunning == 0)
        finish();
}

void DownloadCommand::remember(const DownloadJob& job) {
    if (!mArchive)
        return;
    // A failed archive record turns a saved file into a failure for the exit status, though
    // mSucceeded was already counted in report.
    if (const std::optional<QString> why = mArchive->record(job.videoId, job.slot)) {
        ++mFailed;
        message(u"tamsel: %1: %2"_s.arg(job.title, *why));
    }
}

void DownloadCommand::report(const QString& line, const DownloadJob& job, qint64 bytes,
                             const QString& gid) {
    ++mSucceeded;
    message(line);
    remember(job);
    if (!mCommand.json)
        return;
    QJsonObject o{{u"path"_s, job.path}, {u"address"_s, job.address}, {u"title"_s, job.title}};
    // bytes is -1 for an aria2 hand-off, whose size is not known here.
    if (bytes >= 0)
        o.insert(u"bytes"_s, bytes);
    if (!gid.isEmpty())
        o.insert(u"gid"_s, gid);
    print(mOut, jsonLine(o) + u'\n');
}

void DownloadCommand::drawProgress() {
    qint64 received = 0;
    qint64 total = 0;
    bool known = true;
    // Jobs not yet started have no Download and add nothing; finished ones keep counting with
    // their final sizes.
    for (const auto& d : mDownloads) {
        if (!d)
            continue;
        received += d->received();
        if (d->total() < 0)
            known = false;
        // An unknown (negative) total or one below what arrived is replaced by the received count,
        // so the sum is never below received.
        total += std::max<qint64>(d->total(), d->received());
    }
    // Elapsed time is at least one millisecond, so the rate never divides by zero; the rate uses
    // mTransferred, which leaves out part bytes from an earlier run, while received includes them.
    const double seconds = std::max<qint64>(1, mClock.elapsed()) / 1000.0;
    const double rate = mTransferred / seconds;
    QString line = mJobs.size() == 1 ? QFileInfo(mJobs.front().path).fileName()
                                     : u"%1/%2 files"_s.arg(mDone).arg(mJobs.size());
    line += u"  %1"_s.arg(size(received));
    if (known && total > 0)
        line += u" / %1 (%2%)"_s.arg(size(total)).arg(received * 100 / total);
    line += u"  %1/s"_s.arg(size(static_cast<qint64>(rate)));
    // The time left is shown only once every job has started and all totals are known, since
    // before that the total leaves out files still waiting.
    if (known && rate > 0 && mNext >= mJobs.size())
        line += u"  %1 left"_s.arg(duration(static_cast<qint64>((total - received) / rate)));
    print(mErr, u"\r\033[K"_s + escapedForTerminal(line));
}

void DownloadCommand::interrupt(int status) {
    // A second signal, or one after finishing, is ignored.
    if (mInterrupted || mFinished)
        return;
    mInterrupted = true;
    mInterruptStatus = status;
    message(u"tamsel: interrupted; the .part files continue on the next run"_s);
    // With aria2 nothing runs locally, so the command finishes at once; a reply still under way
    // reaches sendNext, which calls finish again, and that call returns at once.
    if (mAria2) {
        finish();
        return;
    }
    // Each stopped download later reports through fileDone, which finishes when the last one ends.
    for (const auto& d : mDownloads)
        if (d && d->isRunning())
            d->stop();
    // When nothing was running, no fileDone will follow.
    if (mRunning == 0)
        finish();
}

void DownloadCommand::finish() {
    if (mFinished)
        return;
    mFinished = true;
    mDraw.stop();
    // The tally is printed when there is more than one file in all or any failure; for example, 3
    // jobs with 1 failed before gives "N of 4 files saved".
    if (mJobs.size() + mFailedBefore > 1 || mFailed > 0)
        print(mErr, u"%1 of %2 files %3\n"_s.arg(mSucceeded)
                        .arg(mJobs.size() + mFailedBefore)
                        .arg(mAria2 ? u"sent to aria2"_s : u"saved"_s));
    // The interrupt status takes precedence over any failure count.
    emit finished(mInterrupted   ? mInterruptStatus
                  : mFailed == 0 ? CommandLineTool::kSuccess
                                 : CommandLineTool::kFailed);
}
