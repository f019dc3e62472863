#pragma once
// One page resolved to its end without a window, the way the main window runs it (same
// normalisation, same steps, same site): the run's result once it has finished, reported from
// the event loop. A new start overtakes a resolution in progress.
#include <QObject>
#include <QString>

#include "core/run_result.h"

class ResolutionRun;
class Resolver;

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
    // later, also for a failure, never from within this call.
    void start(const QString& input);
    // Stops a resolution in progress and closes its fetch; finished does not come for it.
    void abort();
    bool isRunning() const;
    const RunResult& result() const { return mResult; }

signals:
    void finished();

private:
    Resolver& mResolver;
    int mTimeoutMs = 0;
    ResolutionRun* mRun = nullptr; // the run in progress
    RunResult mResult;
};
