#pragma once
// One GET of a whole body (a page, the play query), made by Fetcher on the shared HTTP client
// under its limits. It ends exactly once with finished(), unless it is aborted first; either
// way it then deletes itself, so hold it in a QPointer.
#include <memory>

#include <QByteArray>
#include <QObject>

#include "core/fetch_limits.h"
#include "core/fetch_result.h"
#include "core/http_client.h"

class Fetch final : public QObject, private HttpSink {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Fetch)
public:
    // Starts the GET of url. An address that cannot be fetched fails with BadAddress, from the
    // event loop.
    Fetch(const QString& url, const FetchLimits& limits, QObject* parent);
    ~Fetch() override;

    // Closes the connection and ends the fetch without a finished() signal.
    void abort();
    QString url() const { return mResult.url; }

signals:
    void finished(const FetchResult& result);

private:
    HttpStop httpHead(const HttpHead& head) override;
    HttpStop httpBody(QByteArrayView data) override;
    void httpEnd(const std::optional<FetchError>& error) override;

    FetchLimits mLimits;
    FetchResult mResult;
    QByteArray mBody;
    int mStatus = 0;
    std::unique_ptr<HttpTransfer> mTransfer;
};
