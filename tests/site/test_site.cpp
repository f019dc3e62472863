// The loopback site: its key function, its time value, and that what it serves yields, under
// the client's own text cuts, exactly the titles, episode addresses and stream addresses meant.
#include <memory>
#include <optional>

#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJSEngine>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimeZone>
#include <QTimer>

#include <gtest/gtest.h>

#include "site/loopback_site.h"
#include "site/site_key.h"
#include "support/micro_socks.h"
#include "support/qt_printers.h"
#include "support/tiny_proxy.h"

namespace {
using namespace Qt::Literals::StringLiterals;

// The client's two text operations: 1-based positions, 0 when absent; a cut fails on s < 1 or
// n < 0.
qsizetype pos(const QString& text, const QString& marker) {
    // indexOf's -1 for a missing marker becomes 0. For example, "ab" in "xab" gives 2.
    return text.indexOf(marker) + 1;
}

// A start of 1 means the first character. A length that runs past the end just yields the rest, so
// only the two bounds checks can fail a cut.
std::optional<QString> cut(const QString& text, qsizetype s, qsizetype n) {
    if (s < 1 || n < 0)
        return std::nullopt;
    return text.mid(s - 1, n);
}

struct Reply {
    int status = 0;
    QByteArray body;
    QByteArray contentRange;
};

// Uses no proxy, so a proxy set in the environment cannot stand between the test and the site. The
// status stays 0 when no HTTP status arrived, for example after the 20 s abort.
Reply get(const QString& url, const QByteArray& range = {}) {
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request{QUrl(url)};
    if (!range.isEmpty())
        request.setRawHeader("Range", range);
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, reply, &QNetworkReply::abort); // never hang the suite
    loop.exec();
    Reply r{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
            reply->rawHeader("Content-Range")};
    reply->deleteLater();
    return r;
}

class SiteTest : public ::testing::Test {
protected:
    // mSite is a member, so each test starts a fresh site and its settings and logs stay with that
    // test.
    void SetUp() override { ASSERT_TRUE(mSite.start()); }
    QString url(const QString& target) const { return u"http://"_s + mSite.authority() + target; }

    LoopbackSite mSite;
};

TEST(SiteKey, DocumentedValuesBeforeTheExclusiveOr) {
    // Case t = 1, traced: the first shift drops a one, so 0 becomes 0x80000000. Seven more
    // arithmetic shifts extend the sign to 0xFF000000, which is -16777216. For 256, eight zeros
    // drop out and 256 >> 8 = 1.
    const std::pair<qint32, qint32> cases[] = {{1, -16777216}, {2, -33554432}, {256, 1}, {0, 0}};
    for (const auto& [t, expected] : cases)
        EXPECT_EQ(siteKeyBeforeXor(t), expected) << "t = " << t;
}

TEST(SiteKey, AgreesWithTheScriptText) {
    // The script's own loop runs as JavaScript, so the native key is checked against JavaScript's
    // 32-bit shifts and number arithmetic. The cases include negative values and both signed
    // extremes.
    QJSEngine engine;
    engine.evaluate(u"function getKey(t){var e;for(var s = 0; s < 8; s++){   e = 1 & t; t >>= 1; "
                    "e <<= 31; t += e;  }return t^173948526;}"_s);
    QJSValue getKey = engine.globalObject().property(u"getKey"_s);
    const qint32 cases[] = {0,
                            1,
                            2,
                            255,
                            256,
                            -1,
                            -256,
                            1234567890,
                            -987654321,
                            0x7fffffff,
                            -0x7fffffff - 1,
                            0x55aa55aa,
                            473040000};
    for (const qint32 t : cases)
        EXPECT_EQ(siteKey(t), getKey.call({QJSValue(t)}).toInt()) << "t = " << t;
}

TEST(SiteKey, TimeValueCountsWallClockSecondsOnUtcPlus8) {
    const auto china = [](QDate d, QTime t) {
        return QDateTime(d, t, Qt::OffsetFromUTC, 8 * 3600);
    };
    // 08:00:03.999 gives -1 because the milliseconds are dropped before the base is subtracted:
    // 28803 - 28804. Exactly 2147483647 s after the base is the last positive value, and one
    // second more wraps to the minimum.
    const std::pair<QDateTime, qint32> cases[] = {
        {china(QDate(1970, 1, 1), QTime(8, 0, 4)), 0},
        {china(QDate(1970, 1, 2), QTime(8, 0, 4)), 86400},
        {china(QDate(1970, 1, 1), QTime(8, 0, 3, 999)), -1},
        {china(QDate(2038, 1, 19), QTime(11, 14, 11)), 2147483647},
        {china(QDate(2038, 1, 19), QTime(11, 14, 12)), -2147483647 - 1}, // wraps like a Long
        // The same moments seen from other zones.
        {QDateTime(QDate(1970, 1, 1), QTime(0, 0, 4), Qt::UTC), 0},
        {QDateTime(QDate(1969, 12, 31), QTime(19, 0, 4), QTimeZone("America/New_York")), 0},
    };
    for (const auto& [now, expected] : cases)
        EXPECT_EQ(siteTimeValue(now), expected) << now.toString(Qt::ISODate).toStdString();
}

TEST_F(SiteTest, PagesYieldTheirTitleAndEpisodesUnderTheClientsCuts) {
    struct Case {
        int id;
        QString title;
        QList<int> vids;
        QStringList titles;
    };
    const Case cases[] = {
        {1001, u"示例电影第1集"_s, {1001}, {u"示例电影第1集"_s}},
        {2002,
         u"示例剧集第2集"_s,
         {2001, 2002, 2003},
         {u"示例剧集第1集"_s, u"示例剧集第2集"_s, u"示例剧集第3集"_s}},
        {7003,
         u"缺集剧集第3集"_s,
         {7001, 7002, 7003},
         {u"缺集剧集第1集"_s, u"缺集剧集第2集"_s, u"缺集剧集第3集"_s}},
        {7201, u"基准剧集第1集"_s, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const Reply reply = get(url(u"/ptv/vplay/%1.html"_s.arg(c.id)));
        ASSERT_EQ(reply.status, 200);
        const QString text = QString::fromUtf8(reply.body);

        // t1 + 7 is the first character after the 7-character "<title>". t2 - t1 - 13 is the
        // title's length, t2 - t1 - 7, less 6 more characters; these 6 drop the "_乐视网视频" suffix
        // that the page title carries.
        const qsizetype t1 = pos(text, u"<title>"_s);
        const qsizetype t2 = pos(text, u"</title>"_s);
        EXPECT_EQ(cut(text, t1 + 7, t2 - t1 - 13), c.title);

        // A missing start marker gives s = 0, so the cut fails and the ASSERT below stops the
        // case.
        const qsizetype s = pos(text, u"<!-- 剧集列表 start -->"_s);
        const auto section = cut(text, s, pos(text, u"<!-- 剧集列表 end -->"_s) - s);
        ASSERT_TRUE(section);
        QStringList urls;
        QStringList titles;
        // Each piece is one entry. Its address starts 6 characters after "url" and ends 3 before
        // "vid"; its title starts 8 after "title" and ends 3 before "url". A piece with none of
        // these markers gets lengths of -9 and -11, so it adds nothing.
        for (const QString& piece : section->split(u"duration"_s)) {
            const qsizetype u = pos(piece, u"url"_s);
            const qsizetype t = pos(piece, u"title"_s);
            if (const auto address = cut(piece, u + 6, pos(piece, u"vid"_s) - u - 9))
                urls << *address;
            if (const auto title = cut(piece, t + 8, u - t - 11))
                titles << *title;
        }
        QStringList expectedUrls;
        for (const int vid : c.vids)
            expectedUrls << url(u"/ptv/vplay/%1.html"_s.arg(vid));
        // This case is checked only by its count and its last entry.
        if (c.id == 7201) { // the benchmark's 200 episodes, 7201..7400
            ASSERT_EQ(urls.size(), 200);
            ASSERT_EQ(titles.size(), 200);
            EXPECT_EQ(urls.last(), url(u"/ptv/vplay/7400.html"_s));
            EXPECT_EQ(titles.last(), u"基准剧集第200集"_s);
            continue;
        }
        EXPECT_EQ(urls, expectedUrls);
        EXPECT_EQ(titles, c.titles);
    }
}

TEST_F(SiteTest, TheGappedSeriesFailsOnlyItsMiddlePage) {
    // Only 7002 fails, and with 500. Its neighbours and the benchmark's last episode answer 200.
    const int expected[][2] = {{7001, 200}, {7002, 500}, {7003, 200}, {7400, 200}};
    for (const auto& [id, status] : expected)
        EXPECT_EQ(get(url(u"/ptv/vplay/%1.html"_s.arg(id))).status, status) << id;
}

TEST_F(SiteTest, ADelayHoldsEveryAnswerAtLeastThatLong) {
    // Only a lower bound: the hold is what the benchmark's figures rest on.
    constexpr int kDelayMs = 300;
    mSite.setDelayMs(kDelayMs);
    // The second target has no page, so the hold is shown to apply to any answer. A nonzero status
    // shows that an answer arrived before the 20 s abort.
    for (const QString& target : {u"/ptv/vplay/1001.html"_s, u"/nothing-here"_s}) {
        QElapsedTimer clock;
        clock.start();
        const Reply reply = get(url(target));
        EXPECT_GE(clock.elapsed(), kDelayMs) << target.toStdString();
        EXPECT_NE(reply.status, 0) << target.toStdString();
    }
    mSite.setDelayMs(0);
    EXPECT_EQ(get(url(u"/ptv/vplay/1001.html"_s)).status, 200);
}

TEST_F(SiteTest, ALineRateStretchesABodyToItsTimeOnThatLine) {
    // Again a lower bound: a 1 MB page on a 20 MB/s line takes 50 ms at least, and comes whole.
    constexpr qint64 kRate = 20'000'000;
    mSite.setLineRate(kRate);
    QElapsedTimer clock;
    clock.start();
    const Reply reply = get(url(u"/ptv/vplay/3000.html"_s));
    const qint64 elapsed = clock.elapsed();
    mSite.setLineRate(0);
    ASSERT_EQ(reply.status, 200);
    EXPECT_GT(reply.body.size(), 1'000'000);
    // In whole milliseconds, for example 1,000,000 bytes × 1000 / 20,000,000 = 50 ms.
    EXPECT_GE(elapsed, reply.body.size() * 1000 / kRate);
    // The throttled body must equal one fetched with no limit, so the rate only spaces the bytes
    // out.
    EXPECT_EQ(reply.body, get(url(u"/ptv/vplay/3000.html"_s)).body);
}

TEST_F(SiteTest, PlayApiChecksTheKeyAndLaysOutEveryQualityForTheClientsCuts) {
    // Computed from this machine's current time, the same clock the server hands the content when
    // it answers.
    const qint32 key = siteKey(siteTimeValue(QDateTime::currentDateTime()));
    const QString query = u"/mms/out/video/play?id=1001&platid=1&splatid=101&format=1&nextvid=1001"
                          "&tkey=%1&domain=http%3A%2F%2F"_s +
                          mSite.authority();
    // A key one bit off belongs to a time 256 s away, outside what the site forgives.
    for (const QString& wrong : {QString::number(key ^ 1), u"abc"_s, QString()}) {
        // Each wrong key, including one that is no number and an empty one, must leave out the
        // gate text of the lowest quality.
        const QString answer = QString::fromUtf8(get(url(query.arg(wrong))).body);
        EXPECT_FALSE(answer.contains(u"\"350\":0"_s)) << answer.toStdString();
    }

    const QString target = query.arg(key);
    const QString answer = QString::fromUtf8(get(url(target)).body);
    // The log holds the target exactly as sent, query included.
    EXPECT_EQ(mSite.requests().last(), target);
    // Mirrors the client's slot length: from the slot's start marker to the next quality's marker,
    // less 5.
    const auto length = [&answer](const char* end, const char* start) {
        return pos(answer, QString::fromLatin1(end)) - pos(answer, QString::fromLatin1(start)) - 5;
    };
    struct Slot {
        QString quality;
        QString gate;
        QString start;
        int offset;
        qsizetype length;
    };
    // "\"350\":[\"" has 8 characters, so offset 8 starts just past it. "\"1000\":" has 7, so
    // offset 9 skips 2 more. The lengths for 350, 720p and 1080p are whole positions of later
    // markers, longer than needed; mid just stops at the end of the text.
    const Slot qualitySlots[] = {
        {u"350"_s, u"\"350\":0"_s, u"\"350\":[\""_s, 8, pos(answer, u"cvid="_s)},
        {u"1000"_s, u"\"1000\":0"_s, u"\"1000\":"_s, 9, length("\"16\"", "\"1000\":")},
        {u"1300"_s, u"\"1300\":0"_s, u"\"1300\":"_s, 9, length("\"17\"", "\"1300\":")},
        {u"720p"_s, u"\"720p\":["_s, u"\"720p\":["_s, 9, pos(answer, u"\"18\""_s)},
        {u"1080p"_s, u"\"1080p\":["_s, u"\"1080p\":["_s, 10, pos(answer, u"\"35\""_s)},
    };
    for (const Slot& slot : qualitySlots) {
        SCOPED_TRACE(slot.quality.toStdString());
        EXPECT_TRUE(answer.contains(slot.gate));
        auto box = cut(answer, pos(answer, slot.start) + slot.offset, slot.length);
        ASSERT_TRUE(box);
        // Backslashes are dropped, so escaped characters read plain before the address is cut.
        box->remove(u'\\');
        const qsizetype h = pos(*box, u"http"_s);
        // From "http" to "cvid=" and then 16 more: 5 for "cvid=" and 11 for the digits
        // 12345678901, so the cut ends at the address's last digit.
        EXPECT_EQ(cut(*box, h, pos(*box, u"cvid="_s) - h + 16),
                  url(u"/clip/1001_%1.mp4?a=1&tss=ios&cvid=12345678901"_s.arg(slot.quality)));
    }
}

TEST_F(SiteTest, ClipAnswersARangeWithPartialContent) {
    QTemporaryDir dir;
    QFile clip(dir.filePath(u"default.mp4"_s));
    ASSERT_TRUE(clip.open(QIODevice::WriteOnly));
    QByteArray bytes;
    for (int i = 0; i < 100; ++i)
        bytes.append(static_cast<char>(i));
    clip.write(bytes);
    clip.close();
    // The only file is default.mp4, yet the request names 1001_350.mp4; the test expects that
    // file's bytes back.
    mSite.setClipDirectory(dir.path());

    const Reply reply =
        get(url(u"/clip/1001_350.mp4?a=1&tss=0&cvid=12345678901%26termid%3D1"_s), "bytes=10-19");
    EXPECT_EQ(reply.status, 206);
    EXPECT_EQ(reply.contentRange, "bytes 10-19/100");
    EXPECT_EQ(reply.body, bytes.mid(10, 10));
}
TEST(LoopbackSiteLifetime, StopsWithHangingConnectionsOpen) {
    auto site = std::make_unique<LoopbackSite>();
    ASSERT_TRUE(site->start());
    QTcpSocket silent;
    QTcpSocket drip;
    // The pages are asked for on raw sockets and never read, so both connections are still inside
    // their answers when the site stops.
    for (auto [socket, id] : {std::pair{&silent, 1004}, std::pair{&drip, 4007}}) {
        socket->connectToHost(QHostAddress::LocalHost, site->port());
        ASSERT_TRUE(socket->waitForConnected(5000));
        socket->write(u"GET /ptv/vplay/%1.html HTTP/1.1\r\nHost: x\r\n\r\n"_s.arg(id).toLatin1());
        socket->flush();
    }
    // Polls for up to 500 × 10 ms = 5 s until both targets are logged.
    for (int i = 0; i < 500 && site->requests().size() < 2; ++i)
        QThread::msleep(10);
    ASSERT_EQ(site->requests().size(), 2);

    // Destroying the site must not wait on these answers. Each socket still open must then see the
    // peer close within 5 s.
    site.reset();
    for (QTcpSocket* socket : {&silent, &drip}) {
        if (socket->state() != QAbstractSocket::UnconnectedState) {
            EXPECT_TRUE(socket->waitForDisconnected(5000));
        }
    }
}

// What the real curl made of one invocation: its exit code and error text, what -w printed, and
// the headers and body of its last transfer.
struct CurlRun {
    int exitCode = -1;
    QByteArray written;
    QString error;
    QByteArray headers;
    QByteArray body;
};

// The site's new routes as a real client meets them: the real curl, run with neither a curlrc nor
// the environment's proxies.
class SiteCurlTest : public SiteTest {
protected:
    // Every variable ending in "_proxy", in any case, is removed, "no_proxy" included. Each
    // "NAME=value" setting is split at its first '=', so a value may itself hold '='.
    CurlRun curl(const QStringList& arguments, const QStringList& environment = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& name : env.keys())
            if (name.endsWith(u"_proxy"_s, Qt::CaseInsensitive))
                env.remove(name);
        for (const QString& setting : environment)
            env.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
        const QString headers = mDir.filePath(u"headers"_s);
        const QString body = mDir.filePath(u"body"_s);
        // The old files go first, so a run that writes nothing cannot hand back a previous run's
        // head or body.
        QFile::remove(headers);
        QFile::remove(body);
        QProcess process;
        process.setProcessEnvironment(env);
        // curl honours "-q" only as its first argument, where it stops any curlrc being read.
        // "-sS" hides progress but keeps error text, and the head and the first URL's body each go
        // to a file.
        process.start(u"curl"_s, QStringList{u"-q"_s, u"-sS"_s, u"--max-time"_s, u"20"_s, u"-D"_s,
                                             headers, u"-o"_s, body} +
                                     arguments);
        CurlRun run;
        // 30 s is longer than curl's own 20 s limit. A run still going is killed and returns
        // exitCode -1 with nothing read.
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished();
            return run;
        }
        // A crashed curl also reports -1.
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.written = process.readAllStandardOutput();
        run.error = QString::fromUtf8(process.readAllStandardError());
        for (auto [path, bytes] : {std::pair{headers, &run.headers}, std::pair{body, &run.body}}) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                *bytes = file.readAll();
        }
        return run;
    }

    QByteArray page() {
        // Fetched once per test and cached; an empty body is fetched again on the next call.
        if (mPage.isEmpty())
            mPage = curl({url(u"/ptv/vplay/1001.html"_s)}).body;
        return mPage;
    }

    static quint16 closedPort() {
        QTcpServer probe; // listening, then closed: nothing answers there for a while
        return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 9;
    }

    QTemporaryDir mDir;
    QByteArray mPage;
};

TEST_F(SiteCurlTest, ProtocolRoutesDecodeToTheVideoPage) {
    // Checks the cached page before every case compares against it.
    ASSERT_TRUE(page().contains(u"<title>示例电影第1集_乐视网视频</title>"_s.toUtf8()));
    struct Case {
        const char* kind;
        QStringList arguments;
        QByteArray header;   // in the head as received, line ends included
        QByteArray rawStart; // the body before any decoding begins so (none: not checked)
    };
    const Case cases[] = {
        {"early-hints", {}, "HTTP/1.1 103 Early Hints\r\nLink: </style.css>", {}},
        {"bare-lf", {}, "HTTP/1.1 200 OK\nContent-Type: text/html; charset=utf-8\n", {}},
        {"chunk-ext", {}, "\r\n\r\nX-Page-Bytes: 461\r\nX-Trailer-Note: done\r\n", {}},
        {"gzip-chunked", {}, "Transfer-Encoding: gzip, chunked\r\n", {}},
        {"gzip-gzip", {u"--compressed"_s}, "Content-Encoding: gzip, gzip\r\n", "\x1f\x8b"},
        {"deflate", {u"--compressed"_s}, "Content-Encoding: deflate\r\n", "\x78\x9c"},
        {"deflate-raw", {u"--compressed"_s}, "Content-Encoding: deflate\r\n", {}},
        {"br", {u"--compressed"_s}, "Content-Encoding: br\r\n", {}},
        {"zstd", {u"--compressed"_s}, "Content-Encoding: zstd\r\n", "\x28\xb5\x2f\xfd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Each case fetches twice. With its arguments, the decoded body must equal the plain page
        // and the head must hold the case's header. With none, the raw body must start with
        // rawStart, and an empty rawStart matches any body.
        const QString target = url(u"/proto/"_s + QLatin1StringView(c.kind));
        const CurlRun run = curl(c.arguments + QStringList{target});
        EXPECT_EQ(run.exitCode, 0) << run.error.toStdString();
        EXPECT_TRUE(run.headers.contains(c.header)) << run.headers.toStdString();
        EXPECT_EQ(run.body, page());
        const QByteArray raw = curl({target}).body;
        EXPECT_TRUE(raw.startsWith(c.rawStart));
        // The raw body of the deflate-raw case must not start like the zlib-wrapped deflate case.
        if (QByteArray(c.kind) == "deflate-raw") {
            EXPECT_FALSE(raw.startsWith("\x78")) << "a zlib head";
        }
    }
}

TEST_F(SiteCurlTest, CutCompressedAnswersDecodeToLessThanTheirText) {
    // curl takes a gzip stream that just stops as the whole answer; what it decodes shows where
    // the cut lies.
    const QString key = QString::number(siteKey(siteTimeValue(QDateTime::currentDateTime())));
    struct Case {
        QString target;
        QByteArray header;
        QByteArray whole; // the text the cut answer is a beginning of
    };
    const Case cases[] = {
        {u"/proto/cut-gzip-close"_s, "Connection: close\r\n", page()},
        {u"/proto/cut-gzip-chunked"_s, "Transfer-Encoding: chunked\r\n", page()},
        {u"/mms/out/video/play?id=4016&tkey="_s + key, "Connection: close\r\n",
         curl({url(u"/mms/out/video/play?id=4001&tkey="_s + key)}).body.replace("4001", "4016")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        const CurlRun run = curl({u"--compressed"_s, url(c.target)});
        EXPECT_TRUE(run.headers.contains("Content-Encoding: gzip\r\n"));
        EXPECT_TRUE(run.headers.contains(c.header));
        // With no Content-Length, only the close or the chunk framing marks the end, so curl takes
        // the cut body as complete.
        EXPECT_FALSE(run.headers.contains("Content-Length"));
        EXPECT_FALSE(run.body.isEmpty());
        EXPECT_LT(run.body.size(), c.whole.size());
        EXPECT_TRUE(c.whole.startsWith(run.body)) << run.body.toStdString();
    }
    // Pins where the play answer stops: just after "\"16\"]", past the 350 slot and before any
    // 1300 slot.
    const QByteArray play = curl({u"--compressed"_s, url(cases[2].target)}).body;
    EXPECT_TRUE(play.endsWith("\"16\"]")) << play.toStdString();
    EXPECT_TRUE(play.contains("\"350\":[") && !play.contains("\"1300\""));
}

TEST_F(SiteCurlTest, RedirectsSayWhereTheyGo) {
    // Nothing listens on that port, so following this redirect would fail; only the cases that
    // reach the page are followed with -L.
    const QString closed = u"http://127.0.0.1:%1/elsewhere"_s.arg(closedPort());
    // Percent-encoded so the whole address fits in one query value.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(closed));
    struct Case {
        QString target;
        QString location; // as curl resolves it; empty: none
        bool reachesThePage;
    };
    const Case cases[] = {
        {u"/proto/redirect-relative"_s, url(u"/ptv/vplay/1001.html"_s), true},
        {u"/proto/redirect-scheme-relative"_s, url(u"/ptv/vplay/1001.html"_s), true},
        {u"/proto/redirect-none"_s, {}, false},
        {u"/proto/redirect?to="_s + encoded, closed, false},
        {u"/clip/1001_350.mp4?redirect="_s + encoded, closed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        const CurlRun run = curl({u"-w"_s, u"%{http_code} %{redirect_url}"_s, url(c.target)});
        // -w prints the status and the Location as curl resolves it, so relative and
        // scheme-relative targets show as full addresses on this site. With no Location, only "302
        // " is printed.
        EXPECT_EQ(run.written, (u"302 "_s + c.location).toUtf8());
        if (c.reachesThePage) {
            EXPECT_EQ(curl({u"-L"_s, url(c.target)}).body, page());
        }
    }
}

TEST_F(SiteCurlTest, AnswersAStrictClientRefuses) {
    struct Case {
        const char* kind;
        int exitCode;
        QString error;
    };
    const Case cases[] = {
        {"bad-status-negative", 1, u"Unsupported response code"_s},
        {"bad-status-nul", 8, u"Nul byte in header"_s},
        {"bad-chunk-0x", 43, u"chunked-encoded"_s},
        // curl takes the last length and then misses the bytes it promised.
        {"two-lengths", 18, u"transfer closed with 10 bytes remaining"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const CurlRun run = curl({url(u"/proto/"_s + QLatin1StringView(c.kind))});
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.error.contains(c.error)) << run.error.toStdString();
    }
}

TEST_F(SiteCurlTest, OneClientKeepsOneConnectionUntilAnAnswerNeedsTheClose) {
    const QString first = url(u"/ptv/vplay/1001.html"_s);
    const QString second = url(u"/ptv/vplay/1002.html"_s);
    struct Case {
        QStringList arguments;
        int connections;
    };
    const Case cases[] = {
        {{u"--http1.1"_s, first, second}, 1},
        {{url(u"/proto/chunk-ext"_s), first, url(u"/proto/redirect-none"_s), second}, 1},
        {{u"-H"_s, u"Connection: close"_s, first, second}, 2},
        {{url(u"/proto/cut-gzip-close"_s), first}, 2},
        {{u"--http1.0"_s, first, second}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        // clearRequests also zeroes the accept count and empties the abandoned list, so each case
        // counts only its own run.
        mSite.clearRequests();
        // The helper's -o takes the first URL's body and this one the second.
        const CurlRun run = curl(QStringList{u"-o"_s, mDir.filePath(u"first"_s)} + c.arguments);
        EXPECT_EQ(run.exitCode, 0) << run.error.toStdString();
        EXPECT_EQ(mSite.requests().size(), c.arguments.filter(u"http://"_s).size());
        EXPECT_EQ(mSite.connectionsAccepted(), c.connections);
        EXPECT_EQ(mSite.abandoned(), QStringList()); // an idle connection closed is no loss
    }
}

TEST_F(SiteCurlTest, ANewConnectionPaysARoundTripMore) {
    // Lower bounds only: the first answer on a connection waits two round trips, the next one.
    constexpr int kDelayMs = 150;
    mSite.setDelayMs(kDelayMs);
    const QString page = url(u"/ptv/vplay/1001.html"_s);
    // num_connects is 1 for a transfer that opened a connection and 0 for one that reused it;
    // time_starttransfer is the seconds until the first byte.
    const CurlRun run = curl({u"-w"_s, u"%{num_connects} %{time_starttransfer}\\n"_s, u"-o"_s,
                              mDir.filePath(u"first"_s), page, page});
    mSite.setDelayMs(0);
    const QList<QByteArray> lines = run.written.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2) << run.written.toStdString();
    const QList<QByteArray> first = lines[0].split(' ');
    const QList<QByteArray> second = lines[1].split(' ');
    EXPECT_EQ(first[0], "1");
    EXPECT_EQ(second[0], "0"); // the same connection again
    // 2 × 150 ms = 0.3 s for the first answer, and 0.15 s for the one on the reused connection.
    EXPECT_GE(first[1].toDouble(), 2 * kDelayMs / 1000.0);
    EXPECT_GE(second[1].toDouble(), kDelayMs / 1000.0);
    EXPECT_EQ(mSite.connectionsAccepted(), 1);
}

TEST_F(SiteCurlTest, HttpsListenersServeTheSameSite) {
    // With false, caCertificatePath stays empty; the test expects curl to refuse this listener
    // unless -k is given.
    const QString selfSigned = mSite.startTls(false);
    ASSERT_FALSE(selfSigned.isEmpty());
    EXPECT_TRUE(mSite.caCertificatePath().isEmpty());
    const QString trusted = mSite.startTls(true);
    ASSERT_FALSE(trusted.isEmpty());
    const QString ca = mSite.caCertificatePath();
    ASSERT_TRUE(QFile::exists(ca));
    const QString path = u"/ptv/vplay/1001.html"_s;
    // The trusted listener's port reached under the name localhost; the case below expects this to
    // verify as well.
    const QString byName = u"localhost:"_s + trusted.section(u':', 1);
    struct Case {
        QStringList arguments;
        QStringList environment;
        int exitCode; // 60: the peer's certificate is not trusted
    };
    const Case cases[] = {
        {{u"https://"_s + selfSigned + path}, {}, 60},
        {{u"-k"_s, u"https://"_s + selfSigned + path}, {}, 0},
        {{u"https://"_s + trusted + path}, {}, 60},
        {{u"--cacert"_s, ca, u"https://"_s + trusted + path}, {}, 0},
        {{u"--cacert"_s, ca, u"https://"_s + byName + path}, {}, 0},
        {{u"https://"_s + trusted + path}, {u"CURL_CA_BUNDLE="_s + ca}, 0},
        {{u"--cacert"_s, ca, u"https://"_s + selfSigned + path}, {}, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const CurlRun run = curl(c.arguments, c.environment);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.error.toStdString();
        if (c.exitCode == 0) {
            EXPECT_EQ(run.body, page());
        }
    }
    // Kept alive over TLS too, and a redirect without a scheme stays on the listener it came in on.
    mSite.clearRequests();
    // -L follows the scheme-relative redirect, which must stay https on the same listener. With
    // the second URL that makes three requests, all expected on one accepted connection.
    const CurlRun run = curl({u"--cacert"_s, ca, u"-L"_s, u"-o"_s, mDir.filePath(u"first"_s),
                              u"https://"_s + trusted + u"/proto/redirect-scheme-relative"_s,
                              u"https://"_s + trusted + path});
    EXPECT_EQ(run.exitCode, 0) << run.error.toStdString();
    EXPECT_EQ(run.body, page());
    EXPECT_EQ(mSite.requests().size(), 3);
    EXPECT_EQ(mSite.connectionsAccepted(), 1);
}

TEST_F(SiteCurlTest, Ipv6ListenerServesTheSameSite) {
    // Fails, rather than skips, on a machine without ::1.
    ASSERT_TRUE(mSite.startIpv6()) << "no ::1 here";
    EXPECT_TRUE(mSite.authorityIpv6().startsWith(u"[::1]:"_s));
    // -g turns off curl's URL globbing, which would otherwise read the address's brackets as a
    // pattern.
    const CurlRun run =
        curl({u"-g"_s, u"http://"_s + mSite.authorityIpv6() + u"/ptv/vplay/1001.html"_s});
    EXPECT_EQ(run.exitCode, 0) << run.error.toStdString();
    EXPECT_EQ(run.body, page());
}

TEST_F(SiteCurlTest, TinyProxyForwardsRequestsAndRefusesTunnelsToThisPort) {
    TinyProxy proxy;
    ASSERT_TRUE(proxy.ready());
    const QString target = url(u"/ptv/vplay/1001.html"_s);
    // Through a plain proxy, curl puts the full address in the request line, and the proxy log
    // must show that line.
    const CurlRun forwarded = curl({u"-x"_s, proxy.url(), target});
    EXPECT_EQ(forwarded.exitCode, 0) << forwarded.error.toStdString();
    EXPECT_EQ(forwarded.body, page());
    EXPECT_TRUE(proxy.log().contains(u"GET "_s + target + u" HTTP/1.1"_s))
        << proxy.log().toStdString();

    // -p makes curl ask the proxy for a CONNECT tunnel instead.
    const CurlRun tunnel = curl({u"-p"_s, u"-x"_s, proxy.url(), target});
    EXPECT_EQ(tunnel.exitCode, 56); // the proxy's 403 to CONNECT
    EXPECT_TRUE(proxy.log().contains(u"Refused CONNECT method on port %1"_s.arg(mSite.port())));
}

TEST_F(SiteCurlTest, MicroSocksShowsWhetherItOrTheClientResolvedTheName) {
    MicroSocks proxy;
    ASSERT_TRUE(proxy.ready());
    const QString port = QString::number(mSite.port());
    for (const bool remoteNames : {true, false}) {
        SCOPED_TRACE(remoteNames);
        const CurlRun run = curl({u"-x"_s, proxy.url(remoteNames),
                                  u"http://localhost:%1/ptv/vplay/1001.html"_s.arg(port)});
        EXPECT_EQ(run.exitCode, 0) << run.error.toStdString();
        EXPECT_EQ(run.body, page());
        EXPECT_EQ(proxy.requested().last(),
                  (remoteNames ? u"localhost:"_s : u"127.0.0.1:"_s) + port);
    }
    // One proxy request per run; the log shows that the proxy reached the site on its IPv4
    // address.
    EXPECT_EQ(proxy.requested().size(), 2);
    EXPECT_TRUE(proxy.log().contains(u"connected to 127.0.0.1:"_s + port))
        << proxy.log().toStdString();
}
} // namespace
