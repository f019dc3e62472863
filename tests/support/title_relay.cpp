/*
 * Serves an HTTP relay between test clients and the loopback site on a private thread.
 * TitleRelayServer buffers each request head, connects to the site and forwards the head with
 * Connection: close added. It collects the site's whole answer until the site closes, then sends
 * it to the client, rewritten when the request was for a video page. start() binds a port, records
 * the relay's authority, and moves the server to its thread; the destructor closes the server
 * there and stops the thread.
 */
#include "support/title_relay.h"

#include <QMetaObject>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

namespace {
using namespace Qt::Literals::StringLiterals;
} // namespace

// Lives on the relay's thread: one client connection and its upstream at a time each, whole
// answers (the site is asked to close every connection after one answer).
class TitleRelayServer final : public QTcpServer {
public:
    TitleRelayServer(const QString& site, const QList<std::pair<QByteArray, QByteArray>>& titles)
        : mSite(site), mTitles(titles) {}

    QString mSite;
    QByteArray mOwn; // the relay's authority
    QList<std::pair<QByteArray, QByteArray>> mTitles;

protected:
    void incomingConnection(qintptr descriptor) override {
        auto* client = new QTcpSocket(this);
        client->setSocketDescriptor(descriptor);
        auto* upstream = new QTcpSocket(client);
        auto head = std::make_shared<QByteArray>();
        auto answer = std::make_shared<QByteArray>();
        auto page = std::make_shared<bool>(false);
        connect(client, &QTcpSocket::readyRead, client, [=, this] {
            const QByteArray more = client->readAll();
            // Once upstream is connected, further client bytes, such as a request body, pass
            // straight through.
            if (upstream->state() == QAbstractSocket::ConnectedState) {
                upstream->write(more);
                return;
            }
            head->append(more);
            // Waits for the blank line that ends the head, and connects only once per connection.
            if (!head->contains("\r\n\r\n") ||
                upstream->state() != QAbstractSocket::UnconnectedState)
                return;
            *page = head->startsWith("GET /ptv/vplay/");
            const qsizetype colon = mSite.lastIndexOf(u':');
            upstream->connectToHost(mSite.left(colon), mSite.mid(colon + 1).toUShort());
        });
        // The site keeps connections alive unless asked not to; the relay rewrites whole answers,
        // which end with the close.
        connect(upstream, &QTcpSocket::connected, client, [=] {
            const qsizetype end = head->indexOf("\r\n\r\n");
            // Inserts the header just before the head's closing blank line. "GET /
            // HTTP/1.1\r\nHost: x\r\n\r\n" becomes "GET / HTTP/1.1\r\nHost: x\r\nConnection:
            // close\r\n\r\n", and any bytes buffered after the head follow unchanged.
            upstream->write(head->left(end) + "\r\nConnection: close" + head->mid(end));
        });
        connect(upstream, &QTcpSocket::readyRead, client,
                [=] { answer->append(upstream->readAll()); });
        connect(upstream, &QTcpSocket::disconnected, client, [=, this] {
            answer->append(upstream->readAll());
            // The site's close marks the answer as complete, so only now can it be rewritten as a
            // whole.
            client->write(*page ? rewritten(*answer) : *answer);
            client->disconnectFromHost();
        });
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
    }

private:
    QByteArray rewritten(const QByteArray& answer) const {
        const qsizetype split = answer.indexOf("\r\n\r\n");
        // An answer without a blank line after its head passes unchanged.
        if (split < 0)
            return answer;
        QByteArray head = answer.left(split);
        QByteArray body = answer.mid(split + 4);
        // Replacements apply in table order, each to every occurrence in the body.
        for (const auto& [from, to] : mTitles)
            body.replace(from, to);
        // Links to the site now point at the relay, so pages fetched from them are also relayed.
        body.replace(mSite.toUtf8(), mOwn);
        // The body's size has changed, so Content-Length is recomputed; the match ignores case and
        // works line by line, e.g. a 1200-byte body gives "Content-Length: 1200".
        static const QRegularExpression kLength(u"(?im)^Content-Length:[^\\r\\n]*"_s);
        head = QString::fromLatin1(head)
                   .replace(kLength, u"Content-Length: %1"_s.arg(body.size()))
                   .toLatin1();
        return head + "\r\n\r\n" + body;
    }
};

TitleRelay::TitleRelay(const QString& siteAuthority,
                       const QList<std::pair<QString, QString>>& replacements, QObject* parent)
    : QObject(parent) {
    QList<std::pair<QByteArray, QByteArray>> titles;
    for (const auto& [from, to] : replacements)
        titles.append({from.toUtf8(), to.toUtf8()});
    mServer = std::make_unique<TitleRelayServer>(siteAuthority, titles);
}

TitleRelay::~TitleRelay() {
    // The thread runs only after a successful start(); otherwise there is nothing to stop.
    if (mThread.isRunning()) {
        QMetaObject::invokeMethod(
            mServer.get(), [this] { mServer->close(); }, Qt::BlockingQueuedConnection);
        mThread.quit();
        mThread.wait();
    }
}

bool TitleRelay::start() {
    // Listens while the server is still on the caller's thread, so the port is known before
    // start() returns.
    if (!mServer->listen(QHostAddress::LocalHost))
        return false;
    mPort = mServer->serverPort();
    // Set before the thread starts, so the server's thread only reads it.
    mServer->mOwn = authority().toUtf8();
    mServer->moveToThread(&mThread);
    mThread.start();
    return true;
}

QString TitleRelay::authority() const {
    return u"127.0.0.1:%1"_s.arg(mPort);
}
