// The aria2 hand-off's own guards, in a program without any window: an address that does not
// parse never reaches the network and never shows its secret, and an answer without end is
// read no further than its cap.
#include <optional>

#include <QCoreApplication>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include "core/aria2_rpc.h"
#include "support/event_wait.h"
#include "support/resident_memory.h"

namespace {
using namespace Qt::Literals::StringLiterals;

struct Outcome {
    QString gid;
    QString error;
    FetchError failure;
};

Outcome call(Aria2Rpc& rpc) {
    std::optional<Outcome> outcome;
    QObject::connect(&rpc, &Aria2Rpc::finished, &rpc, [&](const QString& gid, const QString& e) {
        outcome = Outcome{gid, e, rpc.failure()};
    });
    rpc.addUri(u"http://127.0.0.1/clip/a.mp4"_s, {}, u"a.mp4"_s);
    EXPECT_FALSE(outcome.has_value()); // never from within the call
    EXPECT_TRUE(waitUntil([&] { return outcome.has_value(); }, 60000));
    return outcome.value_or(Outcome{});
}

TEST(Aria2Rpc, AnAddressThatDoesNotParseIsRefusedWithoutItsSecret) {
    const QString refused[] = {
        u"http:token:s3cret@127.0.0.1:6800/jsonrpc"_s,    // no "//"
        u"http://token:s3cret@127.0.0.1:70000/jsonrpc"_s, // no such port
        u"ftp://token:s3cret@127.0.0.1:6800/jsonrpc"_s,   // no such scheme
        u"token:s3cret@127.0.0.1"_s,
        QString(),
    };
    for (const QString& endpoint : refused) {
        SCOPED_TRACE(endpoint.toStdString());
        QString why;
        EXPECT_FALSE(Aria2Rpc::parseEndpoint(endpoint, &why));
        EXPECT_FALSE(why.isEmpty());
        Aria2Rpc rpc(endpoint, 5000);
        const Outcome o = call(rpc);
        EXPECT_TRUE(o.gid.isEmpty());
        EXPECT_EQ(o.failure.kind, FetchError::Kind::BadAddress);
        EXPECT_FALSE(o.error.contains(u"s3cret"_s)) << o.error.toStdString();
    }
    const std::optional<QUrl> good =
        Aria2Rpc::parseEndpoint(u"http://token:s3cret@[::1]:6800/jsonrpc"_s);
    ASSERT_TRUE(good);
    EXPECT_EQ(good->toString(), u"http://[::1]:6800/jsonrpc"_s);
}

// A server that answers the call with a body that never ends: the call stops at its cap and
// memory stays where it was.
TEST(Aria2Rpc, AnAnswerWithoutEndStopsAtItsCap) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    qint64 sent = 0;
    const QByteArray piece(64 * 1024, '[');
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
        QTcpSocket* socket = server.nextPendingConnection();
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n");
        const auto more = [&, socket] {
            while (socket->bytesToWrite() < 1024 * 1024 && sent < (qint64(1) << 30)) {
                socket->write(piece);
                sent += piece.size();
            }
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
        more();
    });
    const qint64 before = residentKiB();
    Aria2Rpc rpc(u"http://token:s3cret@127.0.0.1:%1/jsonrpc"_s.arg(server.serverPort()), 60000);
    const Outcome o = call(rpc);
    EXPECT_EQ(o.failure.kind, FetchError::Kind::TooLarge) << o.error.toStdString();
    EXPECT_FALSE(o.error.contains(u"s3cret"_s));
    EXPECT_LT(sent, 64 * 1024 * 1024) << "read on past the cap";
    EXPECT_LT(residentKiB() - before, 16 * 1024);
}

} // namespace
