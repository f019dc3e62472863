/*
 * Resolves a series' episodes through a pool of PageResolver workers, each taking the next
 * unstarted episode as soon as it finishes its last. Each outcome keeps the result, its tries and
 * its number; a fetch failure that may pass is restarted on the same worker until kTries tries.
 * mRunning and mRunId guard against a listener of episodeDone cancelling or starting another
 * series mid-call, and the series ends with finished(), true when cancelled.
 */
#include "core/series_resolver.h"

#include <algorithm>

#include <QSet>
#include <QTimer>

#include "resolve/page_scrape.h"

SeriesResolver::SeriesResolver(Resolver& resolver, QObject* parent)
    : QObject(parent), mResolver(resolver) {}

SeriesResolver::~SeriesResolver() = default;

void SeriesResolver::setConcurrency(int episodesAtOnce) {
    // Values below one become one, so a series with episodes always gets a worker.
    mConcurrency = std::max(1, episodesAtOnce);
}

void SeriesResolver::setTimeoutMs(int ms) {
    mTimeoutMs = ms;
}

QList<int> SeriesResolver::failedIndexes() const {
    QList<int> failed;
    for (int i = 0; i < mOutcomes.size(); ++i)
        if (!mOutcomes[i].succeeded())
            failed.append(i);
    return failed;
}

void SeriesResolver::start(const QList<SeriesEpisode>& episodes, std::optional<int> quality) {
    cancel();
    mQuality = quality;
    mOutcomes.clear();
    for (const SeriesEpisode& e : episodes)
        mOutcomes.append({e.title,
                          e.page,
                          {},
                          0,
                          e.number > 0 ? e.number : static_cast<int>(mOutcomes.size()) + 1});
    mNext = 0;
    mDone = 0;
    mRunning = true;
    ++mRunId;

    // Workers never outnumber episodes: concurrency 4 with 2 episodes makes 2.
    const std::size_t wanted =
        std::min<std::size_t>(static_cast<std::size_t>(mConcurrency), episodes.size());
    // Only surplus workers at the end are dropped, so each kept worker's index, captured by its
    // connection below, stays valid.
    mWorkers.resize(std::min(mWorkers.size(), wanted)); // the idle ones: cancel() stopped them
    while (mWorkers.size() < wanted) {
        auto resolver = std::make_unique<PageResolver>(mResolver);
        const std::size_t worker = mWorkers.size();
        connect(resolver.get(), &PageResolver::finished, this,
                [this, worker] { workerFinished(worker); });
        mWorkers.push_back({std::move(resolver), -1});
    }
    for (Worker& w : mWorkers)
        w.resolver->setTimeoutMs(mTimeoutMs);
    // With no episodes the finish waits for the event loop, so finished never comes from inside
    // start(); the check there skips it if a cancel or another start came first.
    if (mWorkers.empty()) {
        // Nothing to resolve still ends the way a resolution does: later.
        QTimer::singleShot(0, this, [this] {
            if (mRunning && mWorkers.empty())
                finish(false);
        });
        return;
    }
    for (std::size_t w = 0; w < mWorkers.size(); ++w)
        startNext(w);
}

void SeriesResolver::startNext(std::size_t worker) {
    Worker& w = mWorkers[worker];
    w.episode = -1;
    // mNext only grows, so each episode is first started by one worker; its retries go through
    // workerFinished instead.
    if (mNext < mOutcomes.size()) {
        w.episode = mNext++;
        EpisodeOutcome& o = mOutcomes[w.episode];
        ++o.tries;
        w.resolver->start(o.page);
        return;
    }
    // The series ends when no worker holds an episode; the last worker to run dry triggers it.
    if (std::all_of(mWorkers.cbegin(), mWorkers.cend(),
                    [](const Worker& x) { return x.episode < 0; }))
        finish(false);
}

void SeriesResolver::workerFinished(std::size_t worker) {
    Worker& w = mWorkers[worker];
    // A late signal after cancel(), or from a worker holding no episode, is ignored.
    if (!mRunning || w.episode < 0)
        return;
    EpisodeOutcome& o = mOutcomes[w.episode];
    o.result = w.resolver->result();
    if (o.title.isEmpty())
        o.title = o.result.title.value_or(QString());
    // take() runs before the retry test; a fetch failure passes through it unchanged, while a
    // missing quality becomes a failure no retry clears.
    o.result.take(mQuality);
    // A missing quality stays missing; only a fetch may pass another time.
    if (o.result.mayPassOnRetry() && o.tries < kTries) {
        ++o.tries;
        w.resolver->start(o.page);
        return;
    }
    const int episode = w.episode;
    // The episode and run id are copied before emitting, since a listener may cancel or start
    // another series.
    const quint64 run = mRunId;
    ++mDone;
    emit episodeDone(episode);
    // Whoever heard it may have cancelled, or started another series.
    if (mRunning && run == mRunId)
        startNext(worker);
}

void SeriesResolver::cancel() {
    if (!mRunning)
        return;
    for (Worker& w : mWorkers) {
        // Clearing each episode makes any later finished from these workers fall to the guard in
        // workerFinished.
        w.resolver->abort();
        w.episode = -1;
    }
    finish(true);
}

void SeriesResolver::finish(bool cancelled) {
    mRunning = false;
    emit finished(cancelled);
}

// Keeps the first episode of each page address, in the given order.
QList<SeriesEpisode> distinctEpisodes(const QList<SeriesEpisode>& episodes) {
    QList<SeriesEpisode> distinct;
    QSet<QString> seen;
    for (const SeriesEpisode& e : episodes)
        if (!seen.contains(e.page)) {
            seen.insert(e.page);
            distinct.append(e);
        }
    return distinct;
}

NameFields nameFieldsOf(const EpisodeOutcome& o, const QString& series) {
    return {o.title,
            series,
            o.number,
            o.result.quality.value_or(-1),
            o.result.videoId ? *o.result.videoId : videoId(o.page).value_or(QString()),
            o.address()};
}

OutcomeExport exportOutcomes(ExportFormat format, QList<EpisodeOutcome>& outcomes,
                             const NameTemplate& names, const QString& series) {
    QList<ExportEntry> entries;
    QList<int> listed; // which outcome each entry is
    for (int i = 0; i < outcomes.size(); ++i) {
        if (outcomes[i].succeeded()) {
            // A fixed folder the template begins with stays in the name: aria2 makes it.
            const QString name = names.expand(nameFieldsOf(outcomes[i], series));
            entries.append({outcomes[i].title, outcomes[i].address(),
                            names.folder().isEmpty() ? name : names.folder() + u'/' + name});
            listed.append(i);
        }
    }
    ExportText text = exportText(format, entries);
    // unlisted counts entries, not outcomes; listed maps each back, so only the outcome behind
    // that entry is marked too long.
    for (const qsizetype entry : text.unlisted)
        outcomes[listed[entry]].result.failTooLongForLink();
    return {std::move(text.bytes), text.written};
}
