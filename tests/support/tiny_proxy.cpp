/*
 * Starts tinyproxy with a configuration written into its own temporary folder. The port comes from
 * freeLoopbackPort, each of connectPorts becomes a ConnectPort line, and the log and pid file stay
 * in that folder, where log() reads the log. ready() tells only whether the port accepted
 * connections; stop() and the destructor end the process.
 */
#include "support/tiny_proxy.h"

#include <QFile>

#include "support/helper_process.h"

using namespace Qt::Literals::StringLiterals;

TinyProxy::TinyProxy(const QList<quint16>& connectPorts) : mPort(freeLoopbackPort()) {
    QFile config(mDir.filePath(u"tinyproxy.conf"_s));
    // On any failure here no process is started and mReady stays false.
    if (mPort == 0 || !mDir.isValid() || !config.open(QIODevice::WriteOnly))
        return;
    // No User line: run as the test's own user, so the log in the test's folder stays writable.
    QString text = uR"(Port %1
Listen 127.0.0.1
Timeout 60
LogFile "%2"
LogLevel Info
PidFile "%3"
MaxClients 100
Allow 127.0.0.1
ViaProxyName "tinyproxy"
)"_s.arg(mPort)
                       .arg(mDir.filePath(u"tinyproxy.log"_s), mDir.filePath(u"tinyproxy.pid"_s));
    // Each allowed port gets a line of its own.
    for (const quint16 port : connectPorts)
        text += u"ConnectPort %1\n"_s.arg(port);
    config.write(text.toUtf8());
    config.close();

    mProcess.setProgram(u"tinyproxy"_s);
    mProcess.setArguments({u"-d"_s, u"-c"_s, config.fileName()}); // -d: stays in the foreground
    mProcess.setStandardOutputFile(QProcess::nullDevice());
    // tinyproxy's standard error goes to a file of its own, apart from the log that log() reads.
    mProcess.setStandardErrorFile(mDir.filePath(u"stderr.txt"_s));
    // True only once tinyproxy has started and accepts connections on mPort.
    mReady = startListening(mProcess, mPort);
}

TinyProxy::~TinyProxy() {
    stop();
}

QString TinyProxy::url() const {
    return u"http://127.0.0.1:%1"_s.arg(mPort);
}

QString TinyProxy::log() const {
    QFile file(mDir.filePath(u"tinyproxy.log"_s));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void TinyProxy::stop() {
    stopProcess(mProcess);
}
