#include "site/site_server.h"

#include <QDateTime>
#include <QFile>
#include <QMutexLocker>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>

#include "site/site_connection.h"
#include "site/site_content.h"

using namespace Qt::Literals::StringLiterals;

SiteServer::SiteServer(QObject* parent) : QObject(parent) {}

SiteServer::~SiteServer() = default;

bool SiteServer::listen(quint16 port) {
    // A second call fails while any listener is up, so the pages keep naming the authority of the
    // first call.
    if (!mListeners.empty())
        return false;
    auto listener = std::make_unique<QTcpServer>();
    if (!listener->listen(QHostAddress::LocalHost, port))
        return false;
    // With port 0 the system picks a free port; serverPort() reports the port actually bound, and
    // the authority is built from that.
    mPort = listener->serverPort();
    const QString authority = u"127.0.0.1:%1"_s.arg(mPort);
    mContent = std::make_unique<SiteContent>(authority);
    serve(std::move(listener), authority);
    return true;
}

QString SiteServer::listenTls(const QString& certificatePath, const QString& keyPath) {
    QFile keyFile(keyPath);
    if (!mContent || !keyFile.open(QIODevice::ReadOnly))
        return {};
    const QList<QSslCertificate> chain = QSslCertificate::fromPath(certificatePath);
    // The key is read as an EC key in PEM form; a key of any other kind comes out null, and the
    // call then fails.
    const QSslKey key(keyFile.readAll(), QSsl::Ec, QSsl::Pem);
    if (chain.isEmpty() || key.isNull())
        return {};
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificateChain(chain);
    tls.setPrivateKey(key);
    // The server asks clients for no certificate of their own.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    auto listener = std::make_unique<QSslServer>();
    listener->setSslConfiguration(tls);
    if (!listener->listen(QHostAddress::LocalHost, 0))
        return {};
    const QString authority = u"127.0.0.1:%1"_s.arg(listener->serverPort());
    serve(std::move(listener), authority);
    return authority;
}

QString SiteServer::listenIpv6() {
    auto listener = std::make_unique<QTcpServer>();
    if (!mContent || !listener->listen(QHostAddress::LocalHostIPv6, 0))
        return {};
    const QString authority = u"[::1]:%1"_s.arg(listener->serverPort());
    serve(std::move(listener), authority);
    return authority;
}

void SiteServer::serve(std::unique_ptr<QTcpServer> listener, const QString& authority) {
    // A TLS listener has a connection pending only once its handshake is done, which this
    // signal, unlike newConnection, waits for.
    connect(listener.get(), &QTcpServer::pendingConnectionAvailable, this,
            [this, server = listener.get(), local = authority.toUtf8()] {
                acceptPending(server, local);
            });
    mListeners.push_back(std::move(listener));
}

void SiteServer::close() {
    // Destroying each listener also destroys the connections it parents. After this, listenTls()
    // and listenIpv6() fail until listen() runs again.
    mListeners.clear();
    mContent.reset();
}

quint16 SiteServer::port() const {
    return mPort;
}

QStringList SiteServer::requests() const {
    QMutexLocker lock(&mMutex);
    return mRequests;
}

void SiteServer::clearRequests() {
    QMutexLocker lock(&mMutex);
    mRequests.clear();
    mAbandoned.clear();
    mAccepted = 0;
}

QStringList SiteServer::abandoned() const {
    QMutexLocker lock(&mMutex);
    return mAbandoned;
}

int SiteServer::connectionsAccepted() const {
    QMutexLocker lock(&mMutex);
    return mAccepted;
}

void SiteServer::setClipDirectory(const QString& dir) {
    QMutexLocker lock(&mMutex);
    mClipDirectory = dir;
}

void SiteServer::setDelayMs(int ms) {
    QMutexLocker lock(&mMutex);
    mDelayMs = qMax(0, ms);
}

void SiteServer::setLineRate(qint64 bytesPerSecond) {
    QMutexLocker lock(&mMutex);
    mBytesPerSecond = qMax<qint64>(0, bytesPerSecond);
}

void SiteServer::acceptPending(QTcpServer* listener, const QByteArray& authority) {
    // Drains every pending socket in one pass, because one signal may stand for several sockets.
    while (QTcpSocket* socket = listener->nextPendingConnection()) {
        // As servers that keep connections alive do: an answer's head and body written apart
        // would otherwise wait for the client's delayed acknowledgement (40 ms on Linux).
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        {
            QMutexLocker lock(&mMutex);
            ++mAccepted;
        }
        // The second callback reads the delay and the rate under the lock each time it is called,
        // so a change reaches connections that are already open when they next ask.
        auto* connection = new SiteConnection(
            socket, authority, [this](const SiteRequest& request) { return respond(request); },
            [this] {
                QMutexLocker lock(&mMutex);
                return SiteConnection::Line{mDelayMs, mBytesPerSecond};
            },
            listener);
        connect(connection, &SiteConnection::abandoned, this, [this](const QByteArray& target) {
            QMutexLocker lock(&mMutex);
            mAbandoned.append(QString::fromUtf8(target));
        });
    }
}

SiteResponse SiteServer::respond(const SiteRequest& request) {
    QString clipDirectory;
    {
        QMutexLocker lock(&mMutex);
        // The target is logged before its answer is built, so requests() counts a request even
        // when its answer never finishes.
        mRequests.append(QString::fromUtf8(request.target));
        clipDirectory = mClipDirectory;
    }
    // The content is called outside the lock, so building a slow answer does not block the
    // getters. Its clock is the machine's current time, and SiteContent checks the play API's keys
    // against it.
    return mContent->respond(request, clipDirectory, QDateTime::currentDateTime());
}
