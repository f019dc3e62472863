#pragma once
// One resolution: from a request to the stream addresses of up to five qualities. It takes the
// steps in order, goes on as each fetch answers (it never waits in a loop of its own), and
// reports each step's yield by a signal the moment it has it; a failed step yields nothing and
// the run goes on. The play query, which needs nothing from the page, is sent beside the page's
// request; its answer is taken up once the page's steps are done. It ends with
// finished(), once, unless it is aborted first.
//
//   Resolver resolver(config);
//   auto* run = new ResolutionRun(resolver, RunStart{address}, parent);
//   connect(run, &ResolutionRun::finished, parent, [](const RunResult& r) { … });
//   run->start();
//
// The signals come in this order, each at most once per step: addressNormalised, pageFetched,
// episodesFound (always, possibly empty), titleFound, videoIdFound, answerFetched, slotFilled
// for slot 0, 1, … as far as the answer offers them, finished. Some may come from inside start().
#include <optional>

#include <QObject>
#include <QPointer>

#include "core/fetch_limits.h"
#include "core/fetch_result.h"
#include "core/run_result.h"
#include "core/run_start.h"
#include "resolve/page_scrape.h"

class Fetch;
class Resolver;

class ResolutionRun final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ResolutionRun)
public:
    ResolutionRun(Resolver& resolver, const RunStart& start, QObject* parent = nullptr);
    ~ResolutionRun() override; // aborts a run still in flight

    // Limits for this run's fetches, instead of the resolver's; set before start().
    void setFetchLimits(const FetchLimits& limits) { mLimits = limits; }

    void start();
    // Stops the run: its fetch is aborted (the connection closed) and no signal comes any more.
    void abort();

    bool isRunning() const { return mStarted && !mResult.finished && !mAborted; }
    bool isAborted() const { return mAborted; }
    // What the run has yielded so far; complete once finished() has come.
    const RunResult& result() const { return mResult; }

signals:
    void addressNormalised(const QString& address);
    void pageFetched(const QString& text);
    void episodesFound(const EpisodeLists& lists);
    void titleFound(const QString& title);
    void videoIdFound(const QString& videoId);
    void answerFetched(const QString& answer);
    void slotFilled(int slot, const QString& address);
    void finished(const RunResult& result);

private:
    void onPage(const FetchResult& page);
    void queryPlayApi();
    void onAnswer(const FetchResult& answer);
    void extractAddresses();
    void finish(RunFailure failure);

    Resolver& mResolver;
    FetchLimits mLimits;
    RunResult mResult;
    QString mAddress;       // the input box's text after normalising: what the steps cut from
    QString mBuffer;        // the text the fetches leave, as the window's fetch buffer holds it
    QPointer<Fetch> mFetch; // the page
    QPointer<Fetch> mAnswerFetch;       // the play query, which runs alongside the page
    std::optional<FetchResult> mAnswer; // an answer that came before the page's steps were done
    bool mQueried = false;
    bool mPageDone = false;
    bool mStarted = false;
    bool mAborted = false;
};
