#pragma once
// One HTTP/1.1 GET in flight, made by Fetcher, on a connection of its own that this thread
// reads: no other thread holds a connection it has given up, and it reads no more of a server's
// head than its limit. It ends exactly once with finished(), unless it is aborted first; either
// way it then deletes itself, so hold it in a QPointer.
#include <memory>
#include <optional>

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include "core/fetch_limits.h"
#include "core/fetch_result.h"

class QTcpSocket;
class Inflater;

class Fetch final : public QObject {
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
    enum class Stage { Head, Body, ChunkSize, ChunkData, ChunkEnd, Done };

    void request(const QUrl& target);
    void onReadable();
    void onClosed();
    // Each returns false once the fetch has ended or needs more bytes.
    bool takeHead();
    bool takeBody();
    bool takeChunked();
    bool append(QByteArrayView coded);
    void complete();
    void closeSocket();
    void failSoon(FetchError error);
    void fail(FetchError error);
    void end();

    FetchLimits mLimits;
    FetchResult mResult;
    QUrl mTarget;
    int mRedirects = 0;
    std::unique_ptr<QTcpSocket> mSocket;
    QByteArray mIn; // read from the socket, not yet taken
    Stage mStage = Stage::Head;
    int mStatus = 0;
    QHash<QByteArray, QByteArray> mHeaders; // names in lower case
    std::optional<qint64> mLength;          // the announced Content-Length
    qint64 mCoded = 0;                      // body bytes as sent
    qint64 mChunkLeft = 0;
    std::unique_ptr<Inflater> mInflater; // for a gzip or deflate body
    QByteArray mBody;
    QTimer mLimit;
    bool mEnded = false;
};
