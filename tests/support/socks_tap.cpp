/*
 * Relays SOCKS5 clients to an upstream proxy on loopback and records the destination each one
 * requests. A QTcpServer moved to a private thread accepts connections, and accept pairs each
 * client with a new upstream socket and forwards bytes both ways. A client's first bytes are
 * collected until destination() can parse its greeting and CONNECT request; note() then appends
 * the result under the mutex that requested() also takes. The constructor and destructor block on
 * that thread to start the server there and to delete it there.
 */
#include "support/socks_tap.h"

#include <memory>
#include <optional>

#include <QHostAddress>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>

using namespace Qt::Literals::StringLiterals;

namespace {
// The destination of the SOCKS5 request in what a client sent first (its greeting, then the
// request; no authentication, as microsocks runs without it), once all of it is there.
std::optional<QString> destination(const QByteArray& sent) {
    const auto byte = [&sent](qsizetype i) { return static_cast<quint8>(sent.at(i)); };
    if (sent.size() < 2)
        return std::nullopt;
    const qsizetype at = 2 + byte(1); // past the offered methods
    // The request header (version, command, reserved, address type) plus one more byte must be
    // present, so that byte(at + 4) can be read.
    if (sent.size() < at + 5)
        return std::nullopt;
    QString host;
    qsizetype port = 0;
    // The address type at at + 3 is 1 for IPv4, 3 for a length-prefixed name and 4 for IPv6.
    // Example: greeting 05 01 00 gives at = 3; a name "localhost" has its length byte 9 at offset
    // 7, the name at 8 to 16, and port = 3 + 5 + 9 = 17, so 19 bytes are needed.
    switch (byte(at + 3)) {
    case 1:
        // Four address bytes at at + 4 to at + 7, then the port.
        port = at + 8;
        if (sent.size() >= port + 2)
            host = QHostAddress(quint32(byte(at + 4)) << 24 | quint32(byte(at + 5)) << 16 |
                                quint32(byte(at + 6)) << 8 | quint32(byte(at + 7)))
                       .toString();
        break;
    case 3:
        port = at + 5 + byte(at + 4);
        if (sent.size() >= port + 2)
            host = QString::fromLatin1(sent.mid(at + 5, byte(at + 4)));
        break;
    case 4:
        // Sixteen address bytes start at at + 4, then the port.
        port = at + 20;
        if (sent.size() >= port + 2)
            host = u"[%1]"_s.arg(
                QHostAddress(reinterpret_cast<const quint8*>(sent.constData() + at + 4))
                    .toString());
        break;
    default:
        // An unknown address type still counts as parsed, so it is noted as "?" and not waited on.
        return u"?"_s;
    }
    // An empty host here means the address or port bytes have not all arrived yet.
    if (host.isEmpty())
        return std::nullopt;
    // The port is big-endian: bytes 1F 90 give 8080.
    return u"%1:%2"_s.arg(host).arg(byte(port) << 8 | byte(port + 1));
}
} // namespace

SocksTap::SocksTap(quint16 upstreamPort) : mServer(new QTcpServer) {
    mThread.setObjectName(u"socks-tap"_s);
    mServer->moveToThread(&mThread);
    mThread.start();
    // Blocks until the lambda has run on mThread; its return value, the port or 0, is stored in
    // mPort.
    QMetaObject::invokeMethod(
        mServer,
        [this, upstreamPort] {
            if (!mServer->listen(QHostAddress::LocalHost, 0))
                return quint16(0);
            // Using mServer as the context makes accept run on mThread.
            QObject::connect(mServer, &QTcpServer::newConnection, mServer,
                             [this, upstreamPort] { accept(upstreamPort); });
            return mServer->serverPort();
        },
        Qt::BlockingQueuedConnection, &mPort);
}

SocksTap::~SocksTap() {
    // The server and its connections, which are its children, die on their own thread.
    QMetaObject::invokeMethod(
        mServer, [this] { delete mServer; }, Qt::BlockingQueuedConnection);
    mThread.quit();
    mThread.wait();
}

QStringList SocksTap::requested() const {
    QMutexLocker lock(&mMutex);
    return mRequested;
}

void SocksTap::note(const QString& destination) {
    QMutexLocker lock(&mMutex);
    mRequested.append(destination);
}

void SocksTap::accept(quint16 upstreamPort) {
    while (QTcpSocket* client = mServer->nextPendingConnection()) {
        auto* upstream = new QTcpSocket(client); // written to while it connects: Qt buffers that
        upstream->connectToHost(QHostAddress::LocalHost, upstreamPort);
        auto opening = std::make_shared<QByteArray>(); // what came before the destination
        auto noted = std::make_shared<bool>(false);
        QObject::connect(client, &QTcpSocket::readyRead, upstream,
                         [this, client, upstream, opening, noted] {
                             const QByteArray data = client->readAll();
                             upstream->write(data);
                             // Once the destination is noted, bytes are only forwarded.
                             if (*noted)
                                 return;
                             *opening += data;
                             if (const auto where = destination(*opening)) {
                                 note(*where);
                                 *noted = true;
                                 // The buffer is no longer needed, since noted stops further
                                 // collecting.
                                 opening->clear();
                             }
                         });
        QObject::connect(upstream, &QTcpSocket::readyRead, client,
                         [client, upstream] { client->write(upstream->readAll()); });
        QObject::connect(upstream, &QTcpSocket::disconnected, client,
                         [client] { client->disconnectFromHost(); });
        // deleteLater also removes upstream, which is a child of client.
        QObject::connect(client, &QTcpSocket::disconnected, client, [client, upstream] {
            upstream->disconnectFromHost();
            client->deleteLater();
        });
    }
}
