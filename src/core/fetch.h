#pragma once
// One HTTP GET in flight, made by Fetcher. It ends exactly once with finished(), unless it is
// aborted first; either way it then deletes itself, so hold it in a QPointer.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include "core/fetch_limits.h"
#include "core/fetch_result.h"

class QNetworkReply;

class Fetch final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Fetch)
public:
    // Takes over the reply (already started); an empty reply fails at once with BadAddress.
    Fetch(const QString& url, QNetworkReply* reply, const FetchLimits& limits, QObject* parent);
    ~Fetch() override;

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
    void onMetaData();
    void onReadyRead();
    void takeAvailable();
    void onFinished();
    void fail(FetchError error);
    void end();
    void releaseReply();

    QPointer<QNetworkReply> mReply;
    FetchLimits mLimits;
    FetchResult mResult;
    QByteArray mBody;
    QTimer mLimit;
    bool mEnded = false;
};
