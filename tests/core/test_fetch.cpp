// The asynchronous fetch against the loopback site, in a program without any window: each way a
// fetch can fail, aborting, servers that break HTTP, and the log lines of failures.
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QUrl>

#include <gtest/gtest.h>

#include "core/fetch.h"
#include "core/fetcher.h"
#include "core/http_client.h"
#include "core/logging.h"
#include "site/loopback_site.h"
#include "support/event_wait.h"
#include "support/resident_memory.h"
#include "support/log_capture.h"
#include "support/micro_socks.h"
#include "support/tiny_proxy.h"

namespace {

// The outcome of one fetch, waited for here (the fetch itself never waits).
FetchResult fetchNow(Fetcher& fetcher, const QString& url, const FetchLimits& limits = {}) {
    std::optional<FetchResult> result;
    QObject::connect(fetcher.get(url, limits), &Fetch::finished, &fetcher,
                     [&](const FetchResult& r) { result = r; });
    EXPECT_TRUE(waitUntil([&] { return result.has_value(); }, limits.timeoutMs + 30000));
    return result.value_or(FetchResult{});
}

class FetchTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(site.start()); }
    QString url(const QString& target) const {
        return QStringLiteral("http://") + site.authority() + target;
    }

    // Declared first, so that a manager still stuck on a bad site goes after that site closed.
    Fetcher fetcher;
    LoopbackSite site;
};

TEST_F(FetchTest, EachWayAFetchEnds) {
    using K = FetchError::Kind;
    struct Case {
        const char* what;
        QString target;
        std::optional<K> failure; // nothing: a body
        int status = 0;
        FetchLimits limits = {};
    };
    FetchLimits smallCap;
    smallCap.maxBody = 1000;
    FetchLimits short_;
    short_.timeoutMs = 500;
    const Case cases[] = {
        {"a page", url(QStringLiteral("/ptv/vplay/1001.html")), {}},
        {"one redirect", url(QStringLiteral("/ptv/vplay/4010.html")), {}},
        {"HTTP 500 with a full page", url(QStringLiteral("/ptv/vplay/4008.html")), K::HttpStatus,
         500},
        {"HTTP 404", url(QStringLiteral("/nothing")), K::HttpStatus, 404},
        {"redirect loop", url(QStringLiteral("/ptv/vplay/4009.html")), K::Redirects, 302},
        {"over the cap", url(QStringLiteral("/big?bytes=2000")), K::TooLarge, 200, smallCap},
        {"connection reset", url(QStringLiteral("/ptv/vplay/4006.html")), K::Network, 200},
        {"never answers", url(QStringLiteral("/ptv/vplay/1004.html")), K::Timeout, 0, short_},
        {"refused", QStringLiteral("http://127.0.0.1:1/"), K::Connect},
        {"not an address", QStringLiteral("页面"), K::BadAddress},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FetchResult r = fetchNow(fetcher, c.target, c.limits);
        EXPECT_EQ(r.url, c.target);
        if (!c.failure) {
            ASSERT_TRUE(r.ok());
            EXPECT_TRUE(r.body->contains("<title>示例电影第1集_乐视网视频</title>"));
            continue;
        }
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error.kind, *c.failure) << r.error.describe().toStdString();
        EXPECT_EQ(r.error.httpStatus, c.status);
    }
}

TEST_F(FetchTest, AbortingClosesTheConnectionAndEndsWithoutASignal) {
    QPointer<Fetch> fetch = fetcher.get(url(QStringLiteral("/ptv/vplay/1041.html")));
    int finished = 0;
    QObject::connect(fetch, &Fetch::finished, &fetcher, [&] { ++finished; });
    ASSERT_TRUE(waitUntil([&] { return !site.requests().isEmpty(); }));
    fetch->abort();
    ASSERT_TRUE(waitUntil([&] { return !site.abandoned().isEmpty(); }));
    EXPECT_EQ(site.abandoned(), QStringList{QStringLiteral("/ptv/vplay/1041.html")});
    EXPECT_TRUE(waitUntil([&] { return fetch.isNull(); })); // it went by itself
    EXPECT_EQ(finished, 0);
}

// A server that never ends its head, or sends megabytes of it, is read no further than the cap:
// the fetch fails with that cause, memory stays as it was, and the next fetch to the same site
// gets its answer.
TEST_F(FetchTest, AHeadWithoutEndIsReadOnlyUpToItsCap) {
    FetchLimits patient;
    patient.timeoutMs = 60000;
    const qint64 before = residentKiB();
    for (const char* kind : {"endless-head", "endless-status", "cookies"}) {
        SCOPED_TRACE(kind);
        const FetchResult flood =
            fetchNow(fetcher, url(QStringLiteral("/bad/") + QLatin1String(kind)), patient);
        ASSERT_FALSE(flood.ok());
        EXPECT_EQ(flood.error.kind, FetchError::Kind::HeadTooLarge)
            << flood.error.describe().toStdString();
        EXPECT_TRUE(fetchNow(fetcher, url(QStringLiteral("/ptv/vplay/1001.html"))).ok());
    }
    // Each flood was left at its cap: nothing of it is held, in this thread or another.
    EXPECT_LT(residentKiB() - before, 16 * 1024);
}

// A fetch given up while a server is still sending its head, by its time limit or by an abort,
// closes its connection at once, and the next fetch of the same site goes out straight away.
TEST_F(FetchTest, GivingUpAHeadInProgressFreesItsConnectionAtOnce) {
    site.setLineRate(2000); // the head arrives, but far slower than the cap is reached
    FetchLimits short_;
    short_.timeoutMs = 500;
    const FetchResult timedOut =
        fetchNow(fetcher, url(QStringLiteral("/bad/endless-head")), short_);
    EXPECT_EQ(timedOut.error.kind, FetchError::Kind::Timeout);
    ASSERT_TRUE(waitUntil([&] { return site.abandoned().size() == 1; }));

    QPointer<Fetch> flood = fetcher.get(url(QStringLiteral("/bad/endless-head")));
    ASSERT_TRUE(waitUntil([&] { return site.requests().size() == 2; }));
    pump(300); // some of its head is in
    flood->abort();
    ASSERT_TRUE(waitUntil([&] { return site.abandoned().size() == 2; }));
    site.setLineRate(0);
    const FetchResult good = fetchNow(fetcher, url(QStringLiteral("/ptv/vplay/1001.html")));
    EXPECT_TRUE(good.ok()) << good.error.describe().toStdString();
    EXPECT_EQ(site.abandoned(), QStringList({QStringLiteral("/bad/endless-head"),
                                             QStringLiteral("/bad/endless-head")}));
}

// A body that cannot be inflated, or that inflates far past its size, ends the fetch at the
// error.
TEST_F(FetchTest, ABodyThatFailsToDecompressEndsTheFetchAtTheError) {
    FetchLimits patient;
    patient.timeoutMs = 25000;
    for (const char* kind : {"gzip-bomb", "broken-gzip"}) {
        SCOPED_TRACE(kind);
        const FetchResult r =
            fetchNow(fetcher, url(QStringLiteral("/bad/") + QLatin1String(kind)), patient);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error.kind, FetchError::Kind::Decoding) << r.error.describe().toStdString();
    }
}

// Answers as real servers give them, and those a strict client refuses: each either the whole
// page or a failure of the right kind, never a part of the page taken for all of it.
TEST_F(FetchTest, AnswersAsRealServersGiveThem) {
    const QString trusted = site.startTls(true);
    const QString selfSigned = site.startTls(false);
    ASSERT_FALSE(trusted.isEmpty());
    ASSERT_FALSE(selfSigned.isEmpty());
    ASSERT_TRUE(site.startIpv6());
    qputenv("CURL_CA_BUNDLE", QFile::encodeName(site.caCertificatePath()));
    using K = FetchError::Kind;
    const QString page = u"/ptv/vplay/1001.html"_qs;
    struct Case {
        QString what;
        QString url;
        std::optional<K> failure; // nothing: the page
    };
    std::vector<Case> cases;
    for (const char* kind :
         {"early-hints", "bare-lf", "chunk-ext", "gzip-chunked", "gzip-gzip", "deflate",
          "deflate-raw", "br", "zstd", "redirect-relative", "redirect-scheme-relative"})
        cases.push_back({QLatin1String(kind), url(u"/proto/"_qs + QLatin1String(kind)), {}});
    for (const char* kind : {"cut-gzip-close", "cut-gzip-chunked", "bad-status-negative",
                             "bad-status-nul", "bad-chunk-0x", "two-lengths"})
        cases.push_back(
            {QLatin1String(kind), url(u"/proto/"_qs + QLatin1String(kind)), K::Network});
    cases.push_back(
        {u"redirect without a target"_qs, url(u"/proto/redirect-none"_qs), K::Redirects});
    cases.push_back({u"https, certificate trusted"_qs, u"https://"_qs + trusted + page, {}});
    cases.push_back({u"https, self-signed"_qs, u"https://"_qs + selfSigned + page, K::Tls});
    cases.push_back({u"https redirected down to http"_qs,
                     u"https://%1/proto/redirect?to=%2"_qs.arg(
                         trusted, QString::fromLatin1(QUrl::toPercentEncoding(url(page)))),
                     K::Redirects});
    cases.push_back({u"redirected to ftp"_qs,
                     url(u"/proto/redirect?to=ftp%3A%2F%2F127.0.0.1%2Fx"_qs), K::Redirects});
    cases.push_back({u"IPv6 literal"_qs, u"http://"_qs + site.authorityIpv6() + page, {}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what.toStdString());
        const FetchResult r = fetchNow(fetcher, c.url);
        if (!c.failure) {
            ASSERT_TRUE(r.ok()) << r.error.describe().toStdString();
            EXPECT_TRUE(r.body->contains("<title>示例电影第1集_乐视网视频</title>"));
            EXPECT_TRUE(r.body->endsWith("</html>\n")) << "a part of the page";
        } else {
            EXPECT_FALSE(r.ok());
            if (c.failure != K::Network) // curl words its refusals of broken framing its own way
                EXPECT_EQ(r.error.kind, *c.failure) << r.error.describe().toStdString();
        }
    }
    qunsetenv("CURL_CA_BUNDLE");
}

// Fetches of one site share kept-alive connections, as they follow each other.
TEST_F(FetchTest, FetchesReuseTheirConnection) {
    site.clearRequests();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(fetchNow(fetcher, url(u"/ptv/vplay/1001.html"_qs)).ok());
    EXPECT_EQ(site.connectionsAccepted(), 1);
}

// Proxies as a desktop has them: plain http through an HTTP proxy as an absolute-form GET, SOCKS5
// with the name resolved at the proxy, the environment's no_proxy, and a proxy's password in no
// message.
TEST_F(FetchTest, ProxiesFromTheEnvironmentOrTheCommandLine) {
    TinyProxy http;
    MicroSocks socks;
    ASSERT_TRUE(http.ready());
    ASSERT_TRUE(socks.ready());
    const QString page = u"/ptv/vplay/1001.html"_qs;
    const QString byName = u"http://localhost:%1%2"_qs.arg(site.port()).arg(page);

    qputenv("http_proxy", http.url().toLatin1());
    FetchResult r = fetchNow(fetcher, url(page));
    ASSERT_TRUE(r.ok()) << r.error.describe().toStdString();
    EXPECT_TRUE(http.log().contains(u"GET "_qs + url(page))) << http.log().toStdString();

    qputenv("no_proxy", "127.0.0.1");
    http.stop();
    EXPECT_TRUE(fetchNow(fetcher, url(page)).ok()) << "no_proxy names the site";
    qunsetenv("no_proxy");

    HttpClient::setProxy(socks.url(true)); // overrides the environment
    r = fetchNow(fetcher, byName);
    ASSERT_TRUE(r.ok()) << r.error.describe().toStdString();
    EXPECT_EQ(socks.requested().value(0), u"localhost:%1"_qs.arg(site.port()));

    HttpClient::setProxy(u"http://user:s3cret@127.0.0.1:1"_qs);
    r = fetchNow(fetcher, url(page));
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.error.describe().contains(u"s3cret"_qs)) << r.error.describe().toStdString();

    HttpClient::setProxy(QString()); // none at all, whatever the environment says
    EXPECT_TRUE(fetchNow(fetcher, url(page)).ok());
    HttpClient::setProxy(std::nullopt);
    qunsetenv("http_proxy");
}

TEST_F(FetchTest, FailuresAreLoggedOneLineEachOnlyWhenAskedFor) {
    EXPECT_FALSE(lcFetch().isInfoEnabled()); // quiet by default
    LogCapture log(QStringLiteral("tamsel.fetch"));
    fetchNow(fetcher, url(QStringLiteral("/ptv/vplay/4008.html")));
    fetchNow(fetcher, url(QStringLiteral("/ptv/vplay/4009.html")));
    fetchNow(fetcher, url(QStringLiteral("/ptv/vplay/1001.html")));
    const QStringList lines = log.lines();
    ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("4008.html failed: HTTP status 500")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("4009.html failed: redirect loop")));
}

} // namespace
