#include "core/download.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/logging.h"

namespace {
using namespace Qt::Literals::StringLiterals;

constexpr int kProgressMs = 200; // a list repaints no more often for a row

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

Download::Download(const QString& url, const QString& target, const DownloadOptions& options,
                   QObject* parent)
    : QObject(parent), mUrl(url), mTarget(target), mOptions(options), mPart(target + u".part"_s),
      mLock(target + u".part.lock"_s) {
    // A lock left by a Tamsel that ended without letting go is taken over at once; one held by a
    // running Tamsel, whatever its age, is not.
    mLock.setStaleLockTime(0);
    mRetry.setSingleShot(true);
    connect(&mRetry, &QTimer::timeout, this, &Download::begin);
    mProgress.setSingleShot(true);
    connect(&mProgress, &QTimer::timeout, this, [this] { emit progress(mReceived, mTotal); });
}

Download::~Download() {
    mTransfer.reset();
    mPart.close();
}

void Download::start() {
    if (mRunning)
        return;
    mRunning = true;
    mTries = 0;
    mRetry.start(0); // reports come from the event loop, never from within start()
}

void Download::stop() {
    if (!mRunning)
        return;
    end(DownloadOutcome::Status::Stopped);
}

namespace {
FetchError diskError(const QString& path, const QString& why) {
    return {FetchError::Kind::Disk, 0, u"%1: %2"_s.arg(QDir::toNativeSeparators(path), why)};
}
} // namespace

void Download::begin() {
    mTransfer.reset();
    mPart.close();
    mAfter = After::Nothing;
    const QUrl url(mUrl);
    if (!url.isValid() || (url.scheme() != u"http"_s && url.scheme() != u"https"_s)) {
        end(DownloadOutcome::Status::Failed,
            FetchError{FetchError::Kind::BadAddress, 0,
                       u"%1 is no http or https address"_s.arg(mUrl)});
        return;
    }
    if (!mLock.isLocked() && !mLock.tryLock(0)) {
        end(DownloadOutcome::Status::Failed,
            mLock.error() == QLockFile::LockFailedError
                ? FetchError{FetchError::Kind::Busy, 0,
                             u"%1 is being written by another download"_s.arg(
                                 QDir::toNativeSeparators(mTarget))}
                : diskError(partPath(), u"cannot lock it"_s));
        return;
    }
    if (const std::optional<FetchError> refused = checkTarget()) {
        end(DownloadOutcome::Status::Failed, refused);
        return;
    }
    // A part whose file is still known continues where it ends.
    HttpRequest request{mUrl};
    request.stallMs = mOptions.stallMs;
    request.rateCapped = true;
    request.compressed = false; // the bytes of the file, which a range counts in
    mOffset = 0;
    mRanged = false;
    const qint64 have = QFileInfo(partPath()).size();
    if (const std::optional<Validators> known = readMeta(); known && have > 0) {
        mValidators = *known;
        const QByteArray validator = known->etag.isEmpty() ? known->lastModified : known->etag;
        if (!validator.isEmpty() && known->length > 0 && have <= known->length) {
            mOffset = have;
            mRanged = true;
            request.headers = {{"Range", "bytes=" + QByteArray::number(have) + '-'},
                               {"If-Range", validator}};
        }
    }
    mReceived = mOffset;
    mTransfer = HttpClient::shared().start(request, this);
}

// What stands at the target may be replaced only when it is a regular file; a link is never
// followed, a device or folder never removed.
std::optional<FetchError> Download::checkTarget() const {
    struct stat st {};
    const QByteArray path = QFile::encodeName(mTarget);
    if (::lstat(path.constData(), &st) != 0)
        return std::nullopt;
    const QString name = QDir::toNativeSeparators(mTarget);
    if (S_ISLNK(st.st_mode))
        return FetchError{FetchError::Kind::Exists, 0, u"%1 is a symbolic link"_s.arg(name)};
    if (S_ISDIR(st.st_mode))
        return FetchError{FetchError::Kind::Exists, 0, u"%1 is a folder"_s.arg(name)};
    if (!S_ISREG(st.st_mode))
        return FetchError{FetchError::Kind::Exists, 0,
                          u"%1 is a device or other special file"_s.arg(name)};
    return std::nullopt;
}

HttpStop Download::httpHead(const HttpHead& head) {
    const int status = head.status;
    if (status >= 300 && status < 400)
        return FetchError{FetchError::Kind::Redirects, status, u"a redirect without a target"_s};
    if (status == 416 && mRanged) {
        // The part holds all there is already, or the file changed under it.
        mAfter = mValidators.length == mOffset ? After::Complete : After::StartOver;
        return FetchError{FetchError::Kind::HttpStatus, status, {}};
    }
    if (status != 200 && status != 206)
        return FetchError{FetchError::Kind::HttpStatus, status, {}};
    const Validators answer{head.header("etag"), head.header("last-modified"),
                            head.contentLength.value_or(-1)};
    if (status == 206) {
        const std::optional<ContentRange> range = parseContentRange(head.header("content-range"));
        // The rest of the same file, or nothing of it.
        const bool same = mRanged && range && range->first == mOffset &&
                          range->total == mValidators.length &&
                          (answer.etag.isEmpty() || mValidators.etag.isEmpty() ||
                           answer.etag == mValidators.etag) &&
                          (answer.lastModified.isEmpty() || mValidators.lastModified.isEmpty() ||
                           answer.lastModified == mValidators.lastModified);
        if (!same) {
            mAfter = After::StartOver;
            return FetchError{FetchError::Kind::Network, status, u"another file's range"_s};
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
        if (existing.isFile() && mTotal >= 0 && existing.size() == mTotal) {
            mAfter = After::AlreadyThere;
            return FetchError{FetchError::Kind::Exists, status, {}};
        }
        return FetchError{
            FetchError::Kind::Exists, status,
            u"%1 exists already and is not this file"_s.arg(QDir::toNativeSeparators(mTarget))};
    }
    if (std::optional<FetchError> refused = openPart(mRanged))
        return refused;
    if (!mRanged)
        if (std::optional<FetchError> refused = writeMeta())
            return refused;
    mProgress.start(0);
    return std::nullopt;
}

// Opened without following a link, so a link planted where the part goes cannot send the bytes
// elsewhere.
std::optional<FetchError> Download::openPart(bool append) {
    mPart.close();
    const int fd =
        ::open(QFile::encodeName(partPath()).constData(),
               O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0644);
    if (fd >= 0 &&
        mPart.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle))
        return std::nullopt;
    const QString why = QString::fromLocal8Bit(std::strerror(errno));
    if (fd >= 0)
        ::close(fd);
    return diskError(partPath(), why);
}

HttpStop Download::httpBody(QByteArrayView data) {
    if (mPart.write(data.data(), data.size()) != data.size())
        return diskError(partPath(), mPart.errorString());
    mReceived += data.size();
    if (!mProgress.isActive())
        mProgress.start(kProgressMs); // reported from the loop, the last bytes included
    return std::nullopt;
}

void Download::httpEnd(const std::optional<FetchError>& error) {
    mPart.close();
    const After after = std::exchange(mAfter, After::Nothing);
    if (after == After::StartOver) {
        startOver();
        return;
    }
    if (after == After::AlreadyThere) {
        end(DownloadOutcome::Status::AlreadyThere);
        return;
    }
    if (after == After::Complete) {
        mTotal = mOffset;
        complete();
        return;
    }
    if (!error) {
        complete();
        return;
    }
    if (error->retryable())
        dropped(*error);
    else
        end(DownloadOutcome::Status::Failed, error);
}

void Download::complete() {
    mTransfer.reset();
    mPart.close();
    const qint64 size = QFileInfo(partPath()).size();
    if (mTotal >= 0 && size != mTotal) {
        // A body shorter than announced is a dropped line, never a finished file.
        dropped({FetchError::Kind::Network, 0,
                 u"the part holds %1 of %2 bytes"_s.arg(size).arg(mTotal)});
        return;
    }
    if (const std::optional<FetchError> refused = checkTarget()) {
        end(DownloadOutcome::Status::Failed, refused);
        return;
    }
    if (mOptions.force && QFileInfo::exists(mTarget))
        QFile::remove(mTarget);
    if (!QFile::rename(partPath(), mTarget)) {
        end(DownloadOutcome::Status::Failed,
            diskError(mTarget,
                      u"cannot rename %1 to it"_s.arg(QDir::toNativeSeparators(partPath()))));
        return;
    }
    QFile::remove(metaPath());
    mReceived = size;
    end(DownloadOutcome::Status::Saved);
}

void Download::dropped(const FetchError& cause) {
    mTransfer.reset();
    mPart.close();
    if (mTries >= mOptions.retries) {
        end(DownloadOutcome::Status::Failed, cause);
        return;
    }
    const int pause = mOptions.backoffMs << std::min(mTries, 16);
    ++mTries;
    qCInfo(lcFetch).noquote() << "download of" << mUrl << "dropped:" << cause.describe()
                              << "- again in" << pause << "ms";
    emit retrying(cause, mTries, mOptions.retries, pause);
    mRetry.start(pause);
}

// The part is of another file, or of none the server still knows: it goes, and the file comes
// from its start.
void Download::startOver() {
    mTransfer.reset();
    mPart.close();
    QFile::remove(metaPath());
    QFile::resize(partPath(), 0);
    mRetry.start(0);
}

void Download::end(DownloadOutcome::Status status, const std::optional<FetchError>& cause) {
    mTransfer.reset();
    mRetry.stop();
    mProgress.stop();
    mPart.close();
    mLock.unlock();
    mRunning = false;
    DownloadOutcome outcome{status, mTarget, mReceived, {}, cause.value_or(FetchError{})};
    if (cause)
        outcome.error = cause->describe();
    if (status == DownloadOutcome::Status::AlreadyThere || status == DownloadOutcome::Status::Saved)
        outcome.bytes = QFileInfo(mTarget).size();
    if (status == DownloadOutcome::Status::Failed)
        qCInfo(lcFetch).noquote() << "download of" << mUrl << "failed:" << outcome.error;
    emit progress(mReceived, mTotal);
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

std::optional<FetchError> Download::writeMeta() {
    // Written before the first byte of the body, so a part cut off at any point can resume.
    const QJsonObject o{{u"url"_s, mUrl},
                        {u"etag"_s, QString::fromLatin1(mValidators.etag)},
                        {u"lastModified"_s, QString::fromLatin1(mValidators.lastModified)},
                        {u"length"_s, static_cast<double>(mValidators.length)}};
    // Replaced whole by a rename from a fresh file of a name no one can guess, so it is this
    // file's or the last one's, never a link's target. Not synced to the disk, as the part is
    // not: a meta lost with the machine only means starting over, and the sync held the UI
    // thread at every download's start (the download list's stall figure).
    QTemporaryFile file(metaPath() + u".XXXXXX"_s);
    const QByteArray json = QJsonDocument(o).toJson(QJsonDocument::Compact);
    if (file.open() && file.write(json) == json.size() && file.flush() &&
        ::rename(QFile::encodeName(file.fileName()).constData(),
                 QFile::encodeName(metaPath()).constData()) == 0) {
        file.setAutoRemove(false);
        return std::nullopt;
    }
    return diskError(metaPath(), file.error() != QFileDevice::NoError
                                     ? file.errorString()
                                     : QString::fromLocal8Bit(std::strerror(errno)));
}
