#include "core/page_resolver.h"

#include <QTimer>

#include "core/resolution_run.h"
#include "core/resolver.h"

namespace {
using namespace Qt::Literals::StringLiterals;

// Why a fetch gave nothing, in a few words a user reads on a terminal.
QString causeOf(const FetchError& error, int timeoutMs) {
    switch (error.kind) {
    case FetchError::Kind::HttpStatus:
        return u"HTTP %1"_s.arg(error.httpStatus);
    case FetchError::Kind::Timeout:
        return u"timed out after %1 s"_s.arg(timeoutMs / 1000.0);
    default:
        return error.describe();
    }
}

} // namespace

std::optional<int> Resolution::bestQuality() const {
    for (int i = 4; i >= 0; --i)
        if (!addresses[i].isEmpty())
            return i;
    return std::nullopt;
}

Resolution Resolution::of(const RunResult& run, int timeoutMs) {
    Resolution r;
    r.page = run.address.value_or(run.input);
    r.title = run.title.value_or(QString());
    r.videoId = run.videoId.value_or(QString());
    for (int i = 0; i < run.filled && i < 5; ++i)
        r.addresses[i] = run.slotTexts[i];
    r.episodeUrls = run.episodes.urls;
    r.episodeTitles = run.episodes.titles;
    // Without its page a run may still find addresses (the play API needs only the id), but
    // then it has no title and no list: that is no resolution of the page.
    if (run.pageError) {
        r.failureKind = Failure::PageFetch;
        r.failureDetail = causeOf(*run.pageError, timeoutMs);
        r.failure = u"page fetch failed: "_s + r.failureDetail;
    } else if (run.failure == RunFailure::AnswerFetch && run.answerError) {
        r.failureKind = Failure::AnswerFetch;
        r.failureDetail = causeOf(*run.answerError, timeoutMs);
        r.failure = u"play-API fetch failed: "_s + r.failureDetail;
    } else if (run.failure != RunFailure::None || r.addresses[0].isEmpty()) {
        r.failureKind = Failure::NoAddress;
        r.failureDetail = run.describeFailure();
        r.failure = u"no 标清 address in the play-API answer"_s;
    }
    return r;
}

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
    connect(mRun.get(), &ResolutionRun::finished, this,
            [this, generation, timeoutMs = limits.timeoutMs](const RunResult& run) {
                // Reported from the event loop: a listener may start the next resolution
                // here (a series export does), which deletes the run still emitting.
                QTimer::singleShot(0, this, [this, generation, timeoutMs, run] {
                    if (generation != mGeneration)
                        return;
                    mResult = Resolution::of(run, timeoutMs);
                    mRun.reset();
                    emit finished();
                });
            });
    mRun->start();
}
