#pragma once
// Runs one window-free command on the core as a command-line program does: results on standard
// output, progress and failures on standard error, and an exit status (0 success, 1 resolution
// or download failed, 2 usage error, 128 + the signal's number when Ctrl+C or SIGTERM ended it).
#include <cstdio>
#include <memory>
#include <optional>

#include <QObject>
#include <QString>

#include "app/command_line.h"
#include "core/file_naming.h"
#include "core/site_config.h"

class DownloadArchive;
class DownloadCommand;
class PageResolver;
class Resolver;
class SeriesResolver;

class CommandLineTool final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CommandLineTool)
public:
    static constexpr int kSuccess = 0;
    static constexpr int kFailed = 1;
    static constexpr int kUsage = 2;
    static constexpr int kInterrupted = 128 + 2; // SIGINT, Ctrl+C: as shells report it
    static constexpr int kTerminated = 128 + 15; // SIGTERM

    CommandLineTool(const CommandLine& command, const SiteConfig& config, std::FILE* out,
                    std::FILE* err, QObject* parent = nullptr);
    ~CommandLineTool() override;

    // Begins the command; finished comes later, never from within this call.
    void start();
    // Ctrl+C or SIGTERM (signal): downloads stop and keep their parts; finished comes promptly
    // with 128 + signal.
    void interrupt(int signal);

signals:
    void finished(int status);

private:
    void pageResolved();
    void printResolution();
    void seriesProgress(int index);
    void seriesFinished();
    void download(const QList<struct DownloadJob>& jobs, int failedBefore);
    // Where the file of these fields goes (path), or why it may not go there (problem).
    struct Target {
        QString path;
        QString problem;
    };
    Target targetFor(const NameFields& fields);
    void fail(const QString& message, int status = kFailed);
    void print(std::FILE* stream, const QString& text) const;
    // One line, its controls and bidirectional formatting escaped.
    void printLine(std::FILE* stream, const QString& text) const;

    CommandLine mCommand;
    SiteConfig mConfig;
    std::FILE* mOut;
    std::FILE* mErr;
    bool mTerminal; // standard error shows a bar rather than lines
    std::unique_ptr<Resolver> mResolver;
    std::unique_ptr<PageResolver> mPage;
    std::unique_ptr<SeriesResolver> mSeries;
    std::unique_ptr<DownloadCommand> mDownload;
    std::unique_ptr<DownloadArchive> mArchive; // --archive
    UniqueNames mNames;                        // the files of this run, each name once
    QString mSeriesName;
};

// The program's entry for commands, decided before any application object exists: nothing when
// the arguments ask for the windows; otherwise the command runs under a QCoreApplication and
// its exit status comes back.
std::optional<int> runCommandLine(int& argc, char** argv, const SiteConfig& config,
                                  const QString& version);
