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
        EXPECT_TRUE(o[i].address.startsWith(stream(2001 + i, u"1000"_s))) << i;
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
    EXPECT_TRUE(resolver.outcomes()[0].address.startsWith(stream(1001, u"1080p"_s)));
    EXPECT_TRUE(resolver.outcomes()[1].address.startsWith(stream(1002, u"1000"_s)));
}

TEST_F(SeriesResolution, AFailingEpisodeIsTriedOnceMoreAndKeptWithItsCause) {
    resolver.start(episodes({7001, 7002, 1003, 1002, 7003}), 2); // 1002 has no 超清
    ASSERT_TRUE(finished(resolver));
    const QList<EpisodeOutcome>& o = resolver.outcomes();
    EXPECT_EQ(resolver.failedIndexes(), (QList<int>{1, 2, 3}));
    EXPECT_TRUE(o[0].succeeded());
    EXPECT_TRUE(o[4].succeeded());
    const std::pair<Failure, QString> expected[] = {
        {Failure::PageFetch, u"page fetch failed: HTTP 500"_s},
        {Failure::NoAddress, u"no 标清 address"_s},
        {Failure::QualityMissing, u"quality 1300 not offered"_s},
    };
    for (int i = 0; i < 3; ++i) {
        const EpisodeOutcome& f = o[i + 1];
        EXPECT_EQ(f.failureKind, expected[i].first) << i;
        EXPECT_TRUE(f.failure.startsWith(expected[i].second)) << f.failure.toStdString();
        EXPECT_EQ(f.tries, 2);
        EXPECT_TRUE(f.address.isEmpty());
    }
    EXPECT_EQ(site->requests().count(u"/ptv/vplay/7002.html"_s), 2);
    EXPECT_EQ(site->requests().count(u"/ptv/vplay/7001.html"_s), 1);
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
