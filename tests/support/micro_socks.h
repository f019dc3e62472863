#pragma once
// A real microsocks (SOCKS5, no authentication) on a free loopback port, reached through a tap
// that notes which destination each client asked for; it ends with the object.
#include <memory>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class SocksTap;

class MicroSocks {
public:
    // Starts microsocks; ready() tells whether it and its tap listen.
    MicroSocks();
    ~MicroSocks();
    MicroSocks(const MicroSocks&) = delete;
    MicroSocks& operator=(const MicroSocks&) = delete;

    bool ready() const { return mReady; }
    // "socks5h://127.0.0.1:<port>" when the proxy is to resolve host names (remoteNames),
    // "socks5://127.0.0.1:<port>" when the client resolves them itself.
    QString url(bool remoteNames) const;
    // The destinations clients asked for, "host:port" as sent, in arrival order: "localhost:<p>"
    // shows that the proxy resolved the name, "127.0.0.1:<p>" that the client did; thread-safe.
    QStringList requested() const;
    // microsocks's own log (its standard error): "client[n] 127.0.0.1: connected to <address>:
    // <port>" for each connection it made, the address being the one it resolved.
    QString log() const;
    // Ends microsocks; connections through the tap then fail.
    void stop();

private:
    QTemporaryDir mDir;
    QProcess mProcess;
    std::unique_ptr<SocksTap> mTap;
    bool mReady = false;
};
