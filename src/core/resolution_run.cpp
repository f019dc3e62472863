#include "core/resolution_run.h"

#include <utility>

#include <QDateTime>

#include "codec/utf8.h"
#include "core/fetch.h"
#include "core/fetcher.h"
#include "core/logging.h"
#include "core/resolver.h"
#include "resolve/extraction.h"
#include "resolve/page_scrape.h"
#include "resolve/play_api.h"
#include "resolve/text.h"

ResolutionRun::ResolutionRun(Resolver& resolver, const RunStart& start, QObject* parent)
    : QObject(parent), mResolver(resolver), mLimits(resolver.fetchLimits()),
      mBuffer(upToNul(start.fetchBuffer)) {
    mResult.input = upToNul(start.input);
    for (int i = 0; i < 5; ++i)
        mResult.slotTexts[i] = upToNul(start.slotTexts[i]);
}

ResolutionRun::~ResolutionRun() {
    abort();
}

void ResolutionRun::abort() {
    if (mAborted || mResult.finished)
        return;
    mAborted = true;
    if (mStarted)
        qCInfo(lcRun).noquote() << "run of" << mResult.input << "given up before its end";
    for (Fetch* fetch : {mFetch.data(), mAnswerFetch.data()})
        if (fetch)
            fetch->abort();
}

void ResolutionRun::start() {
    if (mStarted || mAborted)
        return;
    mStarted = true;
    mResult.timeoutMs = mLimits.timeoutMs;
    mAddress = mResult.input;
    if (const std::optional<QString> normalised = normaliseAddress(mAddress)) {
        mAddress = *normalised;
        mResult.address = mAddress;
        emit addressNormalised(mAddress);
        if (mAborted)
            return;
    }
    // An address typed without its scheme still names the site's page; it stays as typed for
    // every step but the fetch.
    mResult.pageAddress =
        pos(mAddress, u"http") == 0 ? QStringLiteral("http://") + mAddress.trimmed() : mAddress;
    mFetch = mResolver.fetcher().get(mResult.pageAddress, mLimits);
    connect(mFetch, &Fetch::finished, this, &ResolutionRun::onPage);
    // The play query needs only the address and the clock, not the page: it goes out beside the
    // page's request, and its answer waits until the page's steps are done. The steps still come
    // in their order, but the query's round trip is hidden under the page's.
    // Figure: Enter to the five addresses against the page's own fetch on a real line.
    queryPlayApi();
}

void ResolutionRun::onPage(const FetchResult& page) {
    mFetch = nullptr;
    std::optional<QString> text;
    if (!page.ok())
        mResult.pageError = page.error;
    else
        text = DecodeUtf8(*page.body);
    // The buffer keeps the text before its first NUL; without a page, the steps cut from what
    // the buffer still holds.
    if (text) {
        mBuffer = upToNul(*text);
        mResult.pageText = mBuffer;
        emit pageFetched(mBuffer);
        if (mAborted)
            return;
    }
    mResult.episodes = scrapeEpisodes(mBuffer, mAddress);
    emit episodesFound(mResult.episodes);
    if (mAborted)
        return;
    if (const std::optional<QString> title = scrapeTitle(mBuffer)) {
        mResult.title = *title;
        emit titleFound(*title);
        if (mAborted)
            return;
    }
    if (const std::optional<QString> id = videoId(mAddress)) {
        mResult.videoId = *id;
        emit videoIdFound(*id);
        if (mAborted)
            return;
    }
    mPageDone = true;
    queryPlayApi();
    if (!mResult.key)
        extractAddresses(); // no query went out; the buffer still holds the page
    else if (mAnswer)
        onAnswer(*std::exchange(mAnswer, std::nullopt));
}

void ResolutionRun::queryPlayApi() {
    if (std::exchange(mQueried, true))
        return;
    const std::optional<qint32> t = timeValue(QDateTime::currentDateTime());
    const std::optional<int> key = t ? mResolver.keyFor(*t) : std::nullopt;
    if (!key)
        return;
    mResult.key = *key;
    const SiteConfig& config = mResolver.config();
    mAnswerFetch =
        mResolver.fetcher().get(playApiAddress(config.apiHost, config.pageHost,
                                               videoId(mAddress).value_or(QString()), *mResult.key),
                                mLimits);
    connect(mAnswerFetch, &Fetch::finished, this, [this](const FetchResult& answer) {
        mAnswerFetch = nullptr;
        if (mPageDone)
            onAnswer(answer);
        else
            mAnswer = answer;
    });
}

void ResolutionRun::onAnswer(const FetchResult& answer) {
    if (answer.ok()) {
        mBuffer = upToNul(QString::fromUtf8(*answer.body));
        mResult.answer = mBuffer;
        emit answerFetched(mBuffer);
        if (mAborted)
            return;
    } else {
        mResult.answerError = answer.error;
    }
    extractAddresses();
}

void ResolutionRun::extractAddresses() {
    const QString answer = mBuffer;
    const QString tail = addressTail().value_or(QString());
    const auto& table = qualitySlots();
    for (int i = 0; i < 5; ++i) {
        if (!answer.contains(table[i].gate)) {
            if (i > 0)
                finish(RunFailure::None);
            else if (!mResult.key)
                finish(RunFailure::Key);
            else if (mResult.answerError)
                finish(RunFailure::AnswerFetch);
            else
                finish(RunFailure::NoFirstQuality);
            return;
        }
        mResult.slotTexts[i] = fillSlot(answer, i, tail, mResult.slotTexts[i]);
        mResult.filled = i + 1;
        emit slotFilled(i, mResult.slotTexts[i]);
        if (mAborted)
            return;
    }
    finish(RunFailure::None);
}

void ResolutionRun::finish(RunFailure failure) {
    // Addresses found for the id of a page that did not come resolve no page.
    mResult.failure =
        failure == RunFailure::None && mResult.pageError ? RunFailure::PageFetch : failure;
    mResult.finished = true;
    if (!mResult.resolved())
        qCInfo(lcRun).noquote() << "run of" << mResult.input
                                << "found no addresses:" << mResult.describeFailure();
    emit finished(mResult);
}
