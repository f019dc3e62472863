#pragma once
// The saving half of "tamsel download" and "tamsel series --download": a list of resolved
// addresses saved as files a few at a time, or handed to aria2, with progress on a terminal
// (one line per finished file otherwise), messages on standard error and, with --json, one
// object per file on standard output.
#include <cstdio>
#include <memory>
#include <vector>

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include "app/command_line.h"
#include "core/download.h"

class Aria2Rpc;
class DownloadArchive;

struct DownloadJob {
    QString title;
    QString address;
    QString path;    // the target file
    QString videoId; // what the archive records once the file is saved
    int slot = -1;
};

class DownloadCommand final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DownloadCommand)
public:
    // archive, when given, records each file saved (or taken by aria2); it must outlive this.
    DownloadCommand(const CommandLine& command, std::FILE* out, std::FILE* err, bool terminal,
                    DownloadArchive* archive = nullptr, QObject* parent = nullptr);
    ~DownloadCommand() override;

    // failedBefore: files that failed before they came here (episodes that did not resolve);
    // they make the status 1. finished comes later, never from within this call.
    void start(const QList<DownloadJob>& jobs, int failedBefore);
    // Ctrl+C, SIGTERM: every download stops and keeps its part for the next run; finished then
    // comes with status.
    void interrupt(int status);

signals:
    void finished(int status);

private:
    void startNext();
    void fileDone(qsizetype index, const DownloadOutcome& outcome);
    void sendNext();
    void drawProgress();
    void report(const QString& line, const DownloadJob& job, qint64 bytes, const QString& gid);
    void remember(const DownloadJob& job);
    void finish();
    void print(std::FILE* stream, const QString& text) const;
    // One line on standard error, escaped.
    void message(const QString& text) const;

    CommandLine mCommand;
    std::FILE* mOut;
    std::FILE* mErr;
    bool mTerminal;
    DownloadArchive* mArchive;
    QList<DownloadJob> mJobs;
    std::vector<std::unique_ptr<Download>> mDownloads; // by job, made when it starts
    std::unique_ptr<Aria2Rpc> mAria2;
    qsizetype mNext = 0;
    int mRunning = 0;
    int mDone = 0;
    int mFailed = 0;
    int mFailedBefore = 0;
    int mSucceeded = 0;
    bool mInterrupted = false;
    int mInterruptStatus = 0;
    bool mFinished = false;
    QTimer mDraw;
    QElapsedTimer mClock;
    std::vector<qint64> mSeen; // by job: what its part held at its last report
    qint64 mTransferred = 0;   // bytes that came over the line in this run
};
