// "tamsel download" and "tamsel series --download" as a user runs them against the loopback
// site: the file under its made-up name, --json, a finished file left alone, a whole series,
// an interrupted download that the next run continues, and the hand-off to a real aria2.
#include <csignal>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "site/loopback_site.h"
#include "support/aria2_daemon.h"
#include "support/event_wait.h"
#include "support/qt_printers.h"

namespace {
using namespace Qt::Literals::StringLiterals;

// The clip is 2,097,229 bytes, which the progress line shows as "2.0 MiB", and the downloads must
// reproduce it byte for byte.
constexpr qint64 kClipSize = 2 * 1024 * 1024 + 77;

// The result of one probe run: status stays -1 when the run timed out and is -2 when the process
// did not exit normally, so neither can be mistaken for an exit code.
struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

// The bytes are pseudo-random from a fixed seed, so every call gives the same content and a file
// can be compared with a fresh copy; each byte is the top eight bits of the next state.
QByteArray clipBytes() {
    QByteArray bytes(kClipSize, Qt::Uninitialized);
    quint32 seed = 7;
    for (char& b : bytes) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<char>(seed >> 24);
    }
    return bytes;
}

// An unreadable or missing file reads as empty, which never equals the clip, so a comparison fails
// rather than the test stopping.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class DownloadCommandRuns : public ::testing::Test {
protected:
    // The clip is written as default.mp4 before the site is pointed at that folder and started, so
    // the site can serve it from the first request.
    void SetUp() override {
        ASSERT_TRUE(clips.isValid() && out.isValid());
        QFile file(clips.filePath(u"default.mp4"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(clip);
        file.close();
        site.setClipDirectory(clips.path());
        ASSERT_TRUE(site.start());
    }

    // The probe gets the caller's environment without any graphical session variables, and the
    // loopback site's authority under TAMSEL_PROBE_SITE.
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(u"DISPLAY"_s);
        env.remove(u"WAYLAND_DISPLAY"_s);
        env.insert(u"TAMSEL_PROBE_SITE"_s, site.authority());
        return env;
    }

    Outcome probe(const QStringList& arguments) const {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(QStringLiteral(TAMSEL_CLI_PROBE), arguments);
        Outcome r;
        // A hung probe is killed after 120 seconds and waited for again so it is reaped; the
        // outcome keeps status -1 and a note in err.
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            r.err = u"(did not finish)"_s;
            return r;
        }
        // Output is read only after the process has ended, so out and err hold everything it
        // wrote.
        r.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
        r.out = QString::fromUtf8(process.readAllStandardOutput());
        r.err = QString::fromUtf8(process.readAllStandardError());
        return r;
    }

    QString page(int id) const { return site.pageAddress(id); }
    QString saved(const QString& name) const { return out.filePath(name); }

    // Members are built in declaration order, so the clip exists before SetUp writes it into
    // clips.
    QByteArray clip = clipBytes();
    QTemporaryDir clips;
    QTemporaryDir out;
    LoopbackSite site;
};

TEST_F(DownloadCommandRuns, SavesTheBestQualityUnderTitleAndQualityAndReportsEachFile) {
    // With no --quality the best quality, 1080P, is chosen, and it appears in the file name after
    // the title.
    const QString file = saved(u"示例电影第1集 1080P.mp4"_s);
    Outcome r = probe({u"download"_s, page(1001), u"-d"_s, out.path(), u"--json"_s});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(readAll(file) == clip);
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(o.value(u"path"_s).toString(), file);
    EXPECT_EQ(o.value(u"bytes"_s).toInteger(), kClipSize);
    // The reported address points at the clip for page 1001 in that quality.
    EXPECT_TRUE(o.value(u"address"_s).toString().contains(u"/clip/1001_1080p.mp4"_s));
    // On a pipe: one line for the finished file, and nothing else.
    EXPECT_EQ(r.err, u"saved: %1 (%2 bytes)\n"_s.arg(file).arg(kClipSize));

    // Again: the finished file stays as it is, reported as already there.
    r = probe({u"download"_s, page(1001), u"-d"_s, out.path()});
    // The second run writes nothing to standard output without --json, and still ends with status
    // 0.
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.startsWith(u"already there: "_s + file)) << r.err.toStdString();
    EXPECT_EQ(r.out, QString());

    // Another file of that name is kept unless forced.
    const QString mine = saved(u"mine.mp4"_s);
    // mine is cut to 10 bytes so that an untouched file can be told apart from one the probe
    // overwrote.
    QFile(file).copy(mine);
    QFile keep(mine);
    ASSERT_TRUE(keep.resize(10));
    // With -o naming an existing file and no --force, the run ends with status 1, names the file,
    // and leaves its size at 10.
    r = probe({u"download"_s, page(1001), u"--quality=350"_s, u"-o"_s, mine});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(mine)) << r.err.toStdString();
    EXPECT_EQ(QFileInfo(mine).size(), 10);
    r = probe({u"download"_s, page(1001), u"--quality=350"_s, u"-o"_s, mine, u"--force"_s});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(readAll(mine) == clip);
}

// A title a page wrote with terminal controls and a right-to-left override is shown, never
// obeyed: each message stays one line with the controls escaped.
TEST_F(DownloadCommandRuns, AHostileTitleReachesTheTerminalEscaped) {
    // The two-second timeout bounds the failing fetch of this page's address, and the run reports
    // 0 of 1 files saved.
    const Outcome r = probe(
        {u"download"_s, page(6021), u"--quality=350"_s, u"-d"_s, out.path(), u"--timeout=2"_s});
    EXPECT_EQ(r.status, 1);
    // ESC, BEL and the right-to-left override must not appear raw anywhere in standard error.
    for (const QChar c : {QChar(0x1b), QChar(0x07), QChar(0x202e)})
        EXPECT_FALSE(r.err.contains(c)) << r.err.toStdString();
    EXPECT_TRUE(r.err.startsWith(u"tamsel: failed: 恶意\\x1b]0;pwned\\x07标题\\u202e\\n第二行"_s))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.endsWith(u"[2J: not an address that can be fetched\n0 of 1 files saved\n"_s))
        << r.err.toStdString();
}

TEST_F(DownloadCommandRuns, ASeriesIsSavedEpisodeByEpisodeWithFailuresNamed) {
    // Two jobs fetch the three episodes; the second episode's failure leaves the other two saved
    // and gives status 1.
    const Outcome r = probe({u"series"_s, page(7001), u"--quality=1000"_s, u"--download"_s,
                             out.path(), u"--jobs"_s, u"2"_s});
    EXPECT_EQ(r.status, 1); // the middle episode's page fails
    EXPECT_TRUE(readAll(saved(u"缺集剧集第1集 高清.mp4"_s)) == clip);
    EXPECT_TRUE(readAll(saved(u"缺集剧集第3集 高清.mp4"_s)) == clip);
    EXPECT_FALSE(QFileInfo::exists(saved(u"缺集剧集第2集 高清.mp4"_s)));
    EXPECT_TRUE(r.err.contains(u"failed: 缺集剧集第2集"_s)) << r.err.toStdString();
    EXPECT_TRUE(r.err.endsWith(u"2 of 3 files saved\n"_s)) << r.err.toStdString();

    const Outcome whole = probe(
        {u"series"_s, page(2001), u"--quality=350"_s, u"--download"_s, out.path(), u"--json"_s});
    EXPECT_EQ(whole.status, 0) << whole.err.toStdString();
    // With --json, each of the three saved episodes gives one line on standard output.
    EXPECT_EQ(whole.out.count(u'\n'), 3);
    for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(readAll(saved(u"示例剧集第%1集 标清.mp4"_s.arg(k))) == clip) << k;
}

TEST_F(DownloadCommandRuns, OnATerminalAProgressLineShowsBytesRateAndTimeLeft) {
    // script(1) gives the command a terminal; what it wrote comes back on standard output.
    site.setLineRate(1024 * 1024);
    QProcess process;
    process.setProcessEnvironment(environment());
    // script runs the command under a pseudo-terminal and writes its log to /dev/null, while what
    // the terminal showed comes back on script's standard output.
    process.start(u"script"_s, {u"-qec"_s,
                                u"'%1' download '%2' --quality=350 -d '%3'"_s.arg(
                                    QStringLiteral(TAMSEL_CLI_PROBE), page(1001), out.path()),
                                u"/dev/null"_s});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString shown = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_EQ(process.exitCode(), 0) << shown.toStdString();
    // Each progress line starts with a carriage return and an erase-to-end-of-line sequence,
    // followed by the file name.
    EXPECT_TRUE(shown.contains(u"\r\033[K示例电影第1集 标清.mp4  "_s)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(u" / 2.0 MiB ("_s)) << shown.toStdString();
    // With about two seconds left at most, the time left reads 0:0 followed by a single seconds
    // digit.
    EXPECT_TRUE(shown.contains(u"/s  0:0"_s) && shown.contains(u" left"_s)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(u"saved: "_s)) << shown.toStdString();
}

// SIGTERM (and Ctrl+C alike) ends the command promptly, with 143 (130), and a part that the
// next run continues.
TEST_F(DownloadCommandRuns, AnInterruptedDownloadLeavesAPartTheNextRunContinues) {
    const QString file = saved(u"示例电影第1集 标清.mp4"_s);
    // At 256 KiB per second the wait below sees more than 100,000 bytes in the part file well
    // before the clip is complete.
    site.setLineRate(256 * 1024);
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(QStringLiteral(TAMSEL_CLI_PROBE),
                  {u"download"_s, page(1001), u"--quality=350"_s, u"-d"_s, out.path()});
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(file + u".part"_s).size() > 100000; }, 30000));
    // terminate sends SIGTERM, and the expected status 143 is 128 plus that signal's number.
    process.terminate();
    ASSERT_TRUE(process.waitForFinished(5000));
    EXPECT_EQ(process.exitCode(), 143);
    EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError()).contains(u"interrupted"_s));
    // The part is strictly between empty and whole, and no finished file exists, so the second run
    // must continue it.
    const qint64 part = QFileInfo(file + u".part"_s).size();
    EXPECT_GT(part, 0);
    EXPECT_LT(part, kClipSize);
    EXPECT_FALSE(QFileInfo::exists(file));

    site.setLineRate(0);
    site.clearRequests();
    const Outcome r = probe({u"download"_s, page(1001), u"--quality=350"_s, u"-d"_s, out.path()});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // The continued file must equal the clip exactly, and the part file must be gone once the file
    // is complete.
    EXPECT_TRUE(readAll(file) == clip);
    EXPECT_FALSE(QFileInfo::exists(file + u".part"_s));
}

// A real aria2 on a free loopback port with a secret: the files arrive complete under the same
// names; a wrong secret and an aria2 that is not running are clear failures.
TEST_F(DownloadCommandRuns, Aria2TakesTheAddressesUnderTheSameNames) {
    QTemporaryDir into;
    Aria2Daemon aria2(into.path(), u"geheim"_s);
    ASSERT_TRUE(aria2.ready());
    // The endpoint carries the secret the daemon was started with; the endpoint built with "wrong"
    // below does not.
    const QString endpoint = aria2.endpoint(u"geheim"_s);

    Outcome r = probe({u"series"_s, page(2001), u"--quality=350"_s, u"--download"_s, out.path(),
                       u"--aria2-rpc"_s, endpoint});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    for (int k = 1; k <= 3; ++k) {
        const QString file = saved(u"示例剧集第%1集 标清.mp4"_s.arg(k));
        // The probe returns once aria2 has the addresses, so the test polls until each file has
        // its full size and aria2's control file is gone.
        EXPECT_TRUE(waitUntil(
            [&] {
                return QFileInfo(file).size() == kClipSize &&
                       !QFileInfo::exists(file + u".aria2"_s);
            },
            30000))
            << file.toStdString();
        EXPECT_TRUE(readAll(file) == clip);
    }

    // A wrong secret is refused by aria2 itself, and the probe reports that refusal with status 1.
    r = probe({u"download"_s, page(1001), u"--aria2-rpc"_s, aria2.endpoint(u"wrong"_s)});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(u"aria2 refused the download: Unauthorized"_s))
        << r.err.toStdString();

    aria2.stop();
    r = probe({u"download"_s, page(1001), u"--aria2-rpc"_s, endpoint});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(
        r.err.contains(u"cannot reach aria2 at "_s + QString(endpoint).remove(u"token:geheim@"_s)))
        << r.err.toStdString();
}

} // namespace
