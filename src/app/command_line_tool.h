#pragma once
// Runs one window-free command on the core as a command-line program does: results on standard
// output, progress and failures on standard error, and an exit status (0 success, 1 resolution
// failed, 2 usage error).
#include <cstdio>
#include <memory>
#include <optional>

#include <QObject>
#include <QString>

#include "app/command_line.h"
#include "core/site_config.h"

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

    CommandLineTool(const CommandLine& command, const SiteConfig& config, std::FILE* out,
                    std::FILE* err, QObject* parent = nullptr);
    ~CommandLineTool() override;

    // Begins the command; finished comes later, never from within this call.
    void start();
    // Ctrl+C or SIGTERM: downloads keep their parts; finished comes promptly.
    void interrupt();

signals:
    void finished(int status);

private:
    void pageResolved();
    void printResolution();
    void seriesProgress(int index);
    void seriesFinished();
    void download(const QList<struct DownloadJob>& jobs, int failedBefore);
    QString targetFor(const QString& title, int slot, const QString& address) const;
    void fail(const QString& message);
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
};

// The program's entry for commands, decided before any application object exists: nothing when
// the arguments ask for the windows; otherwise the command runs under a QCoreApplication and
// its exit status comes back.
std::optional<int> runCommandLine(int& argc, char** argv, const SiteConfig& config,
                                  const QString& version);
