#pragma once
// What the program's arguments ask for: the windows, or one of the window-free commands
// ("resolve", "series"), help, the version, or a usage error with its message. Decided before
// any application object exists, so a command never makes a GUI application.
#include <optional>

#include <QString>
#include <QStringList>

#include "core/episode_ranges.h"
#include "core/fetch_limits.h"
#include "core/file_naming.h"
#include "core/series_export.h"
#include "core/series_resolver.h"

struct CommandLine {
    enum class Kind { Window, Help, Version, Resolve, Series, Download, UsageError };
    static constexpr int kDefaultJobs = SeriesResolver::kDefaultConcurrency;
    // Episodes at once against one site: more only queue behind one another on the site and
    // the line, and look like a flood to it.
    static constexpr int kMaxJobs = 16;
    static constexpr int kDefaultTimeoutMs = FetchLimits{}.timeoutMs;
    static constexpr int kDefaultDownloadJobs = 2;

    Kind kind = Kind::Window;
    QString address; // the page address as given (normalised later, as the window does); with
                     // the windows, the address they open with (empty: none)
    std::optional<int> quality; // slot 0..4 (标清 … 1080P); none: the best offered
    bool json = false;
    ExportFormat format = ExportFormat::List;
    QString file; // where the export goes; empty or "-": standard output
    int jobs = kDefaultJobs;
    int timeoutMs = kDefaultTimeoutMs; // the limit on each fetch
    QString message;                   // a usage error's text
    QString notice;                    // a note for standard error (an option taken otherwise)
    // Saving the video (download, series --download): a file or a folder (empty: the current
    // one), replacing a finished file, or a hand-off to aria2 instead.
    bool download = false;
    QString outputFile; // -o as given: a file name or a template of one
    NameTemplate names; // what the files are called: -o, else the default rule
    QString directory;
    bool force = false;
    QString aria2Rpc; // empty: Tamsel saves the files itself
    // series: which episodes (--episodes); all by default.
    EpisodeRanges episodes;
    // The saved episodes of earlier runs (--archive): skipped, and each new one added. Empty:
    // none.
    QString archive;
    // For the network layer, passed on as given: Tamsel's own downloads at most this many bytes
    // a second (--limit-rate); none: as fast as the line goes.
    std::optional<qint64> limitRate;
    // The proxy for every request (--proxy): none given: the environment's (http_proxy …); an
    // empty text: no proxy at all, whatever the environment says.
    std::optional<QString> proxy;
};

// The slot of a quality given by its code (any case) or its caption (标清 …); nothing if unknown.
std::optional<int> qualitySlotOf(const QString& text);

// A rate as curl writes it: bytes a second, or with K, M or G (1024-based, either case) and
// a fraction ("500K", "2M", "1.5M"); nothing for anything else or for 0.
std::optional<qint64> parseRate(const QString& text);
// Why a --proxy address cannot be used; nothing when it can. An empty one means no proxy.
std::optional<QString> proxyProblem(const QString& proxy);

// arguments as main() got them, the program's name first. pageHost marks a page address.
CommandLine parseCommandLine(const QStringList& arguments, const QString& pageHost);

// The text of --help; its example names pageHost.
QString commandLineHelp(const QString& pageHost);
