#include "core/page_resolver.h"

#include <utility>

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

#include "codec/utf8.h"
#include "resolve/extraction.h"
#include "resolve/page_scrape.h"
#include "resolve/play_api.h"

namespace {
using namespace Qt::Literals::StringLiterals;
constexpr int kDefaultTimeoutMs = 30'000;
constexpr qint64 kMaxBody = 64LL * 1024 * 1024;
} // namespace

const std::array<QString, 5>& qualityCodes() {
    static const std::array<QString, 5> kCodes{u"350"_s, u"1000"_s, u"1300"_s, u"720p"_s,
                                               u"1080p"_s};
    return kCodes;
}

const std::array<QString, 5>& qualityCaptions() {
    static const std::array<QString, 5> kCaptions{u"标清"_s, u"高清"_s, u"超清"_s, u"720P"_s,
                                                  u"1080P"_s};
    return kCaptions;
}

std::optional<int> Resolution::bestQuality() const {
    for (int i = 4; i >= 0; --i)
        if (!addresses[i].isEmpty())
            return i;
    return std::nullopt;
}

struct PageResolver::Impl {
    QNetworkAccessManager manager;
    QNetworkReply* reply = nullptr;
    QTimer limit;
    QByteArray body;
    QString failure;
    int timeoutMs = kDefaultTimeoutMs;
    bool running = false;
};

PageResolver::PageResolver(const SiteConfig& config, QObject* parent)
    : QObject(parent), mImpl(std::make_unique<Impl>()) {
    mConfig = config;
    mImpl->limit.setSingleShot(true);
    connect(&mImpl->limit, &QTimer::timeout, this, [this] {
        if (mImpl->reply) {
            mImpl->failure = u"timed out after %1 s"_s.arg(mImpl->timeoutMs / 1000.0);
            mImpl->reply->abort();
        }
    });
}

PageResolver::~PageResolver() {
    abort();
}

void PageResolver::setTimeoutMs(int ms) {
    mImpl->timeoutMs = ms > 0 ? ms : kDefaultTimeoutMs;
}

bool PageResolver::isRunning() const {
    return mImpl->running;
}

void PageResolver::abort() {
    mImpl->limit.stop();
    if (QNetworkReply* reply = std::exchange(mImpl->reply, nullptr)) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    mImpl->running = false;
}

void PageResolver::fetch(const QString& url,
                         void (PageResolver::*then)(std::optional<QByteArray>)) {
    const QUrl target(url);
    if (!target.isValid() || target.scheme().isEmpty() || target.host().isEmpty()) {
        mImpl->failure = u"not a fetchable address: %1"_s.arg(url);
        QTimer::singleShot(0, this, [this, then] { (this->*then)(std::nullopt); });
        return;
    }
    QNetworkRequest request(target);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(10);
    mImpl->failure.clear();
    mImpl->body.clear();
    QNetworkReply* reply = mImpl->manager.get(request);
    mImpl->reply = reply;
    reply->setReadBufferSize(1 << 20);
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        mImpl->body += reply->readAll();
        if (mImpl->body.size() > kMaxBody) {
            mImpl->failure = u"the answer is larger than 64 MiB"_s;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, then] {
        mImpl->limit.stop();
        mImpl->reply = nullptr;
        reply->deleteLater();
        if (reply->isOpen()) // an aborted reply is closed
            mImpl->body += reply->readAll();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (mImpl->failure.isEmpty() && reply->error() != QNetworkReply::NoError && status < 400)
            mImpl->failure = reply->errorString();
        if (mImpl->failure.isEmpty() && status >= 400)
            mImpl->failure = u"HTTP %1 %2"_s.arg(status).arg(QString::fromLatin1(
                reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray()));
        (this->*then)(mImpl->failure.isEmpty() ? std::optional(mImpl->body) : std::nullopt);
    });
    mImpl->limit.start(mImpl->timeoutMs);
}

void PageResolver::start(const QString& input) {
    abort();
    mResult = {};
    mPageText.clear();
    mPageFailure.clear();
    mImpl->running = true;
    mResult.page = normaliseAddress(input).value_or(input);
    fetch(mResult.page, &PageResolver::pageFetched);
}

void PageResolver::pageFetched(std::optional<QByteArray> page) {
    QString text;
    if (page)
        text = DecodeUtf8(*page).value_or(QString());
    else
        mPageFailure = mImpl->failure;
    const EpisodeLists lists = scrapeEpisodes(text, mResult.page);
    mResult.episodeUrls = lists.urls;
    mResult.episodeTitles = lists.titles;
    mResult.title = scrapeTitle(text).value_or(QString());
    mResult.videoId = videoId(mResult.page).value_or(QString());
    mPageText = text;
    const std::optional<qint32> t = timeValue(QDateTime::currentDateTime());
    if (!t) {
        answerFetched(std::nullopt);
        return;
    }
    fetch(playApiAddress(mConfig.apiHost, mConfig.pageHost, mResult.videoId, timeKey(*t)),
          &PageResolver::answerFetched);
}

void PageResolver::answerFetched(std::optional<QByteArray> answer) {
    mImpl->running = false;
    const QString text = answer ? QString::fromUtf8(*answer) : mPageText;
    const QString tail = addressTail().value_or(QString());
    const auto& table = qualitySlots();
    for (int i = 0; i < 5; ++i) {
        if (!text.contains(table[i].gate))
            break;
        mResult.addresses[i] = fillSlot(text, i, tail, QString());
    }
    if (!mPageFailure.isEmpty()) {
        mResult.failureKind = Failure::PageFetch;
        mResult.failureDetail = mPageFailure;
        mResult.failure = u"page fetch failed: "_s + mPageFailure;
    } else if (!answer) {
        mResult.failureKind = Failure::AnswerFetch;
        mResult.failureDetail = mImpl->failure;
        mResult.failure = u"play-API fetch failed: "_s + mImpl->failure;
    } else if (mResult.addresses[0].isEmpty()) {
        mResult.failureKind = Failure::NoAddress;
        mResult.failure = u"no 标清 address in the play-API answer"_s;
    }
    emit finished();
}
