// Saving a stream to a file against the loopback site's faults: a cut line, a stall, a server
// that ignores Range, a short body, a file changed between runs, server errors, a finished file
// in the way, a folder that cannot be written and a disk that fills up. Each fault is one the
// download must survive or report, never one that leaves a wrong file under the target's name.
#include <csignal>
#include <memory>
#include <optional>

#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include "core/download.h"
#include "core/file_naming.h"
#include "site/loopback_site.h"
#include "support/event_wait.h"

namespace {
using namespace Qt::Literals::StringLiterals;
using Status = DownloadOutcome::Status;

constexpr qint64 kClipSize = 3 * 1024 * 1024 + 123;
constexpr qint64 kFaultAt = 1024 * 1024 + 7;

QByteArray clipBytes(quint32 seed) {
    QByteArray bytes(kClipSize, Qt::Uninitialized);
    for (char& b : bytes) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<char>(seed >> 24);
    }
    return bytes;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(clips.isValid() && out.isValid());
        writeFile(clips.filePath(u"default.mp4"_s), clip);
        site.setClipDirectory(clips.path());
        ASSERT_TRUE(site.start());
    }

    QString address(const QString& query = {}) const {
        return u"http://%1/clip/1001_350.mp4"_s.arg(site.authority()) +
               (query.isEmpty() ? QString() : u'?' + query);
    }
    QString target() const { return out.filePath(u"示例电影第1集 标清.mp4"_s); }

    static DownloadOptions fast(int retries = 3) {
        DownloadOptions o;
        o.backoffMs = 20;
        o.retries = retries;
        o.stallMs = 1000;
        return o;
    }

    DownloadOutcome run(const QString& url, DownloadOptions options = fast(),
                        const QString& to = {}) {
        Download download(url, to.isEmpty() ? target() : to, options);
        std::optional<DownloadOutcome> outcome;
        QObject::connect(&download, &Download::finished, &download,
                         [&](const DownloadOutcome& o) { outcome = o; });
        download.start();
        EXPECT_FALSE(outcome.has_value()); // never from within start()
        EXPECT_TRUE(waitUntil([&] { return outcome.has_value(); }, 60000));
        return outcome.value_or(DownloadOutcome{});
    }

    int clipRequests() const {
        int n = 0;
        for (const QString& r : site.requests())
            n += r.startsWith(u"/clip/"_s);
        return n;
    }

    QByteArray clip = clipBytes(1);
    QTemporaryDir clips;
    QTemporaryDir out;
    LoopbackSite site;
};

TEST_F(DownloadTest, SavesTheWholeFileAndLeavesNothingBeside) {
    const DownloadOutcome o = run(address());
    EXPECT_EQ(o.status, Status::Saved) << o.error.toStdString();
    EXPECT_EQ(o.bytes, kClipSize);
    EXPECT_TRUE(readAll(target()) == clip);
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{QFileInfo(target()).fileName()});
}

// A line that drops or stalls before the end is continued from where the part ends: the fault
// hits only an answer that reaches past its byte, so starting over would meet it every time.
TEST_F(DownloadTest, ADroppedOrStalledLineIsContinuedWhereThePartEnds) {
    for (const QString& fault : {u"cut"_s, u"stall"_s}) {
        SCOPED_TRACE(fault.toStdString());
        QFile::remove(target());
        site.clearRequests();
        const DownloadOutcome o = run(address(u"%1=%2"_s.arg(fault).arg(kFaultAt)));
        EXPECT_EQ(o.status, Status::Saved) << o.error.toStdString();
        EXPECT_TRUE(readAll(target()) == clip);
        // One more try; the network layer itself may resend a request whose connection closed
        // before any answer, so the count is a floor.
        EXPECT_GE(clipRequests(), 2);
        EXPECT_FALSE(QFileInfo::exists(target() + u".part"_s));
    }
}

// A part left by an interrupted run: continued when the server still serves the same file,
// started over when it ignores Range or the file has changed since.
TEST_F(DownloadTest, ALeftPartIsContinuedOnlyForTheSameFileServedInRanges) {
    struct Case {
        const char* what;
        QString second; // the query of the second run
        bool change;    // the file changes between the runs
    };
    const Case cases[] = {
        {"same file", {}, false},
        {"server ignores Range", u"norange=1"_s, false},
        {"file changed", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(target());
        writeFile(clips.filePath(u"default.mp4"_s), clip);
        const DownloadOutcome first = run(address(u"cut=%1"_s.arg(kFaultAt)), fast(0));
        ASSERT_EQ(first.status, Status::Failed);
        ASSERT_EQ(QFileInfo(target() + u".part"_s).size(), kFaultAt);
        ASSERT_FALSE(QFileInfo::exists(target()));

        QByteArray expected = clip;
        if (c.change) {
            expected = clipBytes(2);
            writeFile(clips.filePath(u"default.mp4"_s), expected);
            QFile file(clips.filePath(u"default.mp4"_s));
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(60),
                                         QFileDevice::FileModificationTime));
        }
        const DownloadOutcome second = run(address(c.second));
        EXPECT_EQ(second.status, Status::Saved) << second.error.toStdString();
        EXPECT_TRUE(readAll(target()) == expected);
    }
}

// A body shorter than its announced length never becomes the file, however often it comes.
TEST_F(DownloadTest, AShortBodyIsAFailureThatKeepsThePart) {
    const DownloadOutcome o = run(address(u"short=%1"_s.arg(kFaultAt)), fast(2));
    EXPECT_EQ(o.status, Status::Failed);
    EXPECT_FALSE(QFileInfo::exists(target()));
    EXPECT_EQ(QFileInfo(target() + u".part"_s).size(), kFaultAt);
    // Every try asked again; the network layer itself may resend a request whose connection
    // closed before any answer, so the count is a floor here.
    EXPECT_GE(clipRequests(), 3);
}

TEST_F(DownloadTest, ServerErrorsAreTriedABoundedNumberOfTimesClientErrorsOnce) {
    struct Case {
        int status;
        int requests;
    };
    for (const Case c : {Case{503, 3}, Case{500, 3}, Case{404, 1}, Case{403, 1}}) {
        SCOPED_TRACE(c.status);
        site.clearRequests();
        const DownloadOutcome o = run(address(u"status=%1"_s.arg(c.status)), fast(2));
        EXPECT_EQ(o.status, Status::Failed);
        EXPECT_TRUE(o.error.contains(QString::number(c.status))) << o.error.toStdString();
        EXPECT_EQ(clipRequests(), c.requests);
        EXPECT_FALSE(QFileInfo::exists(target()));
    }
}

TEST_F(DownloadTest, AFinishedFileIsKeptUnlessForcedAndOneOfTheRightLengthSkipped) {
    // Of the right length: already there, untouched.
    const QByteArray sameLength(kClipSize, 'k');
    writeFile(target(), sameLength);
    DownloadOutcome o = run(address());
    EXPECT_EQ(o.status, Status::AlreadyThere);
    EXPECT_EQ(readAll(target()), sameLength);

    // Another file: kept, and the failure says how to replace it.
    writeFile(target(), "mine");
    o = run(address());
    EXPECT_EQ(o.status, Status::Failed);
    EXPECT_TRUE(o.error.contains(target())) << o.error.toStdString();
    EXPECT_EQ(readAll(target()), "mine");
    EXPECT_EQ(o.cause.kind, FetchError::Kind::Exists);

    DownloadOptions force = fast();
    force.force = true;
    o = run(address(), force);
    EXPECT_EQ(o.status, Status::Saved) << o.error.toStdString();
    EXPECT_TRUE(readAll(target()) == clip);
}

TEST_F(DownloadTest, AFolderThatCannotBeWrittenIsAFailureNamingThePath) {
    // A file where the folder should be: no user, root included, can write below it.
    writeFile(out.filePath(u"plain"_s), "x");
    const QString into = out.filePath(u"plain/clip.mp4"_s);
    const DownloadOutcome o = run(address(), fast(), into);
    EXPECT_EQ(o.status, Status::Failed);
    EXPECT_TRUE(o.error.contains(into + u".part"_s)) << o.error.toStdString();
}

// A full disk, as the file-size limit makes one for this process: the write fails, the failure
// names the part, and the part holds what was written, for a later run to continue.
TEST_F(DownloadTest, AFullDiskIsAFailureThatKeepsThePart) {
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = kFaultAt;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const DownloadOutcome o = run(address());
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(o.status, Status::Failed);
    EXPECT_TRUE(o.error.contains(target() + u".part"_s)) << o.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target()));
    EXPECT_GT(QFileInfo(target() + u".part"_s).size(), 0);

    const DownloadOutcome again = run(address());
    EXPECT_EQ(again.status, Status::Saved) << again.error.toStdString();
    EXPECT_TRUE(readAll(target()) == clip);
}

TEST_F(DownloadTest, StoppingKeepsAPartThatTheNextStartContinues) {
    Download download(address(u"stall=%1"_s.arg(kFaultAt)), target(), fast());
    std::optional<DownloadOutcome> outcome;
    QObject::connect(&download, &Download::finished, &download,
                     [&](const DownloadOutcome& o) { outcome = o; });
    download.start();
    ASSERT_TRUE(waitUntil([&] { return download.received() >= kFaultAt; }));
    download.stop();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->status, Status::Stopped);
    EXPECT_EQ(QFileInfo(target() + u".part"_s).size(), kFaultAt);
    EXPECT_FALSE(download.isRunning());

    outcome.reset();
    download.start();
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
    EXPECT_EQ(outcome->status, Status::Saved) << outcome->error.toStdString();
    EXPECT_TRUE(readAll(target()) == clip);
}

// Only a regular file may be replaced: a link is never followed (a dangling one would create its
// target elsewhere), a device or a folder never removed, with or without force.
TEST_F(DownloadTest, ATargetThatIsNoRegularFileIsRefusedNamingIt) {
    const QString elsewhere = out.filePath(u"elsewhere.mp4"_s);
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* says;
    };
    const Case cases[] = {
        {"dangling link", [&] { QFile::link(elsewhere, target()); }, "symbolic link"},
        {"live link",
         [&] {
             writeFile(elsewhere, "mine");
             QFile::link(elsewhere, target());
         },
         "symbolic link"},
        {"folder", [&] { QDir(out.path()).mkdir(QFileInfo(target()).fileName()); }, "folder"},
        {"link where the part goes", [&] { QFile::link(u"/dev/null"_s, target() + u".part"_s); },
         ".part"},
    };
    for (const bool forced : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (forced ? " forced" : ""));
            c.make();
            DownloadOptions options = fast();
            options.force = forced;
            const DownloadOutcome o = run(address(), options);
            EXPECT_EQ(o.status, Status::Failed);
            EXPECT_TRUE(o.error.contains(QLatin1String(c.says)) || o.error.contains(target()))
                << o.error.toStdString();
            EXPECT_FALSE(QFileInfo(elsewhere).size() > 4) << "bytes went through a link";
            QFile::remove(elsewhere);
            QFile::remove(target() + u".part"_s);
            QFile::remove(target());
            QDir(out.path()).rmdir(QFileInfo(target()).fileName());
        }
    }
    // A real device node is not removed by force either.
    if (::geteuid() == 0 &&
        ::mknod(QFile::encodeName(target()).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        DownloadOptions options = fast();
        options.force = true;
        const DownloadOutcome o = run(address(), options);
        EXPECT_EQ(o.cause.kind, FetchError::Kind::Exists) << o.error.toStdString();
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(target()).constData(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
    }
}

// A stream address that redirects to a dead hop ends within a second with the real cause, as
// curl's own command does, not after minutes of retries that blame a silent line.
TEST_F(DownloadTest, ARedirectToADeadHopEndsAtOnceWithItsCause) {
    const QString selfSigned = site.startTls(false);
    ASSERT_FALSE(selfSigned.isEmpty());
    const auto via = [&](const QString& to) {
        return address(u"redirect="_s + QString::fromLatin1(QUrl::toPercentEncoding(to)));
    };
    struct Case {
        const char* what;
        QString url;
        FetchError::Kind kind;
    };
    const Case cases[] = {
        {"closed port", via(u"http://127.0.0.1:1/clip/a.mp4"_s), FetchError::Kind::Connect},
        {"self-signed certificate", via(u"https://%1/clip/1001_350.mp4"_s.arg(selfSigned)),
         FetchError::Kind::Tls},
        {"no target", u"http://%1/proto/redirect-none"_s.arg(site.authority()),
         FetchError::Kind::Redirects},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QElapsedTimer clock;
        clock.start();
        DownloadOptions patient = fast();
        patient.backoffMs = 2000; // a retry would show in the time
        const DownloadOutcome o = run(c.url, patient);
        EXPECT_EQ(o.status, Status::Failed);
        EXPECT_EQ(o.cause.kind, c.kind) << o.error.toStdString();
        EXPECT_LT(clock.elapsed(), 1500);
        EXPECT_FALSE(QFileInfo::exists(target()));
    }
}

// Two downloads of one file, in one process or two, never append to one part: the second is
// refused at once, the first saves the file whole.
TEST_F(DownloadTest, ASecondWriterOfTheSameFileIsRefusedAtOnce) {
    site.setLineRate(4 * 1024 * 1024);
    Download first(address(), target(), fast());
    std::optional<DownloadOutcome> firstOutcome;
    QObject::connect(&first, &Download::finished, &first,
                     [&](const DownloadOutcome& o) { firstOutcome = o; });
    first.start();
    ASSERT_TRUE(waitUntil([&] { return first.received() > 0; }));
    const DownloadOutcome second = run(address());
    EXPECT_EQ(second.status, Status::Failed);
    EXPECT_EQ(second.cause.kind, FetchError::Kind::Busy) << second.error.toStdString();
    ASSERT_TRUE(waitUntil([&] { return firstOutcome.has_value(); }, 30000));
    EXPECT_EQ(firstOutcome->status, Status::Saved) << firstOutcome->error.toStdString();
    EXPECT_TRUE(readAll(target()) == clip);
    EXPECT_EQ(clipRequests(), 1);
}

TEST(DownloadFileName, TitleAndQualityMadeSafe) {
    struct Case {
        QString title;
        int slot;
        QString address;
        QString name;
    };
    const Case cases[] = {
        {u"示例电影第1集"_s, 1, u"http://h/clip/1_1000.mp4?a=1"_s, u"示例电影第1集 高清.mp4"_s},
        {u"../../etc/passwd"_s, 0, u"http://h/x.flv"_s, u"_.._etc_passwd 标清.flv"_s},
        {u".hidden"_s, 4, u"http://h/x"_s, u"hidden 1080P.mp4"_s},
        {u"a\x01\x1f\x7f"
         u"b"_s,
         2, u"http://h/x.mp4"_s, u"a   b 超清.mp4"_s},
        {QString(), 3, u"http://h/x.mp4"_s, u"7 720P.mp4"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(downloadFileName(c.title, c.slot, c.address, u"7"_s), c.name)
            << c.title.toStdString();

    // Bounded, whole characters only, and one pass however hostile the title: a million dots
    // before the text and a million characters after it.
    const QString hostile = QString(1'000'000, u'.') + QString(1'000'000, u'剧');
    const QString name = downloadFileName(hostile, 0, u"http://h/x.mp4"_s, u"7"_s);
    EXPECT_LE(name.toUtf8().size(), 255);
    EXPECT_TRUE(name.startsWith(u"剧剧"_s));
    const QString emoji = QString(300, u'a') + u"😀"_s;
    EXPECT_FALSE(
        downloadFileName(emoji.right(201), 0, u"http://h/x"_s, u"7"_s).contains(QChar(0xfffd)));
}

} // namespace
