#include "core/fetch.h"

#include <QNetworkReply>

#include "core/logging.h"

Fetch::Fetch(const QString& url, QNetworkReply* reply, const FetchLimits& limits, QObject* parent)
    : QObject(parent), mReply(reply), mLimits(limits) {
    mResult.url = url;
    if (!mReply) {
        // Reported from the event loop, like every other outcome.
        QMetaObject::invokeMethod(
            this,
            [this] {
                fail({FetchError::Kind::BadAddress, 0, {}});
            },
            Qt::QueuedConnection);
        return;
    }
    // Without a read buffer limit the network thread would pull a huge body into memory faster
    // than the cap below can stop it.
    mReply->setReadBufferSize(mLimits.readBuffer);
    connect(mReply, &QNetworkReply::metaDataChanged, this, &Fetch::onMetaData);
    connect(mReply, &QNetworkReply::readyRead, this, &Fetch::onReadyRead);
    // A reply reports some errors (a body that does not decompress) and then never finishes:
    // the error itself ends the fetch.
    connect(mReply, &QNetworkReply::errorOccurred, this, [this](QNetworkReply::NetworkError code) {
        const int status = mReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 400)
            fail({FetchError::Kind::HttpStatus, status, {}});
        else if (code == QNetworkReply::TooManyRedirectsError ||
                 code == QNetworkReply::InsecureRedirectError)
            fail({FetchError::Kind::Redirects, status, mReply->errorString()});
        else
            fail({FetchError::Kind::Network, status, mReply->errorString()});
    });
    connect(mReply, &QNetworkReply::finished, this, &Fetch::onFinished);
    mLimit.setSingleShot(true);
    connect(&mLimit, &QTimer::timeout, this, [this] {
        fail({FetchError::Kind::Timeout, 0, QStringLiteral("%1 ms").arg(mLimits.timeoutMs)});
    });
    mLimit.start(mLimits.timeoutMs);
}

Fetch::~Fetch() {
    releaseReply();
}

void Fetch::abort() {
    if (mEnded)
        return;
    end();
}

void Fetch::onMetaData() {
    emit responding();
    if (mEnded)
        return;
    // One allocation for a body of announced size, as long as it is within the cap.
    const qint64 length = mReply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if (length > mLimits.maxBody)
        fail({FetchError::Kind::TooLarge, 0, QStringLiteral("%1 bytes announced").arg(length)});
    else if (length > 0)
        mBody.reserve(length);
}

void Fetch::onReadyRead() {
    takeAvailable();
    if (mBody.size() > mLimits.maxBody)
        fail({FetchError::Kind::TooLarge, 0, QStringLiteral("over %1 bytes").arg(mLimits.maxBody)});
    else
        emit received();
}

void Fetch::takeAvailable() {
    // Read straight into the body, which was reserved for an announced length, rather than
    // into a chunk of its own that is then copied.
    const qint64 available = mReply->bytesAvailable();
    if (available <= 0)
        return;
    const qsizetype had = mBody.size();
    mBody.resize(had + available);
    const qint64 got = mReply->read(mBody.data() + had, available);
    mBody.truncate(had + std::max<qint64>(got, 0));
}

void Fetch::onFinished() {
    if (mEnded)
        return;
    if (mReply->error() != QNetworkReply::NoError)
        return; // errorOccurred has ended the fetch already
    takeAvailable();
    if (mBody.size() > mLimits.maxBody) {
        fail({FetchError::Kind::TooLarge, 0, QStringLiteral("over %1 bytes").arg(mLimits.maxBody)});
        return;
    }
    const int status = mReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 400) {
        fail({FetchError::Kind::HttpStatus, status, {}});
        return;
    }
    // A connection reset in the body can end the reply without an error; a body shorter than
    // announced is no complete body. (An encoded body's length is that of its coded form.)
    const QVariant announced = mReply->header(QNetworkRequest::ContentLengthHeader);
    const QByteArray encoding = mReply->rawHeader("Content-Encoding").trimmed().toLower();
    if (announced.isValid() && (encoding.isEmpty() || encoding == "identity") &&
        mBody.size() < announced.toLongLong()) {
        fail({FetchError::Kind::Network, status,
              QStringLiteral("the body ended after %1 of %2 bytes")
                  .arg(mBody.size())
                  .arg(announced.toLongLong())});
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
    releaseReply();
    deleteLater();
}

void Fetch::releaseReply() {
    if (!mReply)
        return;
    // Ending the request closes the connection, so the server sees the fetch given up. A reply
    // that has reported an error already is ended by its deletion: an abort would report again.
    mReply->disconnect(this);
    if (mReply->error() == QNetworkReply::NoError)
        mReply->abort();
    mReply->deleteLater();
    mReply = nullptr;
}
