// The asynchronous fetch against the loopback site, in a program without any window: each way a
// fetch can fail, aborting, servers that break HTTP, and the log lines of failures.
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QFile>
#include <QPointer>

#include <gtest/gtest.h>

#include "core/fetch.h"
#include "core/fetcher.h"
#include "core/logging.h"
#include "site/loopback_site.h"
#include "support/event_wait.h"
#include "support/log_capture.h"

namespace {

qint64 residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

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
