#pragma once
// Hands stream addresses to a running aria2 through its JSON-RPC interface (aria2.addUri), with
// the file name and folder each download is to get. The secret is sent as the call's first
// parameter ("token:…"), never as HTTP credentials, and appears in no message; it may also
// ride in the endpoint's user part, "http://token:SECRET@host:6800/jsonrpc", as aria2's own
// clients write it.
#include <memory>
#include <optional>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include "core/fetch_error.h"
#include "core/http_client.h"

class Aria2Rpc final : public QObject, private HttpSink {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Aria2Rpc)
public:
    static constexpr const char* kDefaultEndpoint = "http://127.0.0.1:6800/jsonrpc";

    // An endpoint that does not parse as http(s)://host[:port]/path gives no call at all; see
    // parseEndpoint().
    Aria2Rpc(const QString& endpoint, int timeoutMs, QObject* parent = nullptr);
    ~Aria2Rpc() override;

    // The endpoint without its secret, or why it is no aria2 address (a text that never
    // repeats what was typed, as it may hold the secret).
    static std::optional<QUrl> parseEndpoint(const QString& endpoint, QString* why = nullptr);
    // The secret, instead of one in the endpoint.
    void setSecret(const QString& secret) { mToken = secret; }

    // The JSON-RPC request that adds url, to be saved as dir/out (empty: aria2's own choice).
    static QByteArray addUriRequest(const QString& url, const QString& dir, const QString& out,
                                    const QString& token, const QString& id);

    // One call at a time; finished comes later, never from within this call.
    void addUri(const QString& url, const QString& dir, const QString& out);
    // Why the last call failed, by kind (Connect, Refused, Unauthorized, …).
    const FetchError& failure() const { return mFailure; }

signals:
    // The download's gid, or why aria2 did not take it.
    void finished(const QString& gid, const QString& error);

private:
    HttpStop httpHead(const HttpHead&) override { return std::nullopt; }
    HttpStop httpBody(QByteArrayView data) override;
    void httpEnd(const std::optional<FetchError>& error) override;
    void end(const QString& gid, const std::optional<FetchError>& error);

    QString mWhy;                  // why there is no endpoint; before it, as it is made with it
    std::optional<QUrl> mEndpoint; // without the secret
    QString mToken;
    int mTimeoutMs;
    QByteArray mAnswer;
    FetchError mFailure;
    int mCalls = 0;
    std::unique_ptr<HttpTransfer> mTransfer;
};
