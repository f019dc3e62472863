#include "support/aria2_daemon.h"

#include <QHostAddress>
#include <QTcpSocket>

#include "support/event_wait.h"
#include "support/free_port.h"

using namespace Qt::Literals::StringLiterals;

Aria2Daemon::Aria2Daemon(const QString& folder, const QString& secret) : mPort(freeLoopbackPort()) {
    if (mPort == 0)
        return;
    mProcess.setProgram(u"aria2c"_s);
    mProcess.setArguments({u"--enable-rpc"_s, u"--rpc-listen-port=%1"_s.arg(mPort),
                           u"--rpc-secret=%1"_s.arg(secret), u"--dir=%1"_s.arg(folder),
                           u"--quiet"_s, u"--no-conf"_s, u"--rpc-listen-all=false"_s,
                           u"--all-proxy="_s});
    mProcess.start();
    const auto listening = [this] {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, mPort);
        return socket.waitForConnected(200);
    };
    mReady = mProcess.waitForStarted() && waitUntil(listening, 10000);
}

Aria2Daemon::~Aria2Daemon() {
    stop();
}

QString Aria2Daemon::endpoint(const QString& secret) const {
    return u"http://token:%1@127.0.0.1:%2/jsonrpc"_s.arg(secret).arg(mPort);
}

void Aria2Daemon::stop() {
    if (mProcess.state() == QProcess::NotRunning)
        return;
    mProcess.terminate();
    if (!mProcess.waitForFinished(5000))
        mProcess.kill();
    mProcess.waitForFinished(1000);
}
