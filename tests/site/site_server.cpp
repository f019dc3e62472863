#include "site/site_server.h"

#include <QDateTime>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>

#include "site/site_connection.h"
#include "site/site_content.h"

SiteServer::SiteServer(QObject* parent) : QObject(parent) {}

SiteServer::~SiteServer() = default;

bool SiteServer::listen(quint16 port) {
    if (mListener)
        return false;
    auto listener = std::make_unique<QTcpServer>();
    if (!listener->listen(QHostAddress::LocalHost, port))
        return false;
    mListener = std::move(listener);
    mPort = mListener->serverPort();
    mContent = std::make_unique<SiteContent>(QStringLiteral("127.0.0.1:%1").arg(mPort));
    connect(mListener.get(), &QTcpServer::newConnection, this, &SiteServer::acceptPending);
    return true;
}

void SiteServer::close() {
    mListener.reset();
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
}

QStringList SiteServer::abandoned() const {
    QMutexLocker lock(&mMutex);
    return mAbandoned;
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

void SiteServer::acceptPending() {
    int delayMs = 0;
    qint64 bytesPerSecond = 0;
    {
        QMutexLocker lock(&mMutex);
        delayMs = mDelayMs;
        bytesPerSecond = mBytesPerSecond;
    }
    while (QTcpSocket* socket = mListener->nextPendingConnection()) {
        auto* connection = new SiteConnection(
            socket, [this](const SiteRequest& request) { return respond(request); }, delayMs,
            bytesPerSecond, mListener.get());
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
        mRequests.append(QString::fromUtf8(request.target));
        clipDirectory = mClipDirectory;
    }
    return mContent->respond(request, clipDirectory, QDateTime::currentDateTime());
}
