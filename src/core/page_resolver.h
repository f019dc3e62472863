#pragma once
// One page resolved to its end without a window, the way the main window runs it (same
// normalisation, same steps, same site): what the run yields, gathered into one value, with the
// cause when it failed. A new start overtakes a resolution in progress.
#include <array>
#include <optional>

#include <QObject>
#include <QString>
#include <QStringList>

class ResolutionRun;
class Resolver;
struct RunResult;

// Where a resolution or an episode failed; the detail says why (HTTP status, time limit …).
enum class Failure {
    None,
    PageFetch,      // the video page did not come
    AnswerFetch,    // the play API's answer did not come
    NoAddress,      // the answer offered no 标清 address
    QualityMissing, // the quality asked for was not offered (an episode of a series)
};

struct Resolution {
    QString page;                     // the normalised address
    QString title;                    // empty when the page gave none
    QString videoId;                  // empty when the address held none
    std::array<QString, 5> addresses; // by slot, 标清 … 1080P; empty: not offered
    QStringList episodeUrls;          // the episode list's page addresses, in page order
    QStringList episodeTitles;        // and its titles, linked to them by index
    Failure failureKind = Failure::None;
    QString failureDetail; // the fetch's cause
    QString failure;       // kind and detail in a line; empty when it succeeded

    bool succeeded() const { return failureKind == Failure::None; }
    // What a finished run yielded; a page that did not come is a failure even when the play
    // API answered for its id. timeoutMs is the fetch limit the run had.
    static Resolution of(const RunResult& run, int timeoutMs);
    // The highest slot holding an address.
    std::optional<int> bestQuality() const;
};

class PageResolver final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageResolver)
public:
    // Runs on the resolver's fetcher and script engine, which several resolvers may share.
    explicit PageResolver(Resolver& resolver, QObject* parent = nullptr);
    ~PageResolver() override;

    // The limit on each fetch (0: the resolver's).
    void setTimeoutMs(int ms);
    // Starts resolving the input (a page address, text around it is cut away); finished comes
    // later, also for a failure, from the event loop.
    void start(const QString& input);
    // Stops a resolution in progress and closes its fetch; finished does not come for it.
    void abort();
    bool isRunning() const;
    const Resolution& result() const { return mResult; }

signals:
    void finished();

private:
    Resolver& mResolver;
    int mTimeoutMs = 0;
    ResolutionRun* mRun = nullptr; // the run in progress
    Resolution mResult;
};
