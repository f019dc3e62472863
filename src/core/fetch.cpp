#include "core/fetch.h"

#include <QUrl>

#include "core/logging.h"

Fetch::Fetch(const QString& url, HttpClient* client, const FetchLimits& limits, QObject* parent)
    : QObject(parent), mLimits(limits) {
    mResult.url = url;
    const QUrl target(url);
    if (!target.isValid() || target.scheme().isEmpty() || target.host().isEmpty()) {
        failSoon({FetchError::Kind::BadAddress, 0, {}});
        return;
    }
    if (!client) {
        failSoon({FetchError::Kind::Network, 0, QStringLiteral("the network plugin is missing")});
        return;
    }
    mRequest = client->get(target, {mLimits.maxRedirects, mLimits.readBuffer}, this);
    mLimit.setSingleShot(true);
    connect(&mLimit, &QTimer::timeout, this, [this] {
        fail({FetchError::Kind::Timeout, 0, QStringLiteral("%1 ms").arg(mLimits.timeoutMs)});
    });
    mLimit.start(mLimits.timeoutMs);
}

// Reported from the event loop, like every other outcome.
void Fetch::failSoon(FetchError error) {
    QMetaObject::invokeMethod(
        this, [this, error] { fail(error); }, Qt::QueuedConnection);
}

void Fetch::abort() {
    if (mEnded)
        return;
    end();
}

void Fetch::httpHeaders() {
    emit responding();
    if (mEnded)
        return;
    // One allocation for a body of announced size, as long as it is within the cap.
    const qint64 length = mRequest->contentLength().value_or(0);
    if (length > mLimits.maxBody)
        fail({FetchError::Kind::TooLarge, 0, QStringLiteral("%1 bytes announced").arg(length)});
    else if (length > 0)
        mBody.reserve(length);
}

void Fetch::httpData() {
    takeAvailable();
    if (mBody.size() > mLimits.maxBody)
        fail({FetchError::Kind::TooLarge, 0, QStringLiteral("over %1 bytes").arg(mLimits.maxBody)});
    else
        emit received();
}

// A reply reports some errors (a body that does not decompress) and then never finishes: the
// error itself ends the fetch.
void Fetch::httpFailed(bool redirects, const QString& text) {
    const int status = mRequest->status();
    if (status >= 400)
        fail({FetchError::Kind::HttpStatus, status, {}});
    else if (redirects)
        fail({FetchError::Kind::Redirects, status, text});
    else
        fail({FetchError::Kind::Network, status, text});
}

void Fetch::takeAvailable() {
    // Read straight into the body, which was reserved for an announced length, rather than
    // into a chunk of its own that is then copied.
    const qint64 available = mRequest->bytesAvailable();
    if (available <= 0)
        return;
    const qsizetype had = mBody.size();
    mBody.resize(had + available);
    const qint64 got = mRequest->read(mBody.data() + had, available);
    mBody.truncate(had + std::max<qint64>(got, 0));
}

void Fetch::httpDone() {
    if (mEnded)
        return;
    if (mRequest->failed())
        return; // its failure has ended the fetch already
    takeAvailable();
    if (mBody.size() > mLimits.maxBody) {
        fail({FetchError::Kind::TooLarge, 0, QStringLiteral("over %1 bytes").arg(mLimits.maxBody)});
        return;
    }
    const int status = mRequest->status();
    if (status >= 400) {
        fail({FetchError::Kind::HttpStatus, status, {}});
        return;
    }
    // A connection reset in the body can end the reply without an error; a body shorter than
    // announced is no complete body. (An encoded body's length is that of its coded form.)
    const std::optional<qint64> announced = mRequest->contentLength();
    const QByteArray encoding = mRequest->header("Content-Encoding").trimmed().toLower();
    if (announced && (encoding.isEmpty() || encoding == "identity") && mBody.size() < *announced) {
        fail({FetchError::Kind::Network, status,
              QStringLiteral("the body ended after %1 of %2 bytes")
                  .arg(mBody.size())
                  .arg(*announced)});
        return;
    }
    mResult.body = std::move(mBody);
    end();
    emit finished(mResult);
}

void Fetch::fail(FetchError error) {
    if (mEnded)
        return;
    qCInfo(lcFetch).noquote() << "GET" << mResult.url << "failed:" << error.describe();
    mResult.error = std::move(error);
    end();
    emit finished(mResult);
}

void Fetch::end() {
    mEnded = true;
    mLimit.stop();
    // Ending the request closes the connection, so the server sees the fetch given up.
    mRequest.reset();
    deleteLater();
}
