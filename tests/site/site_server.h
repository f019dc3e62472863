#pragma once
// The loopback site's listener, living on the site's own thread: accepts connections, logs each
// request target and answers from the site's content.
#include <memory>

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

    // Called on the server's thread.
    bool listen(quint16 port);
    void close(); // stops listening and drops every open connection

    quint16 port() const;
    // Thread-safe.
    QStringList requests() const;
    void clearRequests();
    QStringList abandoned() const;
    void setClipDirectory(const QString& dir);
    void setDelayMs(int ms);
    void setLineRate(qint64 bytesPerSecond);

private:
    void acceptPending();
    SiteResponse respond(const SiteRequest& request);

    std::unique_ptr<QTcpServer> mListener; // parent of every open connection
    std::unique_ptr<SiteContent> mContent;
    quint16 mPort = 0;
    mutable QMutex mMutex; // guards the five fields below
    QStringList mRequests;
    QStringList mAbandoned;
    QString mClipDirectory;
    int mDelayMs = 0;
    qint64 mBytesPerSecond = 0;
};
