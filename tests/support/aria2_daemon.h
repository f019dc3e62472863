#pragma once
// A real aria2 with its JSON-RPC interface on a free loopback port and a secret, saving into
// a folder of the test's; it ends with the object.
#include <QProcess>
#include <QString>

class Aria2Daemon {
public:
    // Starts aria2c; ready() tells whether it listens.
    Aria2Daemon(const QString& folder, const QString& secret);
    ~Aria2Daemon();
    Aria2Daemon(const Aria2Daemon&) = delete;
    Aria2Daemon& operator=(const Aria2Daemon&) = delete;

    bool ready() const { return mReady; }
    // The endpoint with the secret given as Tamsel takes it (token:SECRET@).
    QString endpoint(const QString& secret) const;
    // Ends aria2; its port then refuses connections.
    void stop();

private:
    QProcess mProcess;
    quint16 mPort = 0;
    bool mReady = false;
};
