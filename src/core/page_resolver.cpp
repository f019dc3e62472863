#include "core/page_resolver.h"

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
    connect(mRun, &ResolutionRun::finished, this,
            [this, timeoutMs = limits.timeoutMs](const RunResult& run) {
                mResult = Resolution::of(run, timeoutMs);
                mRun->deleteLater();
                mRun = nullptr;
                // A listener may start the next resolution here (a series export does).
                emit finished();
            });
    mRun->start();
}
