#include "core/download.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QUrl>

#include "core/logging.h"
#include "core/series_export.h"
#include "resolve/extraction.h"

namespace {
using namespace Qt::Literals::StringLiterals;

constexpr qint64 kChunk = 256 * 1024;
// What the network layer may hold ahead of the disk: the bound on memory whatever the size. At
// 2 MiB the network thread waited for the disk writes so often that a 200 MB clip over loopback
// came at 0.4-0.6 x curl's rate; 16 MiB keeps it near curl's (bench_download) at about 40 MiB
// peak.
constexpr qint64 kReadBuffer = 16 * 1024 * 1024;
constexpr int kMaxRedirects = 10;

struct ContentRange {
    qint64 first = -1;
    qint64 total = -1;
};

// "bytes a-b/total"; total -1 when the server gives "*".
std::optional<ContentRange> parseContentRange(const QByteArray& value) {
    const QByteArray v = value.trimmed();
    if (!v.startsWith("bytes "))
        return std::nullopt;
    const qsizetype dash = v.indexOf('-');
    const qsizetype slash = v.indexOf('/');
    if (dash < 0 || slash < dash)
        return std::nullopt;
    bool ok = false;
    ContentRange r;
    r.first = v.mid(6, dash - 6).trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    const QByteArray total = v.mid(slash + 1).trimmed();
    if (total != "*") {
        r.total = total.toLongLong(&ok);
        if (!ok)
            return std::nullopt;
    }
    return r;
}
} // namespace

QString downloadFileName(const QString& title, int slot, const QString& address,
                         const QString& fallback) {
    return safeFileStem(title, fallback) + u' ' + qualitySlots()[slot].caption + suffixOf(address);
}

Download::Download(HttpClient* client, const QString& url, const QString& target,
                   const DownloadOptions& options, QObject* parent)
    : QObject(parent), mClient(client), mUrl(url), mTarget(target), mOptions(options),
      mPart(target + u".part"_s) {
    mStall.setSingleShot(true);
    connect(&mStall, &QTimer::timeout, this,
            [this] { dropped(u"no data for %1 s"_s.arg(mOptions.stallMs / 1000.0)); });
    mRetry.setSingleShot(true);
    connect(&mRetry, &QTimer::timeout, this, &Download::begin);
}

Download::~Download() {
    mRequest.reset();
    mPart.close();
}

void Download::start() {
    if (mRunning)
        return;
    mRunning = true;
    mTries = 0;
    mLastError.clear();
    mRetry.start(0); // reports come from the event loop, never from within start()
}

void Download::stop() {
    if (!mRunning)
        return;
    end(DownloadOutcome::Status::Stopped);
}

void Download::begin() {
    mRequest.reset();
    mPart.close();
    mWriting = false;
    const QUrl url(mUrl);
    if (!url.isValid() || (url.scheme() != u"http"_s && url.scheme() != u"https"_s)) {
        end(DownloadOutcome::Status::Failed, u"%1 is no http or https address"_s.arg(mUrl));
        return;
    }
    if (!mClient) {
        end(DownloadOutcome::Status::Failed, u"the network plugin is missing"_s);
        return;
    }
    // A part whose file is still known continues where it ends.
    HttpOptions options{kMaxRedirects, kReadBuffer};
    mOffset = 0;
    mRanged = false;
    const qint64 have = QFileInfo(partPath()).size();
    if (const std::optional<Validators> known = readMeta(); known && have > 0) {
        mValidators = *known;
        const QByteArray validator = known->etag.isEmpty() ? known->lastModified : known->etag;
        if (!validator.isEmpty() && known->length > 0 && have <= known->length) {
            mOffset = have;
            mRanged = true;
            options.headers = {{"Range", "bytes=" + QByteArray::number(have) + '-'},
                               {"If-Range", validator}};
        }
    }
    mReceived = mOffset;
    mRequest = mClient->get(url, options, this);
    mStall.start(mOptions.stallMs);
}

void Download::httpHeaders() {
    const int status = mRequest->status();
    if (status >= 300 && status < 400)
        return; // a redirect being followed
    mStall.start(mOptions.stallMs);
    if (status >= 500) {
        dropped(u"HTTP status %1"_s.arg(status));
        return;
    }
    if (status == 416 && mRanged) {
        // The part holds all there is already, or the file changed under it.
        if (mValidators.length == mOffset) {
            mRequest.reset();
            mTotal = mOffset;
            complete();
        } else {
            startOver();
        }
        return;
    }
    if (status != 200 && status != 206) {
        end(DownloadOutcome::Status::Failed, u"HTTP status %1"_s.arg(status));
        return;
    }
    const Validators answer{mRequest->header("ETag"), mRequest->header("Last-Modified"),
                            mRequest->contentLength().value_or(-1)};
    if (status == 206) {
        const std::optional<ContentRange> range =
            parseContentRange(mRequest->header("Content-Range"));
        // The rest of the same file, or nothing of it.
        const bool same = mRanged && range && range->first == mOffset &&
                          range->total == mValidators.length &&
                          (answer.etag.isEmpty() || mValidators.etag.isEmpty() ||
                           answer.etag == mValidators.etag) &&
                          (answer.lastModified.isEmpty() || mValidators.lastModified.isEmpty() ||
                           answer.lastModified == mValidators.lastModified);
        if (!same) {
            startOver();
            return;
        }
        mTotal = mValidators.length;
    } else {
        // The whole file: a server that ignores Range, or one whose file changed.
        mOffset = 0;
        mReceived = 0;
        mRanged = false;
        mValidators = answer;
        mTotal = answer.length;
    }

    const QFileInfo existing(mTarget);
    if (existing.exists() && !mOptions.force) {
        mRequest.reset();
        if (existing.isFile() && mTotal >= 0 && existing.size() == mTotal)
            end(DownloadOutcome::Status::AlreadyThere);
        else
            end(DownloadOutcome::Status::Failed,
                u"%1 exists already and is not this file (force replaces it)"_s.arg(mTarget));
        return;
    }
    if (!openPart(mRanged) || (!mRanged && !writeMeta()))
        return;
    mWriting = true;
    emit progress(mReceived, mTotal);
}

bool Download::openPart(bool append) {
    mPart.close();
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Unbuffered |
                                     (append ? QIODevice::Append : QIODevice::Truncate);
    if (mPart.open(mode))
        return true;
    end(DownloadOutcome::Status::Failed,
        u"cannot write %1: %2"_s.arg(QDir::toNativeSeparators(partPath()), mPart.errorString()));
    return false;
}

void Download::httpData() {
    if (!mWriting)
        return;
    if (!takeAvailable())
        return;
    mStall.start(mOptions.stallMs);
    emit progress(mReceived, mTotal);
}

// Moves what the network layer holds to the part; false when the disk refused it (and the
// download has ended).
bool Download::takeAvailable() {
    if (mBuffer.isEmpty())
        mBuffer.resize(kChunk);
    while (mRequest && mRequest->bytesAvailable() > 0) {
        const qint64 got = mRequest->read(mBuffer.data(), kChunk);
        if (got <= 0)
            break;
        if (mPart.write(mBuffer.constData(), got) != got) {
            end(DownloadOutcome::Status::Failed,
                u"cannot write %1: %2"_s.arg(QDir::toNativeSeparators(partPath()),
                                             mPart.errorString()));
            return false;
        }
        mReceived += got;
    }
    return true;
}

void Download::httpFailed(bool redirects, const QString& text) {
    if (!mRequest)
        return;
    const int status = mRequest->status();
    if (redirects)
        end(DownloadOutcome::Status::Failed, u"redirect refused: %1"_s.arg(text));
    else if (status >= 400 && status < 500 && status != 416)
        end(DownloadOutcome::Status::Failed, u"HTTP status %1"_s.arg(status));
    else if (mWriting || status == 0 || status >= 500)
        dropped(text);
}

void Download::httpDone() {
    if (!mRequest || !mWriting || mRequest->failed())
        return;
    if (!takeAvailable())
        return;
    if (mTotal >= 0 && mReceived != mTotal) {
        // A body shorter than announced is a dropped line, never a finished file.
        dropped(u"the body ended after %1 of %2 bytes"_s.arg(mReceived).arg(mTotal));
        return;
    }
    mRequest.reset();
    complete();
}

void Download::complete() {
    mStall.stop();
    mPart.close();
    const qint64 size = QFileInfo(partPath()).size();
    if (mTotal >= 0 && size != mTotal) {
        dropped(u"the part holds %1 of %2 bytes"_s.arg(size).arg(mTotal));
        return;
    }
    if (mOptions.force && QFileInfo::exists(mTarget))
        QFile::remove(mTarget);
    if (!QFile::rename(partPath(), mTarget)) {
        end(DownloadOutcome::Status::Failed,
            u"cannot rename %1 to %2"_s.arg(QDir::toNativeSeparators(partPath()),
                                            QDir::toNativeSeparators(mTarget)));
        return;
    }
    QFile::remove(metaPath());
    mReceived = size;
    end(DownloadOutcome::Status::Saved);
}

void Download::dropped(const QString& why) {
    mRequest.reset();
    mStall.stop();
    mWriting = false;
    mPart.close();
    mLastError = why;
    if (mTries >= mOptions.retries) {
        end(DownloadOutcome::Status::Failed, why);
        return;
    }
    const int pause = mOptions.backoffMs << std::min(mTries, 16);
    ++mTries;
    qCInfo(lcFetch).noquote() << "download of" << mUrl << "dropped:" << why << "- again in" << pause
                              << "ms";
    mRetry.start(pause);
}

// The part is of another file, or of none the server still knows: it goes, and the file comes
// from its start.
void Download::startOver() {
    mRequest.reset();
    mPart.close();
    QFile::remove(metaPath());
    QFile::resize(partPath(), 0);
    mRetry.start(0);
}

void Download::end(DownloadOutcome::Status status, const QString& error) {
    mRequest.reset();
    mStall.stop();
    mRetry.stop();
    mWriting = false;
    mPart.close();
    mRunning = false;
    DownloadOutcome outcome{status, mTarget, mReceived, error};
    if (status == DownloadOutcome::Status::AlreadyThere || status == DownloadOutcome::Status::Saved)
        outcome.bytes = QFileInfo(mTarget).size();
    if (status == DownloadOutcome::Status::Failed)
        qCInfo(lcFetch).noquote() << "download of" << mUrl << "failed:" << error;
    emit finished(outcome);
}

std::optional<Download::Validators> Download::readMeta() const {
    QFile file(metaPath());
    if (!file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024)
        return std::nullopt;
    const QJsonObject o = QJsonDocument::fromJson(file.readAll()).object();
    if (o.isEmpty())
        return std::nullopt;
    return Validators{o.value(u"etag"_s).toString().toLatin1(),
                      o.value(u"lastModified"_s).toString().toLatin1(),
                      static_cast<qint64>(o.value(u"length"_s).toDouble(-1))};
}

bool Download::writeMeta() {
    // Written before the first byte of the body, so a part cut off at any point can resume.
    const QJsonObject o{{u"url"_s, mUrl},
                        {u"etag"_s, QString::fromLatin1(mValidators.etag)},
                        {u"lastModified"_s, QString::fromLatin1(mValidators.lastModified)},
                        {u"length"_s, static_cast<double>(mValidators.length)}};
    QSaveFile file(metaPath());
    if (file.open(QIODevice::WriteOnly) &&
        file.write(QJsonDocument(o).toJson(QJsonDocument::Compact)) >= 0 && file.commit())
        return true;
    end(DownloadOutcome::Status::Failed,
        u"cannot write %1: %2"_s.arg(QDir::toNativeSeparators(metaPath()), file.errorString()));
    return false;
}
