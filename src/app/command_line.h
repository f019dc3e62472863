#pragma once
// What the program's arguments ask for: the windows, or one of the window-free commands
// ("resolve", "series"), help, the version, or a usage error with its message. Decided before
// any application object exists, so a command never makes a GUI application.
#include <optional>

#include <QString>
#include <QStringList>

#include "core/fetch_limits.h"
#include "core/series_export.h"
#include "core/series_resolver.h"

struct CommandLine {
    enum class Kind { Window, Help, Version, Resolve, Series, Download, UsageError };
    static constexpr int kDefaultJobs = SeriesResolver::kDefaultConcurrency;
    // Episodes at once against one site: downloads share Qt's six connections to a host, and the
    // series export gains nothing past six.
    static constexpr int kMaxJobs = 6;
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
    QString outputFile;
    QString directory;
    bool force = false;
    QString aria2Rpc; // empty: Tamsel saves the files itself
};

// The slot of a quality given by its code (any case) or its caption (标清 …); nothing if unknown.
std::optional<int> qualitySlotOf(const QString& text);

// arguments as main() got them, the program's name first. pageHost marks a page address.
CommandLine parseCommandLine(const QStringList& arguments, const QString& pageHost);

// The text of --help; its example names pageHost.
QString commandLineHelp(const QString& pageHost);
