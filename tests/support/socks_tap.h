#pragma once
// A relay in front of a SOCKS5 proxy that notes the destination each client asks for, as the
// client wrote it: a host name when the client leaves resolving to the proxy, an address when it
// resolved the name itself. microsocks logs only the address it reached, never the name it was
// given, so this is how a test tells the two apart. It relays on a thread of its own, so a test
// that blocks on a child process does not stall it.
#include <QMutex>
#include <QStringList>
#include <QThread>

class QTcpServer;

class SocksTap final {
public:
    // Listens on a free port of 127.0.0.1; each connection is relayed to upstreamPort there.
    explicit SocksTap(quint16 upstreamPort);
    ~SocksTap();
    SocksTap(const SocksTap&) = delete;
    SocksTap& operator=(const SocksTap&) = delete;

    quint16 port() const { return mPort; } // 0 when it could not listen
    // "host:port" of each CONNECT request in arrival order ("[addr]:port" for IPv6); thread-safe.
    QStringList requested() const;

private:
    void accept(quint16 upstreamPort);
    void note(const QString& destination);

    QThread mThread;
    QTcpServer* mServer; // lives on mThread, and is deleted there
    quint16 mPort = 0;
    mutable QMutex mMutex;
    QStringList mRequested;
};
