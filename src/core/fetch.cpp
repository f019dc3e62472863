/*
 * Collects one HTTP GET into a FetchResult by acting as the shared client's sink. The head is
 * checked for a success status, the body is gathered up to maxBody, and the end callback sets the
 * body or the error, emits finished once and schedules deletion. abort drops the transfer and
 * schedules deletion without a signal.
 */
#include "core/fetch.h"

#include "core/logging.h"

namespace {
using namespace Qt::Literals::StringLiterals;

} // namespace

Fetch::Fetch(const QString& url, const FetchLimits& limits, QObject* parent)
    : QObject(parent), mLimits(limits) {
    mResult.url = url;
    HttpRequest request{url};
    request.timeoutMs = limits.timeoutMs;
    request.maxHead = limits.maxHead;
    request.maxBody = limits.maxBody;
    request.maxRedirects = limits.maxRedirects;
    // The transfer reports back through this object's HttpSink callbacks.
    mTransfer = HttpClient::shared().start(request, this);
}

Fetch::~Fetch() = default;

HttpStop Fetch::httpHead(const HttpHead& head) {
    mStatus = head.status;
    // A 3xx that reaches this sink is reported as a redirect without a target. A status below 200
    // or from 400 up ends as HttpStatus.
    if (head.status >= 300 && head.status < 400)
        return FetchError{FetchError::Kind::Redirects, head.status,
                          u"a redirect without a target"_s};
    if (head.status >= 400 || head.status < 200)
        return FetchError{FetchError::Kind::HttpStatus, head.status, {}};
    // One allocation for a body of announced size; the cap was checked against it already.
    if (head.contentLength)
        mBody.reserve(*head.contentLength);
    return std::nullopt;
}

HttpStop Fetch::httpBody(QByteArrayView data) {
    mBody.append(data);
    // The cap is checked after each chunk, so the body can pass the cap by up to one chunk before
    // the fetch stops as TooLarge.
    if (mBody.size() > mLimits.maxBody)
        return FetchError{FetchError::Kind::TooLarge, mStatus,
                          u"over %1 bytes"_s.arg(mLimits.maxBody)};
    return std::nullopt;
}

void Fetch::httpEnd(const std::optional<FetchError>& error) {
    if (error) {
        qCInfo(lcFetch).noquote() << "GET" << mResult.url << "failed:" << error->describe();
        mResult.error = *error;
    } else {
        mResult.body = std::move(mBody);
    }
    mBody.clear();
    // The transfer is released before the signal, so an abort() from a slot finds no transfer and
    // does nothing.
    mTransfer.reset();
    emit finished(mResult);
    deleteLater();
}

void Fetch::abort() {
    // After the end, or after an earlier abort, there is no transfer, and this call returns at
    // once.
    if (!mTransfer)
        return;
    mTransfer.reset();
    deleteLater();
}
