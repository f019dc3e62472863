#pragma once
// A real tinyproxy on a free loopback port, with its configuration and log in a folder of its
// own; it ends with the object. It forwards plain HTTP and tunnels CONNECT only to the ports its
// shipped example allows (443 and 563), so a CONNECT to the loopback site is refused with 403.
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class TinyProxy {
public:
    // Starts tinyproxy; ready() tells whether it listens. connectPorts: where CONNECT may go.
    explicit TinyProxy(const QList<quint16>& connectPorts = {443, 563});
    ~TinyProxy();
    TinyProxy(const TinyProxy&) = delete;
    TinyProxy& operator=(const TinyProxy&) = delete;

    bool ready() const { return mReady; }
    QString url() const; // "http://127.0.0.1:<port>"
    // Its log so far, at level Info: a "Request (file descriptor n): GET http://… HTTP/1.1"
    // line for each request it forwarded, "Refused CONNECT method on port n" for each refusal.
    QString log() const;
    // Ends tinyproxy; its port then refuses connections.
    void stop();

private:
    QTemporaryDir mDir;
    QProcess mProcess;
    quint16 mPort = 0;
    bool mReady = false;
};
