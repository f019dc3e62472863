/*
 * Runs aria2c as a child process with JSON-RPC on a free loopback port. The constructor picks the
 * port, starts the process and stores startListening's result as ready(). The destructor stops it.
 */
#include "support/aria2_daemon.h"

#include "support/helper_process.h"

using namespace Qt::Literals::StringLiterals;

Aria2Daemon::Aria2Daemon(const QString& folder, const QString& secret) : mPort(freeLoopbackPort()) {
    // With no free port, no process starts and ready() stays false.
    if (mPort == 0)
        return;
    mProcess.setProgram(u"aria2c"_s);
    mProcess.setArguments({u"--enable-rpc"_s, u"--rpc-listen-port=%1"_s.arg(mPort),
                           u"--rpc-secret=%1"_s.arg(secret), u"--dir=%1"_s.arg(folder),
                           u"--quiet"_s, u"--no-conf"_s, u"--rpc-listen-all=false"_s,
                           u"--all-proxy="_s});
    mReady = startListening(mProcess, mPort);
}

Aria2Daemon::~Aria2Daemon() {
    stop();
}

QString Aria2Daemon::endpoint(const QString& secret) const {
    return u"http://token:%1@127.0.0.1:%2/jsonrpc"_s.arg(secret).arg(mPort);
}

void Aria2Daemon::stop() {
    stopProcess(mProcess);
}
