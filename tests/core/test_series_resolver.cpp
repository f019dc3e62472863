// Resolving a whole series without a window, against the loopback site: outcomes in list order
// at the quality asked for (or each episode's best), a failing episode tried once more and kept
// with its cause, no more episodes at once than asked for, and a cancel that starts nothing more.
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "core/resolver.h"
#include "core/series_resolver.h"
#include "site/site_suite.h"
#include "support/event_wait.h"
#include "support/qt_printers.h"

namespace {
using namespace Qt::Literals::StringLiterals;

class SeriesResolution : public SiteSuite {
protected:
    void SetUp() override { site->clearRequests(); }

    static QString page(int id) { return site->pageAddress(id); }
    static QString stream(int id, const QString& quality) {
        return site->streamAddress(id, quality);
    }
    static QList<SeriesEpisode> episodes(const QList<int>& ids) {
        QList<SeriesEpisode> list;
        for (const int id : ids)
            list.append({id == 1002 ? QString() : u"第%1集"_s.arg(id), page(id)});
        return list;
    }
    static bool finished(const SeriesResolver& resolver) {
        return waitUntil([&] { return !resolver.isRunning(); }, 60000);
    }
    static int pageRequests() {
        return static_cast<int>(site->requests().filter(u"/ptv/vplay/"_s).size());
    }

    Resolver shared{SiteConfig::loopback(site->authority())};
    SeriesResolver resolver{shared};
};

TEST_F(SeriesResolution, OutcomesKeepTheListOrderAtTheQualityAskedFor) {
    QSignalSpy done(&resolver, &SeriesResolver::episodeDone);
    QSignalSpy ended(&resolver, &SeriesResolver::finished);
    resolver.start(episodes({2001, 2002, 2003, 1002}), 1);
    EXPECT_TRUE(resolver.isRunning()); // it ends later, never inside start()
    EXPECT_EQ(ended.count(), 0);
    ASSERT_TRUE(finished(resolver));
    ASSERT_EQ(ended.count(), 1);
    EXPECT_FALSE(ended.first().first().toBool());
    EXPECT_EQ(done.count(), 4);
    const QList<EpisodeOutcome>& o = resolver.outcomes();
    ASSERT_EQ(o.size(), 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(o[i].address().startsWith(stream(2001 + i, u"1000"_s))) << i;
        EXPECT_EQ(o[i].title, u"第%1集"_s.arg(2001 + i));
        EXPECT_EQ(o[i].tries, 1);
    }
    // An episode without a list title takes the page's own.
    EXPECT_EQ(o[3].title, u"示例视频1002"_s);
    EXPECT_EQ(resolver.failedIndexes(), QList<int>());
}

TEST_F(SeriesResolution, WithoutAQualityEachEpisodeGivesItsBest) {
    resolver.start(episodes({1001, 1002}), std::nullopt);
    ASSERT_TRUE(finished(resolver));
    EXPECT_TRUE(resolver.outcomes()[0].address().startsWith(stream(1001, u"1080p"_s)));
    EXPECT_TRUE(resolver.outcomes()[1].address().startsWith(stream(1002, u"1000"_s)));
}

// Only a fetch that failed is tried again: a missing quality or an address that may not be
// handed on stays as it is.
TEST_F(SeriesResolution, AFailedFetchIsTriedOnceMoreAndEachFailureKeptWithItsCause) {
    resolver.start(episodes({7001, 7002, 1003, 1002, 5001, 7003}), 2); // 1002 has no 超清
    ASSERT_TRUE(finished(resolver));
    const QList<EpisodeOutcome>& o = resolver.outcomes();
    EXPECT_EQ(resolver.failedIndexes(), (QList<int>{1, 2, 3}));
    EXPECT_TRUE(o[0].succeeded());
    EXPECT_TRUE(o[4].succeeded()); // its 超清 is a web address, only its 标清 is not
    EXPECT_TRUE(o[5].succeeded());
    const struct {
        RunFailure failure;
        QString cause;
        int tries;
    } expected[] = {
        {RunFailure::PageFetch, u"page fetch failed: HTTP 500"_s, 2},
        {RunFailure::NoFirstQuality, u"no 标清 address"_s, 1},
        {RunFailure::QualityMissing, u"quality 1300 is not offered (offered: 350, 1000)"_s, 1},
    };
    for (int i = 0; i < 3; ++i) {
        const EpisodeOutcome& f = o[i + 1];
        const QString cause = f.result.describeFailure();
        EXPECT_EQ(f.result.failure, expected[i].failure) << i;
        EXPECT_TRUE(cause.startsWith(expected[i].cause)) << cause.toStdString();
        EXPECT_EQ(f.tries, expected[i].tries) << i;
        EXPECT_TRUE(f.address().isEmpty());
    }
    EXPECT_EQ(site->requests().count(u"/ptv/vplay/7002.html"_s), 2);
    EXPECT_EQ(site->requests().count(u"/ptv/vplay/7001.html"_s), 1);
    EXPECT_EQ(site->requests().count(u"/ptv/vplay/1003.html"_s), 1);
    EXPECT_EQ(site->requests().count(u"/ptv/vplay/1002.html"_s), 1);
}

// A slot may hold anything an answer put there: only an http or https address is taken.
TEST_F(SeriesResolution, AnAddressThatIsNoWebAddressIsAFailureNamedSo) {
    resolver.start(episodes({5001, 5002, 5003, 5004}), 0);
    ASSERT_TRUE(finished(resolver));
    const QList<EpisodeOutcome>& o = resolver.outcomes();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(o[i].result.failure, RunFailure::NotWebAddress) << i;
        EXPECT_EQ(o[i].result.describeFailure(),
                  u"the 350 address is not an http or https address"_s);
        EXPECT_EQ(o[i].tries, 1);
    }
    EXPECT_TRUE(o[3].address().startsWith(u"http://h/a;touch"_s));
}

TEST(SeriesOutcomes, AnEpisodeListedTwiceIsAskedForOnceAndAnAddressExportedOnce) {
    const QList<SeriesEpisode> listed{
        {u"一"_s, u"p1"_s}, {u"二"_s, u"p2"_s}, {u"一again"_s, u"p1"_s}, {u"三"_s, u"p3"_s}};
    const QList<SeriesEpisode> distinct = distinctEpisodes(listed);
    ASSERT_EQ(distinct.size(), 3);
    EXPECT_EQ(distinct[0].title, u"一"_s);
    EXPECT_EQ(distinct[2].page, u"p3"_s);

    const auto outcome = [](const QString& address) {
        EpisodeOutcome o{u"t"_s, u"p"_s};
        o.result.finished = true;
        o.result.filled = 1;
        o.result.slotTexts[0] = address;
        o.result.take(0);
        return o;
    };
    QList<EpisodeOutcome> outcomes{outcome(u"http://h/1"_s), outcome(u"http://h/2"_s),
                                   outcome(u"http://h/1"_s),
                                   outcome(u"http://h/"_s + QString(40000, u'a'))};
    const OutcomeExport list = exportOutcomes(ExportFormat::List, outcomes);
    EXPECT_EQ(list.bytes,
              QByteArray("http://h/1\nhttp://h/2\nhttp://h/" + QByteArray(40000, 'a') + '\n'));
    EXPECT_EQ(list.written, 3);
    // A link too long for Thunder is a failure with its cause, not an empty success.
    const OutcomeExport links = exportOutcomes(ExportFormat::Thunder, outcomes);
    EXPECT_EQ(links.written, 2);
    EXPECT_FALSE(outcomes[3].succeeded());
    EXPECT_EQ(outcomes[3].result.failure, RunFailure::TooLongForLink);
    EXPECT_EQ(outcomes[3].result.describeFailure(),
              u"the address is too long for a Thunder link"_s);
    EXPECT_TRUE(outcomes[2].succeeded());
}

TEST_F(SeriesResolution, NoMoreEpisodesAtOnceThanAskedAndCancelStartsNoMore) {
    // Pages that never answer: each one asked for is a worker busy for good.
    for (const int concurrency : {SeriesResolver::kDefaultConcurrency, 2, 1}) {
        SCOPED_TRACE(concurrency);
        site->clearRequests();
        SeriesResolver hanging{shared};
        if (concurrency != SeriesResolver::kDefaultConcurrency)
            hanging.setConcurrency(concurrency);
        QSignalSpy ended(&hanging, &SeriesResolver::finished);
        hanging.start(episodes({1004, 1004, 1004, 1004, 1004, 1004}), 0);
        ASSERT_TRUE(waitUntil([&] { return pageRequests() == concurrency; }));
        pump(300);
        EXPECT_EQ(pageRequests(), concurrency);
        hanging.cancel();
        EXPECT_FALSE(hanging.isRunning());
        // Each page asked for is given up: the site sees its connection closed.
        EXPECT_TRUE(waitUntil([&] { return site->abandoned().size() == concurrency; }));
        ASSERT_EQ(ended.count(), 1);
        EXPECT_TRUE(ended.first().first().toBool());
        EXPECT_EQ(hanging.done(), 0);
        pump(300);
        EXPECT_EQ(pageRequests(), concurrency);
    }
}

TEST_F(SeriesResolution, AnEmptyListEndsLaterWithNothing) {
    QSignalSpy ended(&resolver, &SeriesResolver::finished);
    resolver.start({}, 0);
    EXPECT_EQ(ended.count(), 0);
    ASSERT_TRUE(finished(resolver));
    EXPECT_EQ(ended.count(), 1);
    EXPECT_TRUE(resolver.outcomes().isEmpty());
}

} // namespace
