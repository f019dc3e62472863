#include "site/site_connection.h"

#include <optional>

#include <sys/socket.h>

#include <QTcpSocket>

namespace {
constexpr qsizetype kMaxHead = 64 * 1024;
constexpr qint64 kChunk = 256 * 1024;
constexpr qint64 kLinePiece = 16 * 1024;
constexpr qint64 kWindow = 1024 * 1024; // queued bytes above which writing waits for the socket

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return QByteArrayLiteral("OK");
    case 206:
        return QByteArrayLiteral("Partial Content");
    case 302:
        return QByteArrayLiteral("Found");
    case 400:
        return QByteArrayLiteral("Bad Request");
    case 404:
        return QByteArrayLiteral("Not Found");
    case 405:
        return QByteArrayLiteral("Method Not Allowed");
    case 416:
        return QByteArrayLiteral("Range Not Satisfiable");
    case 500:
        return QByteArrayLiteral("Internal Server Error");
    default:
        return QByteArrayLiteral("Status");
    }
}

std::optional<SiteRequest> parseHead(const QByteArray& head) {
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    if (first.size() != 3 || !first[2].startsWith("HTTP/"))
        return std::nullopt;
    SiteRequest request{first[0], first[1], {}};
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                   lines[i].mid(colon + 1).trimmed());
    }
    return request;
}
} // namespace

SiteConnection::SiteConnection(QTcpSocket* socket, Responder responder, int delayMs,
                               qint64 bytesPerSecond, QObject* parent)
    : QObject(parent), mSocket(socket), mResponder(std::move(responder)), mDelayMs(delayMs),
      mBytesPerSecond(bytesPerSecond) {
    mSocket->setParent(this);
    mPace.setSingleShot(true);
    mPace.setTimerType(Qt::PreciseTimer);
    connect(&mPace, &QTimer::timeout, this, &SiteConnection::writeMore);
    mDrip.setInterval(1000);
    connect(&mDrip, &QTimer::timeout, this, &SiteConnection::dripOne);
    connect(mSocket, &QTcpSocket::readyRead, this, &SiteConnection::readHead);
    connect(mSocket, &QTcpSocket::bytesWritten, this, &SiteConnection::writeMore);
    connect(mSocket, &QTcpSocket::disconnected, this, &SiteConnection::closed);
    readHead();
}

void SiteConnection::readHead() {
    if (mResponded) {
        mSocket->readAll(); // one request per connection; anything further is ignored
        return;
    }
    mHead += mSocket->readAll();
    const qsizetype end = mHead.indexOf("\r\n\r\n");
    if (end < 0 && mHead.size() <= kMaxHead)
        return;
    mResponded = true;
    const auto request = end < 0 ? std::nullopt : parseHead(mHead.left(end));
    mHead.clear();
    mTarget = request ? request->target : QByteArray();
    const SiteResponse response =
        request ? mResponder(*request)
                : SiteResponse::bytes(400, QByteArrayLiteral("text/plain; charset=utf-8"),
                                      QByteArrayLiteral("bad request\n"));
    if (mDelayMs > 0) // a client that gives up meanwhile closes the socket, and this timer dies
        QTimer::singleShot(mDelayMs, this, [this, response] { respond(response); });
    else
        respond(response);
}

void SiteConnection::respond(const SiteResponse& response) {
    mResponse = response;
    mLine.start();
    if (mResponse.delivery == SiteResponse::Delivery::Silent)
        return;
    if (mResponse.delivery == SiteResponse::Delivery::Raw) {
        mEnd = mResponse.length;
        writeMore();
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(mResponse.status) + ' ' +
                      reasonPhrase(mResponse.status) + "\r\n";
    for (const auto& [name, value] : mResponse.headers)
        head += name + ": " + value + "\r\n";
    head +=
        "Content-Length: " + QByteArray::number(mResponse.length) + "\r\nConnection: close\r\n\r\n";
    mSocket->write(head);
    switch (mResponse.delivery) {
    case SiteResponse::Delivery::Drip:
        mEnd = mResponse.length;
        mDrip.start();
        return;
    case SiteResponse::Delivery::ResetMidBody:
        mEnd = mResponse.length / 2;
        break;
    case SiteResponse::Delivery::CutAt:
    case SiteResponse::Delivery::StallAt:
    case SiteResponse::Delivery::ShortAt:
        mEnd = qBound<qint64>(0, mResponse.cutAt, mResponse.length);
        break;
    default:
        mEnd = mResponse.length;
        break;
    }
    writeMore();
}

void SiteConnection::writeMore() {
    if (mFinishing || mResponse.delivery == SiteResponse::Delivery::Drip)
        return;
    while (mSent < mEnd && mSocket->bytesToWrite() < kWindow) {
        qint64 size = qMin(kChunk, mEnd - mSent);
        if (mBytesPerSecond > 0) {
            // A line of limited rate: never more out than the time since the body began allows,
            // in pieces of a few packets, as a line delivers them.
            const qint64 allowed =
                mLine.nsecsElapsed() / 1000 * mBytesPerSecond / 1'000'000 - mSent;
            const qint64 piece = qMin(kLinePiece, mEnd - mSent);
            if (allowed < piece) {
                if (!mPace.isActive())
                    mPace.start(int(qMax<qint64>(1, (piece - allowed) * 1000 / mBytesPerSecond)));
                return;
            }
            size = qMin(size, allowed);
        }
        const QByteArray part = mResponse.read(mSent, size);
        if (part.isEmpty()) { // the source ran dry (a clip file shrank): no way to keep the promise
            mFinishing = true;
            mSocket->abort();
            return;
        }
        mSocket->write(part);
        mSent += part.size();
    }
    if (mSent < mEnd || mSocket->bytesToWrite() > 0)
        return;
    if (mResponse.delivery == SiteResponse::Delivery::StallAt)
        return; // held open, silent, until the client gives up
    mFinishing = true;
    if (mResponse.delivery == SiteResponse::Delivery::ResetMidBody ||
        mResponse.delivery == SiteResponse::Delivery::CutAt) {
        // Give the client a moment to read the half before the reset discards what is in flight.
        QTimer::singleShot(100, this, &SiteConnection::resetNow);
        return;
    }
    mSocket->disconnectFromHost();
}

void SiteConnection::dripOne() {
    if (mSent >= mEnd) {
        mDrip.stop();
        mFinishing = true;
        mSocket->disconnectFromHost();
        return;
    }
    mSocket->write(mResponse.read(mSent++, 1));
}

void SiteConnection::closed() {
    if (mResponded && !mFinishing)
        emit abandoned(mTarget);
    deleteLater();
}

void SiteConnection::resetNow() {
    // A zero linger time turns the close into a reset instead of an orderly end of stream.
    const linger hard{1, 0};
    ::setsockopt(static_cast<int>(mSocket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard,
                 sizeof hard);
    mSocket->abort();
}
