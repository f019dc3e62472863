#pragma once
// Resolves every episode of a series, a few at a time: an episode whose fetch fails is tried
// once more, then kept with its cause while the others go on; cancelling closes the fetches in
// flight and starts no more.
#include <memory>
#include <optional>
#include <vector>

#include <QList>
#include <QObject>
#include <QString>

#include "core/page_resolver.h"
#include "core/run_result.h"
#include "core/file_naming.h"
#include "core/series_export.h"

class Resolver;

struct SeriesEpisode {
    QString title;  // from the episode list; the page's own title stands in when empty
    QString page;   // the episode's page address
    int number = 0; // its number in the series' list, from 1; 0: its place in the list given
};

// The episodes of a list, each page once, in first order: a list that names an episode twice
// asks for it once.
QList<SeriesEpisode> distinctEpisodes(const QList<SeriesEpisode>& episodes);

struct EpisodeOutcome {
    QString title;      // the list's title, else the page's own
    QString page;       // the page address as listed
    RunResult result{}; // its last try's, with the address taken at the quality asked for
    int tries = 0;
    int number = 0; // its number in the series' list, from 1

    bool succeeded() const { return result.succeeded(); }
    // The stream address at the quality asked for; empty unless it succeeded.
    const QString& address() const { return result.taken; }
};

// What an outcome's file is named by: its title, number, quality, video id and address.
NameFields nameFieldsOf(const EpisodeOutcome& outcome, const QString& series);

// The export file of the outcomes that succeeded, in their order, each address once; an
// outcome whose address the format cannot carry (too long for a Thunder link) becomes a failure
// with that cause. written: how many addresses the file lists. The aria2 format names each file
// by names (the default rule unless the user gave a template), series filling {series}.
struct OutcomeExport {
    QByteArray bytes;
    qsizetype written = 0;
};
OutcomeExport exportOutcomes(ExportFormat format, QList<EpisodeOutcome>& outcomes,
                             const NameTemplate& names = {}, const QString& series = {});

class SeriesResolver final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SeriesResolver)
public:
    static constexpr int kDefaultConcurrency = 4;
    static constexpr int kTries = 2;

    // Runs on the resolver's fetcher and script engine, shared with whoever else runs on it.
    explicit SeriesResolver(Resolver& resolver, QObject* parent = nullptr);
    ~SeriesResolver() override;

    void setConcurrency(int episodesAtOnce); // at least 1
    void setTimeoutMs(int ms);               // the limit on each fetch

    // Resolves the episodes at the quality's slot (0..4; nothing: each episode's best offered).
    // Outcomes keep the episodes' order. finished comes later, never from within this call.
    void start(const QList<SeriesEpisode>& episodes, std::optional<int> quality);
    // Stops: the fetches in flight are closed, no episode starts any more; finished(true).
    void cancel();

    bool isRunning() const { return mRunning; }
    int total() const { return static_cast<int>(mOutcomes.size()); }
    int done() const { return mDone; }
    const QList<EpisodeOutcome>& outcomes() const { return mOutcomes; }
    QList<int> failedIndexes() const;

signals:
    // One more episode has its outcome (index into outcomes()).
    void episodeDone(int index);
    void finished(bool cancelled);

private:
    struct Worker {
        std::unique_ptr<PageResolver> resolver;
        int episode = -1; // the episode it works on, -1 when idle
    };
    void startNext(std::size_t worker);
    void workerFinished(std::size_t worker);
    void finish(bool cancelled);

    Resolver& mResolver;
    int mConcurrency = kDefaultConcurrency;
    int mTimeoutMs = 0; // 0: the fetch's own default
    std::optional<int> mQuality;
    QList<EpisodeOutcome> mOutcomes;
    std::vector<Worker> mWorkers;
    int mNext = 0;
    int mDone = 0;
    bool mRunning = false;
    quint64 mRunId = 0; // counts the starts
};
