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
#include "resolve/extraction.h"
#include "core/resolver.h"
#include "core/series_export.h"
#include "core/series_resolver.h"

namespace {
using namespace Qt::Literals::StringLiterals;

constexpr int kBarWidth = 30;

QString offeredList(const Resolution& r) {
    QStringList offered;
    for (int i = 0; i < 5; ++i)
        if (!r.addresses[i].isEmpty())
            offered << qualitySlots()[i].code;
    return offered.isEmpty() ? u"none"_s : offered.join(u", "_s);
}

QJsonObject resolutionJson(const Resolution& r) {
    QJsonArray qualities;
    for (int i = 0; i < 5; ++i)
        if (!r.addresses[i].isEmpty())
            qualities.append(QJsonObject{{u"quality"_s, qualitySlots()[i].code},
                                         {u"name"_s, qualitySlots()[i].caption},
                                         {u"address"_s, r.addresses[i]}});
    QJsonArray episodes;
    const qsizetype n = std::max(r.episodeUrls.size(), r.episodeTitles.size());
    for (qsizetype i = 0; i < n; ++i) {
        QJsonObject episode;
        // The two lists are linked by index only; a record one of them lacks leaves a gap.
        if (i < r.episodeTitles.size())
            episode.insert(u"title"_s, r.episodeTitles[i]);
        if (i < r.episodeUrls.size())
            episode.insert(u"page"_s, r.episodeUrls[i]);
        episodes.append(episode);
    }
    return {{u"page"_s, r.page},
            {u"title"_s, r.title},
            {u"videoId"_s, r.videoId},
            {u"qualities"_s, qualities},
            {u"episodes"_s, episodes}};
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

void CommandLineTool::fail(const QString& message) {
    print(mErr, u"tamsel: "_s + message + u'\n');
    emit finished(kFailed);
}

void CommandLineTool::start() {
    mResolver = std::make_unique<Resolver>(mConfig);
    mPage = std::make_unique<PageResolver>(*mResolver);
    mPage->setTimeoutMs(mCommand.timeoutMs);
    connect(mPage.get(), &PageResolver::finished, this, &CommandLineTool::pageResolved);
    mPage->start(mCommand.address);
}

void CommandLineTool::pageResolved() {
    const Resolution& r = mPage->result();
    if (mCommand.kind != CommandLine::Kind::Series) {
        printResolution();
        return;
    }
    if (r.episodeUrls.isEmpty()) {
        fail(r.page + u": "_s +
             (r.failureKind == Failure::PageFetch ? r.failure : u"the page has no episode list"_s));
        return;
    }
    QList<SeriesEpisode> episodes;
    for (qsizetype i = 0; i < r.episodeUrls.size(); ++i)
        episodes.append({r.episodeTitles.value(i), r.episodeUrls[i]});
    mSeries = std::make_unique<SeriesResolver>(*mResolver);
    mSeries->setConcurrency(mCommand.jobs);
    mSeries->setTimeoutMs(mCommand.timeoutMs);
    connect(mSeries.get(), &SeriesResolver::episodeDone, this, &CommandLineTool::seriesProgress);
    connect(mSeries.get(), &SeriesResolver::finished, this, &CommandLineTool::seriesFinished);
    mSeries->start(episodes, mCommand.quality);
}

void CommandLineTool::printResolution() {
    const Resolution& r = mPage->result();
    if (!r.succeeded()) {
        fail(r.page + u": "_s + r.failure);
        return;
    }
    const std::optional<int> slot = mCommand.quality ? mCommand.quality : r.bestQuality();
    if (!slot || r.addresses[*slot].isEmpty()) {
        fail(u"%1: quality %2 is not offered (offered: %3)"_s.arg(
            r.page, slot ? qualitySlots()[*slot].code : u"-"_s, offeredList(r)));
        return;
    }
    if (mCommand.kind == CommandLine::Kind::Download) {
        download({{r.title, r.addresses[*slot], targetFor(r.title, *slot, r.addresses[*slot])}}, 0);
        return;
    }
    if (mCommand.json)
        print(mOut,
              QString::fromUtf8(QJsonDocument(resolutionJson(r)).toJson(QJsonDocument::Compact)) +
                  u'\n');
    else
        print(mOut, r.addresses[*slot] + u'\n');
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
    print(mErr, u"[%1/%2] %3 %4\n"_s.arg(done).arg(total).arg(o.succeeded() ? u"ok"_s : u"failed"_s,
                                                              o.title));
}

void CommandLineTool::seriesFinished() {
    if (mTerminal)
        print(mErr, u"\n"_s);
    const QList<EpisodeOutcome>& outcomes = mSeries->outcomes();
    if (mCommand.download) {
        QList<DownloadJob> jobs;
        QSet<QString> used; // two episodes of one title must not save into one file
        int failed = 0;
        for (qsizetype i = 0; i < outcomes.size(); ++i) {
            const EpisodeOutcome& o = outcomes[i];
            if (!o.succeeded()) {
                ++failed;
                print(mErr, u"failed: %1 (%2): %3\n"_s.arg(o.title, o.page, o.failure));
                continue;
            }
            const QString base = targetFor(o.title.isEmpty() ? QString::number(i + 1) : o.title,
                                           *mCommand.quality, o.address);
            QString path = base;
            const qsizetype dot = base.lastIndexOf(u'.');
            for (int n = 2; used.contains(path.toLower()); ++n)
                path = base.left(dot) + u" (%1)"_s.arg(n) + base.mid(dot);
            used.insert(path.toLower());
            jobs.append({o.title, o.address, path});
        }
        download(jobs, failed);
        return;
    }
    const OutcomeExport text = exportOutcomes(mCommand.format, outcomes);
    for (const EpisodeOutcome& o : outcomes)
        if (!o.succeeded())
            print(mErr, u"failed: %1 (%2): %3\n"_s.arg(o.title, o.page, o.failure));
    for (const int i : text.unlisted)
        print(mErr, u"failed: %1 (%2): the address is too long for a Thunder link\n"_s.arg(
                        outcomes[i].title, outcomes[i].page));
    if (text.written == 0) {
        fail(u"no episode resolved; nothing written"_s);
        return;
    }
    if (mCommand.file.isEmpty()) {
        std::fwrite(text.bytes.constData(), 1, static_cast<std::size_t>(text.bytes.size()), mOut);
        std::fflush(mOut);
    } else if (const std::optional<QString> error = writeExportFile(mCommand.file, text.bytes)) {
        fail(u"cannot write %1: %2"_s.arg(mCommand.file, *error));
        return;
    }
    print(mErr, u"%1 of %2 episodes written%3\n"_s.arg(text.written)
                    .arg(outcomes.size())
                    .arg(mCommand.file.isEmpty() ? QString() : u" to "_s + mCommand.file));
    emit finished(text.written == outcomes.size() ? kSuccess : kFailed);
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
            (u"tamsel: "_s + command.message + u"\n(try: tamsel --help)\n"_s).toUtf8().constData(),
            stderr);
        return CommandLineTool::kUsage;
    case CommandLine::Kind::Resolve:
    case CommandLine::Kind::Series:
    case CommandLine::Kind::Download:
        break;
    }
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
