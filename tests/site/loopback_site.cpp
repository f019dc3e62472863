/*
 * Wraps a SiteServer that lives on a thread of its own. The constructor moves the server to that
 * thread. Every call that opens or closes listeners runs there through a blocking queued
 * invocation, so the caller waits for the result while the sockets stay on their thread. start()
 * must come first: startTls and startIpv6 refuse while the port is 0. The setters and readers call
 * the server directly from the caller's thread.
 */
#include "site/loopback_site.h"

#include "site/site_certificates.h"
#include "site/site_server.h"

LoopbackSite::LoopbackSite(QObject* parent)
    : QObject(parent), mServer(std::make_unique<SiteServer>()) {
    mThread.setObjectName(QStringLiteral("loopback-site"));
    mServer->moveToThread(&mThread);
}

LoopbackSite::~LoopbackSite() {
    // The blocking close needs a running event loop on the thread, so it is skipped when the
    // thread never started. Quitting and waiting afterwards means the server is destroyed only
    // once its thread has stopped.
    if (!mThread.isRunning())
        return;
    // Connections and listener die on their own thread; the server object is then inert.
    QMetaObject::invokeMethod(
        mServer.get(), [this] { mServer->close(); }, Qt::BlockingQueuedConnection);
    mThread.quit();
    mThread.wait();
}

bool LoopbackSite::start(quint16 port) {
    if (mPort != 0)
        return false;
    // The thread must run before the invocation, because a blocking queued call to an object on a
    // thread without an event loop would never return. If listening fails, mPort stays 0 and start
    // may be tried again; starting a running thread does nothing.
    mThread.start();
    bool listening = false;
    QMetaObject::invokeMethod(
        mServer.get(), [this, port] { return mServer->listen(port); }, Qt::BlockingQueuedConnection,
        &listening);
    if (listening)
        mPort = mServer->port();
    return listening;
}

QString LoopbackSite::startTls(bool trusted) {
    if (mPort == 0)
        return {};
    // Each listener gets its own certificate set, kept in mCertificates for as long as the site
    // lives, because the server is given only the file paths.
    auto certificates = std::make_unique<SiteCertificates>(trusted);
    if (!certificates->ok())
        return {};
    QString authority;
    QMetaObject::invokeMethod(
        mServer.get(),
        [this, cert = certificates->certificatePath(), key = certificates->keyPath()] {
            return mServer->listenTls(cert, key);
        },
        Qt::BlockingQueuedConnection, &authority);
    // Only a trusted listener that came up replaces mCaPath; a self-signed one leaves the earlier
    // CA path in place.
    if (!authority.isEmpty() && trusted)
        mCaPath = certificates->caPath();
    mCertificates.push_back(std::move(certificates));
    return authority;
}

QString LoopbackSite::caCertificatePath() const {
    return mCaPath;
}

bool LoopbackSite::startIpv6() {
    if (mPort == 0 || !mAuthorityIpv6.isEmpty())
        return false;
    QMetaObject::invokeMethod(
        mServer.get(), [this] { return mServer->listenIpv6(); }, Qt::BlockingQueuedConnection,
        &mAuthorityIpv6);
    return !mAuthorityIpv6.isEmpty();
}

QString LoopbackSite::authorityIpv6() const {
    return mAuthorityIpv6;
}

quint16 LoopbackSite::port() const {
    return mPort;
}

QString LoopbackSite::authority() const {
    return QStringLiteral("127.0.0.1:%1").arg(mPort);
}

QString LoopbackSite::pageAddress(const QString& id) const {
    return QStringLiteral("http://%1/ptv/vplay/%2.html").arg(authority(), id);
}

QString LoopbackSite::streamAddress(const QString& vid, const QString& quality) const {
    return QStringLiteral("http://%1/clip/%2_%3.mp4?a=1&tss=0&cvid=12345678901")
        .arg(authority(), vid, quality);
}

void LoopbackSite::setClipDirectory(const QString& dir) {
    mServer->setClipDirectory(dir);
}

void LoopbackSite::setDelayMs(int ms) {
    mServer->setDelayMs(ms);
}

void LoopbackSite::setLineRate(qint64 bytesPerSecond) {
    mServer->setLineRate(bytesPerSecond);
}

QStringList LoopbackSite::requests() const {
    return mServer->requests();
}

QStringList LoopbackSite::apiRequests() const {
    QStringList api;
    for (const QString& r : requests())
        if (r.startsWith(QStringLiteral("/mms/")))
            api << r;
    return api;
}

QStringList LoopbackSite::abandoned() const {
    return mServer->abandoned();
}

int LoopbackSite::connectionsAccepted() const {
    return mServer->connectionsAccepted();
}

void LoopbackSite::clearRequests() {
    mServer->clearRequests();
}
