/*
 * Runs microsocks on a free loopback port with a SocksTap in front of it. Clients connect to the
 * tap's port, which url() reports, and the tap records the destination each one asks for. ready()
 * is true only when the process listens and the tap got a port.
 */
#include "support/micro_socks.h"

#include <QFile>

#include "support/helper_process.h"
#include "support/socks_tap.h"

using namespace Qt::Literals::StringLiterals;

MicroSocks::MicroSocks() {
    const quint16 port = freeLoopbackPort();
    // On any failure the object stays not ready, and url() shows port 0 because there is no tap.
    if (port == 0 || !mDir.isValid())
        return;
    mProcess.setProgram(u"microsocks"_s);
    mProcess.setArguments({u"-i"_s, u"127.0.0.1"_s, u"-p"_s, QString::number(port)});
    mProcess.setStandardOutputFile(QProcess::nullDevice());
    // Its standard error becomes the text that log() reads back.
    mProcess.setStandardErrorFile(mDir.filePath(u"microsocks.log"_s));
    if (!startListening(mProcess, port))
        return;
    mTap = std::make_unique<SocksTap>(port);
    mReady = mTap->port() != 0;
}

MicroSocks::~MicroSocks() {
    stop();
}

QString MicroSocks::url(bool remoteNames) const {
    return u"%1://127.0.0.1:%2"_s.arg(remoteNames ? u"socks5h"_s : u"socks5"_s)
        .arg(mTap ? mTap->port() : 0);
}

QStringList MicroSocks::requested() const {
    return mTap ? mTap->requested() : QStringList();
}

QString MicroSocks::log() const {
    QFile file(mDir.filePath(u"microsocks.log"_s));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void MicroSocks::stop() {
    stopProcess(mProcess);
}
