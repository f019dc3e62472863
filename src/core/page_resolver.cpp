#include "core/page_resolver.h"

#include <QTimer>

#include "core/resolution_run.h"
#include "core/resolver.h"

PageResolver::PageResolver(Resolver& resolver, QObject* parent)
    : QObject(parent), mResolver(resolver) {}

PageResolver::~PageResolver() = default;

void PageResolver::setTimeoutMs(int ms) {
    mTimeoutMs = ms;
}

bool PageResolver::isRunning() const {
    return mRun != nullptr;
}

void PageResolver::abort() {
    ++mGeneration; // a result on its way is no longer this resolver's
    mRun.reset();  // aborts the run and closes its fetch
}

void PageResolver::start(const QString& input) {
    abort();
    mResult = {};
    FetchLimits limits = mResolver.fetchLimits();
    if (mTimeoutMs > 0)
        limits.timeoutMs = mTimeoutMs;
    mRun = std::make_unique<ResolutionRun>(mResolver, RunStart{input, {}, {}});
    mRun->setFetchLimits(limits);
    const quint64 generation = mGeneration;
    connect(mRun.get(), &ResolutionRun::finished, this, [this, generation](const RunResult& run) {
        // Reported from the event loop: a listener may start the next resolution
        // here (a series export does), which deletes the run still emitting.
        QTimer::singleShot(0, this, [this, generation, run] {
            if (generation != mGeneration)
                return;
            mResult = run;
            mRun.reset();
            emit finished();
        });
    });
    mRun->start();
}
