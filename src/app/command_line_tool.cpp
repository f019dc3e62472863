#include "app/command_line_tool.h"

#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QDir>
#include <QJsonObject>
#include <QSet>
#include <QSocketNotifier>
#include <QTimer>

#include "app/download_command.h"
#include "core/download.h"
#include "core/page_resolver.h"
#include "core/resolver.h"
#include "core/series_export.h"
#include "core/series_resolver.h"
#include "resolve/extraction.h"

namespace {
using namespace Qt::Literals::StringLiterals;

constexpr int kBarWidth = 30;

// The JSON of a resolution: only addresses that may be handed on, on one line.
QString resolutionJson(const RunResult& r) {
    QJsonArray qualities;
    for (int i = 0; i < std::min(r.filled, 5); ++i)
        if (isWebAddress(r.slotTexts[i]))
            qualities.append(QJsonObject{{u"quality"_s, qualitySlots()[i].code},
                                         {u"name"_s, qualitySlots()[i].caption},
                                         {u"address"_s, addressLine(r.slotTexts[i])}});
    QJsonArray episodes;
    const EpisodeLists& lists = r.episodes;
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

CommandLineTool::CommandLineTool(const CommandLine& command, const SiteConfig& config,
                                 std::FILE* out, std::FILE* err, QObject* parent)
    : QObject(parent), mCommand(command), mConfig(config), mOut(out), mErr(err),
      mTerminal(::isatty(::fileno(err)) == 1) {}

CommandLineTool::~CommandLineTool() = default;

void CommandLineTool::interrupt() {
    if (mDownload) {
        mDownload->interrupt();
        return;
    }
    print(mErr, u"tamsel: interrupted\n"_s);
    emit finished(kFailed);
}

QString CommandLineTool::targetFor(const QString& title, int slot, const QString& address) const {
    if (!mCommand.outputFile.isEmpty())
        return mCommand.outputFile;
    const QString folder = mCommand.directory.isEmpty() ? u"."_s : mCommand.directory;
    return QDir(folder).filePath(downloadFileName(title, slot, address, u"video"_s));
}

void CommandLineTool::download(const QList<DownloadJob>& jobs, int failedBefore) {
    mDownload = std::make_unique<DownloadCommand>(mCommand, mOut, mErr, mTerminal);
    connect(mDownload.get(), &DownloadCommand::finished, this, &CommandLineTool::finished);
    mDownload->start(jobs, failedBefore);
}

void CommandLineTool::print(std::FILE* stream, const QString& text) const {
    std::fputs(text.toUtf8().constData(), stream);
    std::fflush(stream);
}

void CommandLineTool::printLine(std::FILE* stream, const QString& text) const {
    // Whatever a page put into a title or an address is shown, never obeyed by the terminal.
    print(stream, escapedForTerminal(text) + u'\n');
}

void CommandLineTool::fail(const QString& message) {
    printLine(mErr, u"tamsel: "_s + message);
    emit finished(kFailed);
}

void CommandLineTool::start() {
    // Where the file goes is checked before anything is fetched for it.
    if (mCommand.kind == CommandLine::Kind::Series && !isStandardOutput(mCommand.file)) {
        if (const std::optional<QString> why = exportFileProblem(mCommand.file)) {
            QTimer::singleShot(0, this, [this, why = *why] {
                fail(u"cannot write %1: %2"_s.arg(mCommand.file, why));
            });
            return;
        }
    }
    mResolver = std::make_unique<Resolver>(mConfig);
    mPage = std::make_unique<PageResolver>(*mResolver);
    mPage->setTimeoutMs(mCommand.timeoutMs);
    connect(mPage.get(), &PageResolver::finished, this, &CommandLineTool::pageResolved);
    mPage->start(mCommand.address);
}

void CommandLineTool::pageResolved() {
    const RunResult& r = mPage->result();
    if (mCommand.kind != CommandLine::Kind::Series) {
        printResolution();
        return;
    }
    if (r.episodes.urls.isEmpty()) {
        fail(r.page() + u": "_s +
             (r.pageError ? u"page fetch failed: "_s + r.causeOf(*r.pageError)
                          : u"the page has no episode list"_s));
        return;
    }
    QList<SeriesEpisode> episodes;
    for (qsizetype i = 0; i < r.episodes.urls.size(); ++i)
        episodes.append({r.episodes.titles.value(i), r.episodes.urls[i]});
    mSeries = std::make_unique<SeriesResolver>(*mResolver);
    mSeries->setConcurrency(mCommand.jobs);
    mSeries->setTimeoutMs(mCommand.timeoutMs);
    connect(mSeries.get(), &SeriesResolver::episodeDone, this, &CommandLineTool::seriesProgress);
    connect(mSeries.get(), &SeriesResolver::finished, this, &CommandLineTool::seriesFinished);
    mSeries->start(distinctEpisodes(episodes), mCommand.quality);
}

void CommandLineTool::printResolution() {
    RunResult r = mPage->result();
    r.take(mCommand.quality);
    if (!r.succeeded()) {
        fail(r.page() + u": "_s + r.describeFailure());
        return;
    }
    if (mCommand.kind == CommandLine::Kind::Download) {
        const QString title = r.title.value_or(QString());
        download({{title, r.taken, targetFor(title, *r.quality, r.taken)}}, 0);
        return;
    }
    print(mOut, (mCommand.json ? resolutionJson(r) : addressLine(r.taken)) + u'\n');
    emit finished(kSuccess);
}

void CommandLineTool::seriesProgress(int index) {
    const int done = mSeries->done();
    const int total = mSeries->total();
    if (mTerminal) {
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
    if (mCommand.download) {
        QList<DownloadJob> jobs;
        QSet<QString> used; // two episodes of one title must not save into one file
        int failed = 0;
        for (qsizetype i = 0; i < outcomes.size(); ++i) {
            const EpisodeOutcome& o = outcomes[i];
            if (!o.succeeded()) {
                ++failed;
                printLine(mErr, u"failed: %1 (%2): %3"_s.arg(o.title, o.page,
                                                             o.result.describeFailure()));
                continue;
            }
            const QString& address = o.result.taken;
            const QString base = targetFor(o.title.isEmpty() ? QString::number(i + 1) : o.title,
                                           *mCommand.quality, address);
            QString path = base;
            const qsizetype dot = base.lastIndexOf(u'.');
            for (int n = 2; used.contains(path.toLower()); ++n)
                path = base.left(dot) + u" (%1)"_s.arg(n) + base.mid(dot);
            used.insert(path.toLower());
            jobs.append({o.title, address, path});
        }
        download(jobs, failed);
        return;
    }
    const OutcomeExport text = exportOutcomes(mCommand.format, outcomes);
    bool allPassed = true;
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
        std::fwrite(text.bytes.constData(), 1, static_cast<std::size_t>(text.bytes.size()), mOut);
        std::fflush(mOut);
    } else if (const std::optional<QString> error = writeExportFile(mCommand.file, text.bytes)) {
        fail(u"cannot write %1: %2"_s.arg(mCommand.file, *error));
        return;
    }
    printLine(mErr, u"%1 of %2 episodes written%3"_s.arg(text.written)
                        .arg(outcomes.size())
                        .arg(toStandardOutput ? QString() : u" to "_s + mCommand.file));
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
    QCoreApplication app(argc, argv);
    CommandLineTool tool(command, config, stdout, stderr);
    // Ctrl+C and SIGTERM reach the event loop through a socket pair, the one thing a signal
    // handler may safely do; the tool then stops its downloads with their parts kept.
    static int signalPipe[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> onSignal;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) == 0) {
        struct sigaction action {};
        action.sa_handler = [](int) {
            const char byte = 1;
            [[maybe_unused]] const auto n = ::write(signalPipe[0], &byte, 1);
        };
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(SIGINT, &action, nullptr);
        ::sigaction(SIGTERM, &action, nullptr);
        onSignal = std::make_unique<QSocketNotifier>(signalPipe[1], QSocketNotifier::Read);
        QObject::connect(onSignal.get(), &QSocketNotifier::activated, &tool, [&tool] {
            char byte = 0;
            [[maybe_unused]] const auto n = ::read(signalPipe[1], &byte, 1);
            tool.interrupt();
        });
    }
    QObject::connect(&tool, &CommandLineTool::finished, &app,
                     [](int status) { QCoreApplication::exit(status); });
    QTimer::singleShot(0, &tool, &CommandLineTool::start);
    return app.exec();
}
