#include "core/page_resolver.h"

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

// Held as the main window holds its run: a child, aborted and let go when overtaken, deleted
// once the event loop is back, so that it may be let go from inside one of its own signals.
void PageResolver::abort() {
    if (!mRun)
        return;
    mRun->abort(); // closes its fetch; nothing more comes of it
    mRun->deleteLater();
    mRun = nullptr;
}

void PageResolver::start(const QString& input) {
    abort();
    mResult = {};
    FetchLimits limits = mResolver.fetchLimits();
    if (mTimeoutMs > 0)
        limits.timeoutMs = mTimeoutMs;
    mRun = new ResolutionRun(mResolver, RunStart{input, {}, {}}, this);
    mRun->setFetchLimits(limits);
    connect(mRun, &ResolutionRun::finished, this, [this](const RunResult& run) {
        mResult = run;
        mRun->deleteLater();
        mRun = nullptr;
        // A listener may start the next resolution here (a series export does).
        emit finished();
    });
    mRun->start();
}
