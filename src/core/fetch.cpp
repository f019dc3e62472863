#include "core/fetch.h"

#include <algorithm>

#include <QNetworkProxyFactory>
#include <QSslSocket>
#include <QTcpSocket>

#include <zlib.h>

#include "core/logging.h"

// A gzip or deflate body inflated as it arrives.
class Inflater {
public:
    Inflater() { mOk = inflateInit2(&mStream, 15 + 32) == Z_OK; } // gzip or zlib, by its head
    ~Inflater() { inflateEnd(&mStream); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Appends what coded inflates to to out; false on a body that does not inflate.
    bool inflate(QByteArrayView coded, QByteArray& out) {
        mStream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(coded.data()));
        mStream.avail_in = static_cast<uInt>(coded.size());
        while (mOk && mStream.avail_in > 0) {
            char chunk[64 * 1024];
            mStream.next_out = reinterpret_cast<Bytef*>(chunk);
            mStream.avail_out = sizeof chunk;
            const int status = ::inflate(&mStream, Z_NO_FLUSH);
            out.append(chunk, qsizetype(sizeof chunk - mStream.avail_out));
            if (status == Z_STREAM_END)
                mOk = inflateReset(&mStream) == Z_OK; // gzip may hold several members
            else if (status != Z_OK && status != Z_BUF_ERROR)
                mOk = false;
        }
        return mOk;
    }

private:
    z_stream mStream{};
    bool mOk = false;
};

namespace {
// A head, or a chunk-size line, longer than this is no answer to a GET: the fetch fails
// rather than reading on.
constexpr qsizetype kMaxChunkLine = 4096;
// A body that inflates far past its coded size is refused before it fills the cap.
constexpr qint64 kBombRatio = 40;
constexpr qint64 kBombFloor = 10 * 1024 * 1024;
} // namespace

Fetch::Fetch(const QString& url, const FetchLimits& limits, QObject* parent)
    : QObject(parent), mLimits(limits) {
    mResult.url = url;
    const QUrl target(url);
    const QString scheme = target.scheme().toLower();
    if (!target.isValid() || target.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        failSoon({FetchError::Kind::BadAddress, 0, {}});
        return;
    }
    mLimit.setSingleShot(true);
    connect(&mLimit, &QTimer::timeout, this, [this] {
        fail({FetchError::Kind::Timeout, 0, QStringLiteral("%1 ms").arg(mLimits.timeoutMs)});
    });
    mLimit.start(mLimits.timeoutMs);
    request(target);
}

Fetch::~Fetch() = default;

void Fetch::request(const QUrl& target) {
    mTarget = target;
    closeSocket();
    mIn.clear();
    mStage = Stage::Head;
    mStatus = 0;
    mHeaders.clear();
    const bool secure = target.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    if (secure)
        mSocket = std::make_unique<QSslSocket>();
    else
        mSocket = std::make_unique<QTcpSocket>();
    // A proxy from the environment (http_proxy and the like), as a browser on the desktop uses.
    mSocket->setProxy(QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(target))
                          .value(0, QNetworkProxy(QNetworkProxy::NoProxy)));
    QTcpSocket* socket = mSocket.get();
    connect(socket, &QTcpSocket::readyRead, this, &Fetch::onReadable);
    connect(socket, &QTcpSocket::disconnected, this, &Fetch::onClosed);
    connect(socket, &QTcpSocket::errorOccurred, this,
            [this, socket](QAbstractSocket::SocketError e) {
                // The server closing the connection ends a body sent without a length.
                if (e == QAbstractSocket::RemoteHostClosedError)
                    onClosed();
                else
                    fail({FetchError::Kind::Network, mStatus, socket->errorString()});
            });
    QByteArray path = target.path(QUrl::FullyEncoded).toLatin1();
    if (path.isEmpty())
        path = "/";
    if (target.hasQuery())
        path += '?' + target.query(QUrl::FullyEncoded).toLatin1();
    const int port = target.port(secure ? 443 : 80);
    const QByteArray host = target.host(QUrl::FullyEncoded).toLatin1() +
                            (target.port() < 0 ? QByteArray() : ':' + QByteArray::number(port));
    const QByteArray head = "GET " + path + " HTTP/1.1\r\nHost: " + host +
                            "\r\nAccept: */*\r\nAccept-Encoding: gzip, deflate\r\n"
                            "Connection: close\r\nUser-Agent: Mozilla/5.0\r\n\r\n";
    if (secure) {
        auto* ssl = static_cast<QSslSocket*>(socket);
        connect(ssl, &QSslSocket::encrypted, this, [ssl, head] { ssl->write(head); });
        ssl->connectToHostEncrypted(target.host(), quint16(port));
    } else {
        connect(socket, &QTcpSocket::connected, this, [socket, head] { socket->write(head); });
        socket->connectToHost(target.host(), quint16(port));
    }
}

void Fetch::onReadable() {
    if (mEnded || !mSocket)
        return;
    mIn += mSocket->readAll();
    bool more = true;
    while (more && !mEnded) {
        switch (mStage) {
        case Stage::Head:
            more = takeHead();
            break;
        case Stage::Body:
            more = takeBody();
            break;
        case Stage::ChunkSize:
        case Stage::ChunkData:
        case Stage::ChunkEnd:
            more = takeChunked();
            break;
        case Stage::Done:
            more = false;
            break;
        }
    }
}

bool Fetch::takeHead() {
    const qsizetype end = mIn.indexOf("\r\n\r\n");
    if (end < 0) {
        if (mIn.size() > mLimits.maxHead)
            fail({FetchError::Kind::HeadTooLarge, 0,
                  QStringLiteral("over %1 bytes").arg(mLimits.maxHead)});
        return false;
    }
    if (end > mLimits.maxHead) {
        fail({FetchError::Kind::HeadTooLarge, 0,
              QStringLiteral("over %1 bytes").arg(mLimits.maxHead)});
        return false;
    }
    const QList<QByteArray> lines = mIn.first(end).split('\n');
    mIn.remove(0, end + 4);
    const QList<QByteArray> status = lines.value(0).trimmed().split(' ');
    bool ok = false;
    mStatus = status.value(1).toInt(&ok);
    if (!status.value(0).startsWith("HTTP/1.") || !ok) {
        fail({FetchError::Kind::Network, 0, QStringLiteral("not an HTTP answer")});
        return false;
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            mHeaders.insert(lines[i].first(colon).trimmed().toLower(),
                            lines[i].sliced(colon + 1).trimmed());
    }
    if (mStatus == 301 || mStatus == 302 || mStatus == 303 || mStatus == 307 || mStatus == 308) {
        const QUrl next = mTarget.resolved(QUrl::fromEncoded(mHeaders.value("location")));
        const bool lessSafe =
            mTarget.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
            next.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0;
        const QString scheme = next.scheme().toLower();
        if (lessSafe || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
            fail({FetchError::Kind::Redirects, mStatus, QStringLiteral("an unsafe redirect")});
        else if (++mRedirects > mLimits.maxRedirects)
            fail({FetchError::Kind::Redirects, mStatus, QStringLiteral("too many redirects")});
        else
            request(next);
        return false;
    }
    if (mStatus >= 400) {
        fail({FetchError::Kind::HttpStatus, mStatus, {}});
        return false;
    }
    const QByteArray encoding = mHeaders.value("content-encoding").toLower();
    if (encoding == "gzip" || encoding == "x-gzip" || encoding == "deflate")
        mInflater = std::make_unique<Inflater>();
    if (mHeaders.contains("content-length")) {
        bool valid = false;
        mLength = mHeaders.value("content-length").toLongLong(&valid);
        if (!valid || *mLength < 0) {
            fail({FetchError::Kind::Network, mStatus, QStringLiteral("a bad Content-Length")});
            return false;
        }
    }
    if (mHeaders.value("transfer-encoding").toLower().contains("chunked")) {
        mLength.reset();
        mStage = Stage::ChunkSize;
        return true;
    }
    // One allocation for a body of announced size, as long as it is within the cap.
    if (mLength && *mLength > mLimits.maxBody) {
        fail({FetchError::Kind::TooLarge, 0, QStringLiteral("%1 bytes announced").arg(*mLength)});
        return false;
    }
    if (mLength && !mInflater)
        mBody.reserve(*mLength);
    mStage = Stage::Body;
    return true;
}

bool Fetch::takeBody() {
    const qsizetype n = mLength ? std::min<qint64>(mIn.size(), *mLength - mCoded) : mIn.size();
    if (n > 0 && !append(QByteArrayView(mIn).first(n)))
        return false;
    mIn.remove(0, n);
    if (mLength && mCoded >= *mLength)
        complete();
    return false;
}

bool Fetch::takeChunked() {
    switch (mStage) {
    case Stage::ChunkSize: {
        const qsizetype eol = mIn.indexOf("\r\n");
        if (eol < 0 || eol > kMaxChunkLine) {
            if (eol > kMaxChunkLine || mIn.size() > kMaxChunkLine)
                fail({FetchError::Kind::Network, mStatus, QStringLiteral("a bad chunk size line")});
            return false;
        }
        bool ok = false;
        const QByteArray size = mIn.first(eol).split(';').value(0).trimmed();
        mChunkLeft = size.toLongLong(&ok, 16);
        mIn.remove(0, eol + 2);
        if (!ok || mChunkLeft < 0) {
            fail({FetchError::Kind::Network, mStatus, QStringLiteral("a bad chunk size line")});
            return false;
        }
        if (mChunkLeft == 0) {
            complete(); // the trailer, if any, is not wanted
            return false;
        }
        mStage = Stage::ChunkData;
        return true;
    }
    case Stage::ChunkData: {
        const qsizetype n = std::min<qint64>(mIn.size(), mChunkLeft);
        if (n == 0)
            return false;
        if (!append(QByteArrayView(mIn).first(n)))
            return false;
        mIn.remove(0, n);
        mChunkLeft -= n;
        if (mChunkLeft == 0)
            mStage = Stage::ChunkEnd;
        return true;
    }
    case Stage::ChunkEnd:
        if (mIn.size() < 2)
            return false;
        mIn.remove(0, 2);
        mStage = Stage::ChunkSize;
        return true;
    default:
        return false;
    }
}

bool Fetch::append(QByteArrayView coded) {
    mCoded += coded.size();
    if (mInflater) {
        if (!mInflater->inflate(coded, mBody)) {
            fail({FetchError::Kind::Network, mStatus,
                  QStringLiteral("the body does not decompress")});
            return false;
        }
        if (mBody.size() > kBombFloor && mBody.size() > kBombRatio * mCoded) {
            fail({FetchError::Kind::Network, mStatus,
                  QStringLiteral("decompressing the body would take over %1 times its size")
                      .arg(kBombRatio)});
            return false;
        }
    } else {
        mBody.append(coded);
    }
    if (mBody.size() > mLimits.maxBody) {
        fail({FetchError::Kind::TooLarge, 0, QStringLiteral("over %1 bytes").arg(mLimits.maxBody)});
        return false;
    }
    return true;
}

// The connection closed: the end of a body without a length, or an answer cut short.
void Fetch::onClosed() {
    if (mEnded)
        return;
    if (mSocket && mSocket->bytesAvailable() > 0)
        onReadable();
    if (mEnded)
        return;
    if (mStage == Stage::Body && !mLength) {
        complete();
        return;
    }
    if (mStage == Stage::Body)
        fail({FetchError::Kind::Network, mStatus,
              QStringLiteral("the body ended after %1 of %2 bytes").arg(mCoded).arg(*mLength)});
    else
        fail({FetchError::Kind::Network, mStatus, QStringLiteral("the connection closed early")});
}

void Fetch::complete() {
    if (mEnded)
        return;
    mStage = Stage::Done;
    mResult.body = std::move(mBody);
    end();
    emit finished(mResult);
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

void Fetch::fail(FetchError error) {
    if (mEnded)
        return;
    qCInfo(lcFetch).noquote() << "GET" << mResult.url << "failed:" << error.describe();
    mResult.error = std::move(error);
    end();
    emit finished(mResult);
}

void Fetch::closeSocket() {
    if (!mSocket)
        return;
    // Closed at once, so the server sees the fetch given up; deleted once its own reports are
    // done, as this may be one of them.
    QTcpSocket* socket = mSocket.release();
    disconnect(socket, nullptr, this, nullptr);
    socket->abort();
    socket->deleteLater();
}

void Fetch::end() {
    mEnded = true;
    mLimit.stop();
    closeSocket();
    mIn.clear();
    deleteLater();
}
