#pragma once
// Saves one stream address to a file. The bytes go to "<target>.part" beside the target, the
// server's validators (ETag, Last-Modified, length) to "<target>.part.meta", and the part
// becomes the target only once its length is the server's. A part left by an earlier run is
// continued with a Range request while the server still serves the same file, else started
// over; a dropped or stalled line and a 5xx are tried again a few times, each after a longer
// pause, while a failure no retry can mend (a name that does not resolve, a refused
// connection, a certificate) ends it at once. Memory stays flat whatever the size: the body
// goes to disk as it arrives. A lock beside the part keeps a second writer, in this process or
// another, from the same file; a target that is a link, a device or a folder is never touched,
// and the part is never opened through a link.
//
//   auto* d = new Download(address, u"/films/a.mp4"_s, {}, parent);
//   connect(d, &Download::finished, parent, [](const DownloadOutcome& o) { … });
//   d->start();
//
// finished comes once per start, never from within start(); stop() ends with Stopped at once.
// Delete a Download from its finished handler only with deleteLater().
#include <memory>
#include <optional>

#include <QByteArray>
#include <QFile>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>

#include "core/fetch_error.h"
#include "core/http_client.h"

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

class Download final : public QObject, private HttpSink {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Download)
public:
    Download(const QString& url, const QString& target, const DownloadOptions& options,
             QObject* parent = nullptr);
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
    // At most every few tenths of a second while bytes come, and when they start and end.
    void progress(qint64 received, qint64 total);
    // The line dropped (or the server failed) and the download goes on after delayMs; attempt
    // counts from 1 up to attempts.
    void retrying(const FetchError& cause, int attempt, int attempts, int delayMs);
    void finished(const DownloadOutcome& outcome);

private:
    struct Validators {
        QByteArray etag;
        QByteArray lastModified;
        qint64 length = -1;
    };
    // What to do once a transfer stopped by the download itself has ended.
    enum class After { Nothing, Complete, StartOver, AlreadyThere };

    void begin();
    HttpStop httpHead(const HttpHead& head) override;
    HttpStop httpBody(QByteArrayView data) override;
    void httpEnd(const std::optional<FetchError>& error) override;
    std::optional<FetchError> checkTarget() const;
    std::optional<FetchError> openPart(bool append);
    void dropped(const FetchError& cause);
    void startOver();
    void complete();
    void end(DownloadOutcome::Status status, const std::optional<FetchError>& cause = {});
    std::optional<Validators> readMeta() const;
    std::optional<FetchError> writeMeta();

    QString mUrl;
    QString mTarget;
    DownloadOptions mOptions;
    QFile mPart;
    QLockFile mLock;        // held while this download writes the part
    Validators mValidators; // of the file the part holds
    qint64 mOffset = 0;     // where this request's body starts in the file
    qint64 mReceived = 0;
    qint64 mTotal = -1;
    int mTries = 0;
    bool mRanged = false; // this request asked for the rest only
    bool mRunning = false;
    After mAfter = After::Nothing;
    QTimer mProgress; // a list repaints a row no more often
    QTimer mRetry;
    std::unique_ptr<HttpTransfer> mTransfer; // last, so it goes first
};
