/*
 * Helps tests run real helper servers on loopback. freeLoopbackPort lets the system pick a port
 * and frees it when the probe closes. startListening polls that port by connecting until the
 * started process accepts. stopProcess terminates the process and kills it if it has not ended
 * after five seconds.
 */
#include "support/helper_process.h"

#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

#include "support/event_wait.h"

quint16 freeLoopbackPort() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

bool startListening(QProcess& process, quint16 port) {
    process.start();
    const auto listening = [port] {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        return socket.waitForConnected(200);
    };
    // Each probe waits at most 200 ms to connect, and polling gives up after ten seconds.
    return process.waitForStarted() && waitUntil(listening, 10000);
}

void stopProcess(QProcess& process) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill();
    process.waitForFinished(1000);
}
