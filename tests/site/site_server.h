#pragma once
// The loopback site's listeners, living on the site's own thread: plain HTTP on 127.0.0.1, and on
// request HTTPS and IPv6 beside it. All serve the same content; each request target is logged.
#include <memory>
#include <vector>

#include <QMutex>
#include <QObject>
#include <QStringList>

class QTcpServer;
class SiteContent;
struct SiteRequest;
struct SiteResponse;

class SiteServer final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SiteServer)
public:
    explicit SiteServer(QObject* parent = nullptr);
    ~SiteServer() override;

    // Called on the server's thread. listen() comes first: its authority is the one the pages
    // name. The others return their authority, or nothing when they cannot listen.
    bool listen(quint16 port);
    QString listenTls(const QString& certificatePath, const QString& keyPath);
    QString listenIpv6();
    void close(); // stops listening and drops every open connection

    quint16 port() const;
    // Thread-safe.
    QStringList requests() const;
    void clearRequests();
    QStringList abandoned() const;
    int connectionsAccepted() const;
    void setClipDirectory(const QString& dir);
    void setDelayMs(int ms);
    void setLineRate(qint64 bytesPerSecond);

private:
    void serve(std::unique_ptr<QTcpServer> listener, const QString& authority);
    void acceptPending(QTcpServer* listener, const QByteArray& authority);
    SiteResponse respond(const SiteRequest& request);

    std::vector<std::unique_ptr<QTcpServer>> mListeners; // each the parent of its connections
    std::unique_ptr<SiteContent> mContent;
    quint16 mPort = 0;
    mutable QMutex mMutex; // guards the six fields below
    QStringList mRequests;
    QStringList mAbandoned;
    int mAccepted = 0;
    QString mClipDirectory;
    int mDelayMs = 0;
    qint64 mBytesPerSecond = 0;
};
