#include "core/single_instance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include "core/logging.h"

namespace {
using namespace Qt::Literals::StringLiterals;

// An address and a token are short; a peer that sends more is no Tamsel.
constexpr qint64 kMaxMessage = 64 * 1024;
const QByteArray kAnswer = "ok\n";
} // namespace

QString SingleInstance::defaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent), mFolder(folder), mLock(folder + u"/tamsel.lock"_s) {
    // Only a lock whose owner is gone is stale: a Tamsel open for days keeps its place.
    mLock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() {
    if (mServer)
        mServer->close();
}

bool SingleInstance::claim() {
    QDir().mkpath(mFolder);
    if (!mLock.tryLock(0))
        return false;
    // A socket a crashed Tamsel left is in the way of listening.
    QLocalServer::removeServer(socketPath());
    mServer = std::make_unique<QLocalServer>();
    mServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!mServer->listen(socketPath())) {
        qCWarning(lcFetch).noquote()
            << "cannot listen on" << socketPath() << mServer->errorString();
        return true; // still the one Tamsel; later ones start on their own
    }
    connect(mServer.get(), &QLocalServer::newConnection, this, &SingleInstance::serve);
    return true;
}

void SingleInstance::serve() {
    while (QLocalSocket* socket = mServer->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->bytesAvailable() > kMaxMessage) {
                socket->abort();
                return;
            }
            if (!socket->canReadLine())
                return;
            const QJsonObject message = QJsonDocument::fromJson(socket->readLine()).object();
            socket->write(kAnswer);
            socket->flush();
            socket->disconnectFromServer();
            emit received(message.value(u"address"_s).toString(),
                          message.value(u"token"_s).toString());
        });
    }
}

bool SingleInstance::handOff(const QString& address, const QString& activationToken,
                             int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    const QByteArray message =
        QJsonDocument(QJsonObject{{u"address"_s, address}, {u"token"_s, activationToken}})
            .toJson(QJsonDocument::Compact) +
        '\n';
    // The first Tamsel may hold the lock a moment before it listens.
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        if (!socket.waitForConnected(int(std::max<qint64>(1, deadline.remainingTime())))) {
            QThread::msleep(50);
            continue;
        }
        socket.write(message);
        if (!socket.waitForBytesWritten(int(std::max<qint64>(1, deadline.remainingTime()))))
            return false;
        QByteArray answer;
        while (!answer.endsWith('\n') && answer.size() < 16 &&
               socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
            answer += socket.readAll();
        return answer == kAnswer;
    }
    return false;
}
