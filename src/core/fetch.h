#pragma once
// One HTTP GET in flight, made by Fetcher. It ends exactly once with finished(), unless it is
// aborted first; either way it then deletes itself, so hold it in a QPointer.
#include <memory>

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include "core/fetch_limits.h"
#include "core/fetch_result.h"
#include "core/net_plugin.h"

class Fetch final : public QObject, private HttpEvents {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Fetch)
public:
    // Starts the GET of url on client. An address that cannot be fetched fails with BadAddress,
    // and one with no client to fetch it with as a network failure, from the event loop.
    Fetch(const QString& url, HttpClient* client, const FetchLimits& limits, QObject* parent);

    // Closes the connection and ends the fetch without a finished() signal.
    void abort();
    QString url() const { return mResult.url; }
    // The body as far as it is in; each time longer, until finished() takes it.
    const QByteArray& bodySoFar() const { return mBody; }

signals:
    // The server has begun to answer: its headers are in (more than once after a redirect).
    void responding();
    // More of the body is in: bodySoFar() has it.
    void received();
    void finished(const FetchResult& result);

private:
    void httpHeaders() override;
    void httpData() override;
    void httpFailed(bool redirects, const QString& text) override;
    void httpDone() override;
    void failSoon(FetchError error);
    void takeAvailable();
    void fail(FetchError error);
    void end();

    std::unique_ptr<HttpRequest> mRequest;
    FetchLimits mLimits;
    FetchResult mResult;
    QByteArray mBody;
    QTimer mLimit;
    bool mEnded = false;
};
