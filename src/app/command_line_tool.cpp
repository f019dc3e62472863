/*
 * Runs the resolve, series and download commands without windows. runCommandLine answers help,
 * version and usage errors itself; otherwise it builds a QCoreApplication and a CommandLineTool
 * whose start runs on the first turn of the event loop. start opens the archive and sets the
 * shared HTTP client's proxy and rate, then a PageResolver fetches the page. pageResolved prints
 * or downloads one resolution, or numbers, picks and filters the episode list and hands it to a
 * SeriesResolver, whose end either writes the export or feeds a DownloadCommand. The run ends when
 * finished(status) is emitted, which the application turns into its exit status; signals reach
 * interrupt through a socket pair.
 */
#include "app/command_line_tool.h"

#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QDir>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QTimer>

#include "app/download_command.h"
#include "core/download_archive.h"
#include "core/http_client.h"
#include "core/file_naming.h"
#include "core/page_resolver.h"
#include "core/resolver.h"
#include "core/series_export.h"
#include "core/series_resolver.h"
#include "core/terminal_text.h"
#include "resolve/extraction.h"
#include "resolve/page_scrape.h"

namespace {
using namespace Qt::Literals::StringLiterals;

// Characters in the terminal progress bar: with 7 of 20 episodes done, 7 * 30 / 20 = 10 '#' and 20
// spaces.
constexpr int kBarWidth = 30;

// The JSON of a resolution: only addresses that may be handed on, on one line.
QString resolutionJson(const RunResult& r) {
    // At most five quality slots are listed, fewer when r.filled is smaller; a slot whose text is
    // not a web address is left out.
    QJsonArray qualities;
    for (int i = 0; i < std::min(r.filled, 5); ++i)
        if (isWebAddress(r.slotTexts[i]))
            qualities.append(QJsonObject{{u"quality"_s, qualitySlots()[i].code},
                                         {u"name"_s, qualitySlots()[i].caption},
                                         {u"address"_s, addressLine(r.slotTexts[i])}});
    QJsonArray episodes;
    const EpisodeLists& lists = r.episodes;
    // Runs over the longer of the two lists so no record is dropped: 3 titles and 2 URLs give
    // three entries, the last with a title but no page.
    const qsizetype n = std::max(lists.urls.size(), lists.titles.size());
    for (qsizetype i = 0; i < n; ++i) {
        QJsonObject episode;
        // The two lists are linked by index only; a record one of them lacks leaves a gap.
        if (i < lists.titles.size())
            episode.insert(u"title"_s, lists.titles[i]);
        if (i < lists.urls.size())
            episode.insert(u"page"_s, lists.urls[i]);
        episodes.append(episode);
    }
    // A missing title or video id becomes an empty string rather than an absent key, so each line
    // carries the same fields.
    return jsonLine(QJsonObject{{u"page"_s, r.page()},
                                {u"title"_s, r.title.value_or(QString())},
                                {u"videoId"_s, r.videoId.value_or(QString())},
                                {u"qualities"_s, qualities},
                                {u"episodes"_s, episodes}});
}

bool isStandardOutput(const QString& file) {
    return file.isEmpty() || file == u"-"_s;
}

} // namespace

// mTerminal is fixed here: progress is a bar redrawn in place only when standard error is a
// terminal, otherwise one line per episode.
CommandLineTool::CommandLineTool(const CommandLine& command, const SiteConfig& config,
                                 std::FILE* out, std::FILE* err, QObject* parent)
    : QObject(parent), mCommand(command), mConfig(config), mOut(out), mErr(err),
      mTerminal(::isatty(::fileno(err)) == 1) {}

CommandLineTool::~CommandLineTool() = default;

void CommandLineTool::interrupt(int signal) {
    // 128 plus the signal number: SIGINT (2) gives 130, which is kInterrupted.
    const int status = 128 + signal;
    // A running download is handed the status and emits finished through the connection made in
    // download, so nothing more happens here.
    if (mDownload) {
        mDownload->interrupt(status);
        return;
    }
    // Nothing is saved yet: what is being resolved goes, and none of it reports any more.
    if (mPage)
        mPage->disconnect(this);
    if (mSeries) {
        // Disconnected before cancel so nothing signalled during cancellation reaches
        // seriesProgress or seriesFinished.
        mSeries->disconnect(this);
        mSeries->cancel();
    }
    // On a terminal the leading newline keeps the message off the progress bar's line.
    print(mErr, (mTerminal ? u"\n"_s : QString()) + u"tamsel: interrupted\n"_s);
    emit finished(status);
}

// The path is the directory (or "." when none), then the template's folder part, then the expanded
// name; mNames.take keeps each name once in this run. A path that leaves the folder comes back
// with problem set, and callers treat that as a failure.
CommandLineTool::Target CommandLineTool::targetFor(const NameFields& fields) {
    const QString chosen = mCommand.directory.isEmpty() ? u"."_s : mCommand.directory;
    const QString folder = mCommand.names.folder().isEmpty()
                               ? chosen
                               : QDir::cleanPath(QDir(chosen).filePath(mCommand.names.folder()));
    const QString path =
        QDir::cleanPath(QDir(folder).filePath(mNames.take(mCommand.names.expand(fields))));
    if (const std::optional<QString> why = outsideFolderProblem(folder, path))
        return {path, *why};
    return {path, {}};
}

void CommandLineTool::download(const QList<DownloadJob>& jobs, int failedBefore) {
    mDownload = std::make_unique<DownloadCommand>(mCommand, mOut, mErr, mTerminal, mArchive.get());
    // The download's finished is forwarded as this tool's finished, so its status becomes the exit
    // status.
    connect(mDownload.get(), &DownloadCommand::finished, this, &CommandLineTool::finished);
    mDownload->start(jobs, failedBefore);
}

void CommandLineTool::print(std::FILE* stream, const QString& text) const {
    // Flushed on every call so progress and messages appear at once even when the stream is piped
    // and buffered.
    std::fputs(text.toUtf8().constData(), stream);
    std::fflush(stream);
}

void CommandLineTool::printLine(std::FILE* stream, const QString& text) const {
    // Whatever a page put into a title or an address is shown, never obeyed by the terminal.
    print(stream, escapedForTerminal(text) + u'\n');
}

void CommandLineTool::fail(const QString& message, int status) {
    printLine(mErr, u"tamsel: "_s + message);
    emit finished(status);
}

void CommandLineTool::start() {
    // Where the file goes is checked before anything is fetched for it.
    if (mCommand.kind == CommandLine::Kind::Series && !isStandardOutput(mCommand.file)) {
        if (const std::optional<QString> why = exportFileProblem(mCommand.file)) {
            // A zero-delay timer reports the failure, so finished is never emitted inside start
            // and the caller's connection is already in place.
            QTimer::singleShot(0, this, [this, why = *why] {
                fail(u"cannot write %1: %2"_s.arg(mCommand.file, why));
            });
            return;
        }
    }
    if (!mCommand.archive.isEmpty()) {
        mArchive = std::make_unique<DownloadArchive>();
        if (const std::optional<QString> why = mArchive->open(mCommand.archive)) {
            QTimer::singleShot(0, this, [this, why = *why] { fail(why); });
            return;
        }
    }
    // Pages, play queries, downloads and aria2 take one route, under one cap.
    HttpClient::setProxy(mCommand.proxy);
    HttpClient::shared().setRateLimit(mCommand.limitRate.value_or(0));
    mResolver = std::make_unique<Resolver>(mConfig);
    mPage = std::make_unique<PageResolver>(*mResolver);
    mPage->setTimeoutMs(mCommand.timeoutMs);
    connect(mPage.get(), &PageResolver::finished, this, &CommandLineTool::pageResolved);
    mPage->start(mCommand.address);
}

void CommandLineTool::pageResolved() {
    const RunResult& r = mPage->result();
    // Resolve and download need only the one page; series goes on to its episode list.
    if (mCommand.kind != CommandLine::Kind::Series) {
        printResolution();
        return;
    }
    // Only the URL list decides; titles without URLs still fail, naming the fetch error when there
    // was one.
    if (r.episodes.urls.isEmpty()) {
        fail(r.page() + u": "_s +
             (r.pageError ? u"page fetch failed: "_s + r.causeOf(*r.pageError)
                          : u"the page has no episode list"_s));
        return;
    }
    QList<SeriesEpisode> listed;
    for (qsizetype i = 0; i < r.episodes.urls.size(); ++i)
        listed.append({r.episodes.titles.value(i), r.episodes.urls[i]});
    // Numbered as the list shows them, each page once: what --episodes and {episode} count.
    QList<SeriesEpisode> distinct = distinctEpisodes(listed);
    // Numbers start at 1 and follow the deduplicated list, so they match what --episodes counts.
    for (qsizetype i = 0; i < distinct.size(); ++i)
        distinct[i].number = static_cast<int>(i) + 1;
    // select gets the episode count and returns either indices into distinct or why the ranges do
    // not fit, which ends the run as a usage error.
    const auto picked = mCommand.episodes.select(static_cast<int>(distinct.size()));
    if (const QString* why = std::get_if<QString>(&picked)) {
        fail(u"--episodes "_s + *why, kUsage);
        return;
    }
    QList<SeriesEpisode> episodes;
    int skipped = 0;
    for (const int i : std::get<QList<int>>(picked)) {
        // Known by the video id in the page address, so what was saved is not even fetched.
        if (mArchive &&
            mArchive->contains(videoId(distinct[i].page).value_or(QString()), *mCommand.quality)) {
            ++skipped;
            continue;
        }
        episodes.append(distinct[i]);
    }
    if (skipped > 0)
        printLine(mErr, u"%1 of %2 episodes skipped: already in the archive %3"_s.arg(skipped)
                            .arg(skipped + episodes.size())
                            .arg(mCommand.archive));
    // Every picked episode already archived is a success, not a failure.
    if (episodes.isEmpty()) {
        printLine(mErr, u"nothing new to do"_s);
        emit finished(kSuccess);
        return;
    }
    // The page title names the series; without one, the first kept episode's title does.
    mSeriesName = seriesName(r.title.value_or(episodes.front().title));
    mSeries = std::make_unique<SeriesResolver>(*mResolver);
    // Concurrency and timeout are set before start so they apply to the first episodes.
    mSeries->setConcurrency(mCommand.jobs);
    mSeries->setTimeoutMs(mCommand.timeoutMs);
    connect(mSeries.get(), &SeriesResolver::episodeDone, this, &CommandLineTool::seriesProgress);
    connect(mSeries.get(), &SeriesResolver::finished, this, &CommandLineTool::seriesFinished);
    mSeries->start(episodes, mCommand.quality);
}

void CommandLineTool::printResolution() {
    // A copy, since take changes it; afterwards r.taken is the chosen address and r.quality its
    // slot, which everything below relies on.
    RunResult r = mPage->result();
    r.take(mCommand.quality);
    if (!r.succeeded()) {
        fail(r.page() + u": "_s + r.describeFailure());
        return;
    }
    if (mCommand.kind == CommandLine::Kind::Download) {
        const QString title = r.title.value_or(QString());
        const QString id = r.videoId.value_or(QString());
        // The archive is keyed by video id and quality slot; a match ends the run with success and
        // nothing fetched.
        if (mArchive && mArchive->contains(id, *r.quality)) {
            printLine(mErr, u"skipped: %1 (%2 %3) is already in the archive %4"_s.arg(
                                title, id, qualitySlots()[*r.quality].code, mCommand.archive));
            emit finished(kSuccess);
            return;
        }
        const Target target = targetFor({title, {}, 0, *r.quality, id, r.taken});
        if (!target.problem.isEmpty()) {
            fail(target.problem);
            return;
        }
        // One job and no earlier failures.
        download({{title, r.taken, target.path, id, *r.quality}}, 0);
        return;
    }
    // resolve prints either the JSON line or just the chosen address.
    print(mOut, (mCommand.json ? resolutionJson(r) : addressLine(r.taken)) + u'\n');
    emit finished(kSuccess);
}

void CommandLineTool::seriesProgress(int index) {
    const int done = mSeries->done();
    const int total = mSeries->total();
    if (mTerminal) {
        // When total is 0 the bar shows full instead of dividing by zero.
        const int filled = total > 0 ? done * kBarWidth / total : kBarWidth;
        print(mErr,
              u"\r[%1%2] %3/%4"_s.arg(QString(filled, u'#'), QString(kBarWidth - filled, u' '))
                  .arg(done)
                  .arg(total));
        return;
    }
    // Plain lines for a log: which episode just came, and how.
    const EpisodeOutcome& o = mSeries->outcomes()[index];
    printLine(mErr, u"[%1/%2] %3 %4"_s.arg(done).arg(total).arg(
                        o.succeeded() ? u"ok"_s : u"failed"_s, o.title));
}

void CommandLineTool::seriesFinished() {
    if (mTerminal)
        print(mErr, u"\n"_s);
    QList<EpisodeOutcome> outcomes = mSeries->outcomes();
    // Failed resolutions and names that would leave the folder are counted and reported here; the
    // rest are downloaded, and the count goes along with them.
    if (mCommand.download) {
        QList<DownloadJob> jobs;
        int failed = 0;
        for (const EpisodeOutcome& o : std::as_const(outcomes)) {
            if (!o.succeeded()) {
                ++failed;
                printLine(mErr, u"failed: %1 (%2): %3"_s.arg(o.title, o.page,
                                                             o.result.describeFailure()));
                continue;
            }
            const NameFields fields = nameFieldsOf(o, mSeriesName);
            const Target target = targetFor(fields);
            if (!target.problem.isEmpty()) {
                ++failed;
                printLine(mErr, u"failed: %1: %2"_s.arg(o.title, target.problem));
                continue;
            }
            jobs.append({o.title, o.address(), target.path, fields.id, fields.slot});
        }
        download(jobs, failed);
        return;
    }
    const OutcomeExport text =
        exportOutcomes(mCommand.format, outcomes, mCommand.names, mSeriesName);
    bool allPassed = true;
    // Every failed episode is reported even when the export then fails or writes nothing.
    for (const EpisodeOutcome& o : std::as_const(outcomes)) {
        if (!o.succeeded()) {
            allPassed = false;
            printLine(mErr,
                      u"failed: %1 (%2): %3"_s.arg(o.title, o.page, o.result.describeFailure()));
        }
    }
    if (text.written == 0) {
        fail(u"no episode resolved; nothing written"_s);
        return;
    }
    const bool toStandardOutput = isStandardOutput(mCommand.file);
    if (toStandardOutput) {
        // Written as raw bytes, not through print, so nothing is re-encoded or escaped.
        std::fwrite(text.bytes.constData(), 1, static_cast<std::size_t>(text.bytes.size()), mOut);
        std::fflush(mOut);
    } else if (const std::optional<QString> error = writeExportFile(mCommand.file, text.bytes)) {
        fail(u"cannot write %1: %2"_s.arg(mCommand.file, *error));
        return;
    }
    // The summary goes to standard error, e.g. "7 of 8 episodes written to list.txt".
    printLine(mErr, u"%1 of %2 episodes written%3"_s.arg(text.written)
                        .arg(outcomes.size())
                        .arg(toStandardOutput ? QString() : u" to "_s + mCommand.file));
    // One failed episode makes the status 1 even though the rest were written.
    emit finished(allPassed ? kSuccess : kFailed);
}

std::optional<int> runCommandLine(int& argc, char** argv, const SiteConfig& config,
                                  const QString& version) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine command = parseCommandLine(arguments, config.pageHost);
    switch (command.kind) {
    case CommandLine::Kind::Window:
        // Nothing comes back, so the caller opens the windows.
        return std::nullopt;
    case CommandLine::Kind::Help:
        std::fputs(commandLineHelp(config.pageHost).toUtf8().constData(), stdout);
        return CommandLineTool::kSuccess;
    case CommandLine::Kind::Version:
        std::fputs(u"tamsel %1\n"_s.arg(version).toUtf8().constData(), stdout);
        return CommandLineTool::kSuccess;
    case CommandLine::Kind::UsageError:
        std::fputs(
            (u"tamsel: "_s + escapedForTerminal(command.message) + u"\n(try: tamsel --help)\n"_s)
                .toUtf8()
                .constData(),
            stderr);
        return CommandLineTool::kUsage;
    case CommandLine::Kind::Resolve:
    case CommandLine::Kind::Series:
    case CommandLine::Kind::Download:
        break;
    }
    if (!command.notice.isEmpty())
        std::fputs((u"tamsel: "_s + command.notice + u'\n').toUtf8().constData(), stderr);
    // The application exists only here, after every command that needs no event loop has returned.
    QCoreApplication app(argc, argv);
    CommandLineTool tool(command, config, stdout, stderr);
    // Ctrl+C and SIGTERM reach the event loop through a socket pair, the one thing a signal
    // handler may safely do; the tool then stops its downloads with their parts kept.
    static int signalPipe[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> onSignal;
    // If socketpair fails, no handler is installed and both signals keep their default action.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) == 0) {
        struct sigaction action {};
        // The handler only writes the signal number as one byte; the notifier reads it on the
        // event loop and calls interrupt there.
        action.sa_handler = [](int signal) {
            const char byte = static_cast<char>(signal);
            [[maybe_unused]] const auto n = ::write(signalPipe[0], &byte, 1);
        };
        sigemptyset(&action.sa_mask);
        // SA_RESTART resumes system calls the signal interrupts instead of failing them with
        // EINTR.
        action.sa_flags = SA_RESTART;
        ::sigaction(SIGINT, &action, nullptr);
        ::sigaction(SIGTERM, &action, nullptr);
        onSignal = std::make_unique<QSocketNotifier>(signalPipe[1], QSocketNotifier::Read);
        QObject::connect(onSignal.get(), &QSocketNotifier::activated, &tool, [&tool] {
            char byte = 0;
            if (::read(signalPipe[1], &byte, 1) == 1)
                tool.interrupt(byte);
        });
    }
    // The tool's status becomes the value app.exec returns.
    QObject::connect(&tool, &CommandLineTool::finished, &app,
                     [](int status) { QCoreApplication::exit(status); });
    // Queued so start runs inside the event loop, after every connection above is made.
    QTimer::singleShot(0, &tool, &CommandLineTool::start);
    return app.exec();
}
