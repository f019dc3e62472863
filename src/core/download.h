#pragma once
// Saves one stream address to a file. The bytes go to "<target>.part" beside the target, the
// server's validators (ETag, Last-Modified, length) to "<target>.part.meta", and the part
// becomes the target only once its length is the server's. A part left by an earlier run is
// continued with a Range request while the server still serves the same file, else started
// over; a dropped or stalled line and a 5xx are tried again a few times, each after a longer
// pause. Memory stays flat whatever the size: the body goes to disk as it arrives.
//
//   auto* d = new Download(client, address, u"/films/a.mp4"_s, {}, parent);
//   connect(d, &Download::finished, parent, [](const DownloadOutcome& o) { … });
//   d->start();
//
// finished comes once per start, never from within start(); stop() ends with Stopped at once.
// Delete a Download from its finished handler only with deleteLater().
#include <memory>
#include <optional>

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>
#include <QTimer>

#include "core/fetch_error.h"
#include "core/http_client.h"

// The file name a download of a title at a quality slot (0..4) gets: the title made safe for
// the file system, the quality's caption, and the suffix of the address's path.
QString downloadFileName(const QString& title, int slot, const QString& address,
                         const QString& fallback);

struct DownloadOptions {
    int stallMs = 30'000; // no byte for this long counts as a dropped line
    int retries = 4;      // tries after the first, for a dropped line or a 5xx
    int backoffMs = 500;  // the pause before the first retry, doubled for each further one
    bool force = false;   // replace a finished file of the same name
};

struct DownloadOutcome {
    enum class Status { Saved, AlreadyThere, Failed, Stopped };
    Status status = Status::Failed;
    QString path;     // the target
    qint64 bytes = 0; // the target's length (Saved, AlreadyThere), else the part's
    QString error;    // Failed: why, naming the file where the disk is at fault
    FetchError cause; // Failed: the kind of failure, for a message in the user's words
};

class Download final : public QObject, private HttpEvents {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Download)
public:
    // client must outlive the download.
    Download(HttpClient* client, const QString& url, const QString& target,
             const DownloadOptions& options, QObject* parent = nullptr);
    ~Download() override; // stops; the part stays

    void start(); // also after stop() or a failure: continues the part
    void stop();  // the part stays, resumable; finished(Stopped)

    bool isRunning() const { return mRunning; }
    QString url() const { return mUrl; }
    QString target() const { return mTarget; }
    QString partPath() const { return mTarget + QStringLiteral(".part"); }
    QString metaPath() const { return mTarget + QStringLiteral(".part.meta"); }
    qint64 received() const { return mReceived; } // bytes in the part
    qint64 total() const { return mTotal; }       // -1 while unknown

signals:
    void progress(qint64 received, qint64 total);
    void finished(const DownloadOutcome& outcome);

private:
    struct Validators {
        QByteArray etag;
        QByteArray lastModified;
        qint64 length = -1;
    };
    void begin();
    void httpHeaders() override;
    void httpData() override;
    void httpFailed(bool redirects, const QString& text) override;
    void httpDone() override;
    bool takeAvailable();
    bool openPart(bool append);
    void dropped(const QString& why);
    void startOver();
    void complete();
    void end(DownloadOutcome::Status status, const QString& error = {});
    std::optional<Validators> readMeta() const;
    bool writeMeta();

    HttpClient* mClient;
    QString mUrl;
    QString mTarget;
    DownloadOptions mOptions;
    QFile mPart;
    QByteArray mBuffer;     // one chunk, reused
    Validators mValidators; // of the file the part holds
    qint64 mOffset = 0;     // where this request's body starts in the file
    qint64 mReceived = 0;
    qint64 mTotal = -1;
    int mTries = 0;
    bool mRanged = false;  // this request asked for the rest only
    bool mWriting = false; // the headers were good: the body goes to the part
    bool mRunning = false;
    QString mLastError;
    QTimer mStall;
    QTimer mRetry;
    std::unique_ptr<HttpRequest> mRequest; // last, so it goes first
};
