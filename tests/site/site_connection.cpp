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
    SiteRequest request{first[0], first[1], {}, {}};
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                   lines[i].mid(colon + 1).trimmed());
    }
    // HTTP/1.0 closes unless asked not to; recorded as the header HTTP/1.1 would send.
    if (first[2] == "HTTP/1.0" && !request.headers.contains("connection"))
        request.headers.insert("connection", "close");
    return request;
}

bool asksForClose(const SiteRequest& request) {
    for (const QByteArray& token : request.headers.value("connection").toLower().split(','))
        if (token.trimmed() == "close")
            return true;
    // A body whose end this site does not look for, or an answer whose body is not sent, would
    // leave the next request's bytes out of step.
    return request.headers.contains("transfer-encoding") || request.method == "HEAD";
}
} // namespace

SiteConnection::SiteConnection(QTcpSocket* socket, const QByteArray& local, Responder responder,
                               LineSource line, QObject* parent)
    : QObject(parent), mSocket(socket), mLocal(local), mResponder(std::move(responder)),
      mLineSource(std::move(line)) {
    mSocket->setParent(this);
    mPace.setSingleShot(true);
    mPace.setTimerType(Qt::PreciseTimer);
    connect(&mPace, &QTimer::timeout, this, &SiteConnection::writeMore);
    mDrip.setInterval(1000);
    connect(&mDrip, &QTimer::timeout, this, &SiteConnection::dripOne);
    connect(mSocket, &QTcpSocket::readyRead, this, &SiteConnection::readMore);
    connect(mSocket, &QTcpSocket::bytesWritten, this, &SiteConnection::writeMore);
    connect(mSocket, &QTcpSocket::disconnected, this, &SiteConnection::closed);
    readMore();
}

void SiteConnection::readMore() {
    mInput += mSocket->readAll(); // pipelined requests wait here for their turn
    if (mState == State::Idle)
        nextRequest();
}

void SiteConnection::nextRequest() {
    if (mState != State::Idle)
        return;
    if (mSkip > 0) {
        const qint64 drop = qMin<qint64>(mSkip, mInput.size());
        mInput.remove(0, drop);
        mSkip -= drop;
        if (mSkip > 0)
            return;
    }
    const qsizetype end = mInput.indexOf("\r\n\r\n");
    if (end < 0 && mInput.size() <= kMaxHead)
        return;
    auto request = end < 0 ? std::nullopt : parseHead(mInput.left(end));
    mInput.remove(0, request ? end + 4 : mInput.size());
    mState = State::Waiting;
    mTarget = request ? request->target : QByteArray();
    mCloseAfter = !request || asksForClose(*request);
    if (request) {
        request->local = mLocal;
        mSkip = qMax(0LL, request->headers.value("content-length").toLongLong());
    }
    const SiteResponse response =
        request ? mResponder(*request)
                : SiteResponse::bytes(400, QByteArrayLiteral("text/plain; charset=utf-8"),
                                      QByteArrayLiteral("bad request\n"));
    const Line line = mLineSource();
    mBytesPerSecond = line.bytesPerSecond;
    const int delayMs = mAnswers++ == 0 ? 2 * line.delayMs : line.delayMs;
    if (delayMs > 0) // a client that gives up meanwhile closes the socket, and this timer dies
        QTimer::singleShot(delayMs, this, [this, response] { respond(response); });
    else
        respond(response);
}

void SiteConnection::respond(const SiteResponse& response) {
    mResponse = response;
    mSent = 0;
    mState = State::Sending;
    mLine.start();
    if (mResponse.delivery == SiteResponse::Delivery::Silent)
        return;
    if (mResponse.delivery == SiteResponse::Delivery::Raw) {
        mCloseAfter = true;
        mEnd = mResponse.length;
        writeMore();
        return;
    }
    // Only a whole body whose end the client can see leaves the connection usable.
    mCloseAfter = mCloseAfter || mResponse.delivery != SiteResponse::Delivery::Whole ||
                  mResponse.framing == SiteResponse::Framing::Close;
    const QByteArray& eol = mResponse.lineEnd;
    QByteArray head = mResponse.interim + "HTTP/1.1 " + QByteArray::number(mResponse.status) + ' ' +
                      reasonPhrase(mResponse.status) + eol;
    for (const auto& [name, value] : mResponse.headers)
        head += name + ": " + value + eol;
    if (mResponse.framing == SiteResponse::Framing::Length)
        head += "Content-Length: " + QByteArray::number(mResponse.length) + eol;
    if (mCloseAfter)
        head += "Connection: close" + eol;
    mSocket->write(head + eol);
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
    if (mState != State::Sending || mResponse.delivery == SiteResponse::Delivery::Drip)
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
            mState = State::Finishing;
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
    if (mResponse.delivery == SiteResponse::Delivery::ResetMidBody ||
        mResponse.delivery == SiteResponse::Delivery::CutAt) {
        mState = State::Finishing;
        // Give the client a moment to read the half before the reset discards what is in flight.
        QTimer::singleShot(100, this, &SiteConnection::resetNow);
        return;
    }
    answered();
}

void SiteConnection::answered() {
    if (mCloseAfter) {
        mState = State::Finishing;
        mSocket->disconnectFromHost();
        return;
    }
    mState = State::Idle;
    mResponse = {};
    mEnd = 0;
    mSent = 0;
    // Queued: a pipelined request is answered from the loop, not from inside this write.
    QMetaObject::invokeMethod(this, &SiteConnection::nextRequest, Qt::QueuedConnection);
}

void SiteConnection::dripOne() {
    if (mSent >= mEnd) {
        mDrip.stop();
        mState = State::Finishing;
        mSocket->disconnectFromHost();
        return;
    }
    mSocket->write(mResponse.read(mSent++, 1));
}

void SiteConnection::closed() {
    if (mState == State::Waiting || mState == State::Sending)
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
