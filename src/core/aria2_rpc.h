#pragma once
// Hands stream addresses to a running aria2 through its JSON-RPC interface (aria2.addUri), with
// the file name and folder each download is to get. A secret token rides in the endpoint's
// user part, "http://token:SECRET@host:6800/jsonrpc", as aria2's own clients write it; it is
// sent as the call's first parameter and never as HTTP credentials.
#include <memory>
#include <optional>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include "core/http_client.h"

class Aria2Rpc final : public QObject, private HttpEvents {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Aria2Rpc)
public:
    static constexpr const char* kDefaultEndpoint = "http://127.0.0.1:6800/jsonrpc";

    // client must outlive the call.
    Aria2Rpc(HttpClient* client, const QString& endpoint, int timeoutMs, QObject* parent = nullptr);
    ~Aria2Rpc() override;

    // The JSON-RPC request that adds url, to be saved as dir/out (empty: aria2's own choice).
    static QByteArray addUriRequest(const QString& url, const QString& dir, const QString& out,
                                    const QString& token, const QString& id);

    // One call at a time; finished comes later, never from within this call.
    void addUri(const QString& url, const QString& dir, const QString& out);

signals:
    // The download's gid, or why aria2 did not take it.
    void finished(const QString& gid, const QString& error);

private:
    void httpHeaders() override {}
    void httpData() override;
    void httpFailed(bool redirects, const QString& text) override;
    void httpDone() override;
    void end(const QString& gid, const QString& error);

    HttpClient* mClient;
    QUrl mEndpoint; // without the token
    QString mToken;
    int mTimeoutMs;
    QByteArray mAnswer;
    QTimer mLimit;
    int mCalls = 0;
    std::unique_ptr<HttpRequest> mRequest;
};
