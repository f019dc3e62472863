// Resolution runs through the core alone, in a program that makes only a QCoreApplication, as
// the command line and the series exporter will: the five-quality page, a series, a hanging page,
// several runs at once, aborting, and the requests the site sees.
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include "core/resolution_run.h"
#include "core/resolver.h"
#include "site/loopback_site.h"
#include "support/event_wait.h"
#include "support/log_capture.h"
#include "support/qt_printers.h"

namespace {

class CoreRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(site.start());
        resolver = std::make_unique<Resolver>(SiteConfig::loopback(site.authority()));
    }

    QString page(const QString& id) const { return site.pageAddress(id); }
    QString stream(const QString& vid, const char* quality) const {
        return site.streamAddress(vid, QLatin1String(quality)) +
               QStringLiteral("%26termid%3D1%26format%3D0%26hwtype%3Dun%26ostype%3DWindows7"
                              "%26tag%3Dletv%26sign%3Dletv%26expect%3D1%26pay%3D0%26rateid%3D");
    }

    // A run made here, with every signal it sends recorded in `seen`.
    ResolutionRun* makeRun(const QString& input, Resolver* on = nullptr) {
        auto* run =
            new ResolutionRun(on ? *on : *resolver, RunStart{input, {}, {}}, resolver.get());
        auto note = [this](const char* name) {
            return [this, name] { seen << QString::fromLatin1(name); };
        };
        QObject::connect(run, &ResolutionRun::addressNormalised, run, note("address"));
        QObject::connect(run, &ResolutionRun::pageFetched, run, note("page"));
        QObject::connect(run, &ResolutionRun::episodesFound, run, note("episodes"));
        QObject::connect(run, &ResolutionRun::titleFound, run, note("title"));
        QObject::connect(run, &ResolutionRun::videoIdFound, run, note("id"));
        QObject::connect(run, &ResolutionRun::answerFetched, run, note("answer"));
        QObject::connect(run, &ResolutionRun::slotFilled, run,
                         [this](int slot) { seen << QStringLiteral("slot%1").arg(slot); });
        QObject::connect(run, &ResolutionRun::finished, run, note("finished"));
        return run;
    }
    RunResult resolve(const QString& input, int timeoutMs = 30000, Resolver* on = nullptr) {
        ResolutionRun* run = makeRun(input, on);
        FetchLimits limits = resolver->fetchLimits();
        limits.timeoutMs = timeoutMs;
        run->setFetchLimits(limits);
        run->start();
        EXPECT_TRUE(waitUntil([&] { return run->result().finished; }, 2 * timeoutMs + 30000));
        return run->result();
    }

    LoopbackSite site;
    std::unique_ptr<Resolver> resolver;
    QStringList seen; // the run's signals by name, in order
};

TEST_F(CoreRun, FiveQualitiesASeriesAndAHangingPageWithoutAnyWindow) {
    EXPECT_FALSE(QCoreApplication::instance()->inherits("QGuiApplication"));
    EXPECT_FALSE(isMapped(QStringLiteral("libQt6Gui")));

    const RunResult one = resolve(QStringLiteral("看这个 ") + page(QStringLiteral("1001")));
    EXPECT_TRUE(one.resolved());
    EXPECT_EQ(one.address, page(QStringLiteral("1001")));
    EXPECT_EQ(one.title, QStringLiteral("示例电影第1集"));
    EXPECT_EQ(one.videoId, QStringLiteral("1001"));
    EXPECT_EQ(one.filled, 5);
    const QString vid = QStringLiteral("1001");
    EXPECT_EQ(QStringList(one.slotTexts.begin(), one.slotTexts.end()),
              QStringList({stream(vid, "350"), stream(vid, "1000"), stream(vid, "1300"),
                           stream(vid, "720p"), stream(vid, "1080p")}));
    EXPECT_EQ(seen, QStringLiteral("address page episodes title id answer slot0 slot1 slot2 slot3 "
                                   "slot4 finished")
                        .split(u' '));
    // A decimal id goes into the query as it stands.
    ASSERT_EQ(site.apiRequests().size(), 1);
    EXPECT_TRUE(site.apiRequests()[0].startsWith(QStringLiteral(
        "/mms/out/video/play?id=1001&platid=1&splatid=101&format=1&nextvid=1001&tkey=")));

    const RunResult series = resolve(page(QStringLiteral("2002")));
    EXPECT_TRUE(series.resolved());
    EXPECT_EQ(series.episodes.urls,
              QStringList({page(QStringLiteral("2001")), page(QStringLiteral("2002")),
                           page(QStringLiteral("2003"))}));
    EXPECT_EQ(series.episodes.titles,
              QStringList({QStringLiteral("示例剧集第1集"), QStringLiteral("示例剧集第2集"),
                           QStringLiteral("示例剧集第3集")}));
    EXPECT_EQ(series.episodes.selected, 1);

    // The page never answers: that step fails and the run goes on with the id of the address.
    const RunResult hanging = resolve(page(QStringLiteral("1004")), 1000);
    ASSERT_TRUE(hanging.pageError);
    EXPECT_EQ(hanging.pageError->kind, FetchError::Kind::Timeout);
    EXPECT_FALSE(hanging.pageText);
    EXPECT_FALSE(hanging.title);
    EXPECT_TRUE(hanging.episodes.urls.isEmpty());
    EXPECT_EQ(hanging.slotTexts[0], stream(QStringLiteral("1004"), "350"));

    // And when the play API cannot be reached either, the run fails and says why.
    SiteConfig noApi = SiteConfig::loopback(site.authority());
    noApi.apiHost = QStringLiteral("127.0.0.1:1");
    Resolver elsewhere(noApi);
    const RunResult failed = resolve(page(QStringLiteral("1004")), 1000, &elsewhere);
    EXPECT_FALSE(failed.resolved());
    EXPECT_EQ(failed.failure, RunFailure::AnswerFetch);
    ASSERT_TRUE(failed.answerError);
    EXPECT_EQ(failed.answerError->kind, FetchError::Kind::Connect);
    EXPECT_EQ(failed.filled, 0);
    EXPECT_TRUE(failed.describeFailure().startsWith(QStringLiteral("the play API gave no answer")));

    // A compressed play answer cut inside its quality list is no answer, never one with fewer
    // qualities whose "best" would be the wrong address.
    const RunResult cut = resolve(page(QStringLiteral("4016")));
    EXPECT_EQ(cut.failure, RunFailure::AnswerFetch);
    EXPECT_EQ(cut.filled, 0);

    const RunResult noFirst = resolve(page(QStringLiteral("1003")));
    EXPECT_EQ(noFirst.failure, RunFailure::NoFirstQuality);
    EXPECT_TRUE(noFirst.answer);
}

// The play query goes out once the site has started to answer the page, not after the page's
// body: a page that drips in (until its fetch times out) has the query answered long before.
// The answer still waits for the page's steps, so the order of the steps is the usual one.
TEST_F(CoreRun, ThePlayQueryGoesOutWhileThePageIsStillComingIn) {
    ResolutionRun* run = makeRun(page(QStringLiteral("4007")));
    FetchLimits limits = resolver->fetchLimits();
    limits.timeoutMs = 2000;
    run->setFetchLimits(limits);
    run->start();
    ASSERT_TRUE(waitUntil([&] { return !site.apiRequests().isEmpty(); }, 1500));
    pump(100); // long enough for the answer to be back
    EXPECT_TRUE(run->isRunning());
    EXPECT_EQ(seen, QStringList{QStringLiteral("address")});

    ASSERT_TRUE(waitUntil([&] { return run->result().finished; }, 10000));
    const RunResult& r = run->result();
    ASSERT_TRUE(r.pageError);
    EXPECT_EQ(r.pageError->kind, FetchError::Kind::Timeout);
    EXPECT_TRUE(r.resolved());
    EXPECT_EQ(r.slotTexts[0], stream(QStringLiteral("4007"), "350"));
    EXPECT_EQ(seen, QStringLiteral("address episodes id answer slot0 slot1 slot2 slot3 slot4 "
                                   "finished")
                        .split(u' '));
    EXPECT_EQ(site.apiRequests().size(), 1);
}

// A page read while it arrives, in many pieces, gives what the page read at once gives: its
// text up to the first NUL, its title and its episode lists (none, when a NUL cuts the list).
TEST_F(CoreRun, APageThatArrivesInPiecesIsReadAsTheWholePage) {
    const struct {
        const char* id;
        qsizetype episodes;
    } pages[] = {{"3000", 2000}, {"4014", 0}, {"2002", 3}};
    for (const auto& [id, episodes] : pages) {
        const RunResult whole = resolve(page(QLatin1String(id)));
        EXPECT_EQ(whole.episodes.urls.size(), episodes) << id;
        site.setLineRate(8'000'000); // the long series comes in over about 130 ms
        const RunResult pieces = resolve(page(QLatin1String(id)));
        site.setLineRate(0);
        ASSERT_TRUE(whole.pageText) << id;
        EXPECT_EQ(pieces.pageText, whole.pageText) << id;
        EXPECT_EQ(pieces.title, whole.title) << id;
        EXPECT_EQ(pieces.episodes.urls, whole.episodes.urls) << id;
        EXPECT_EQ(pieces.episodes.titles, whole.episodes.titles) << id;
        EXPECT_EQ(pieces.episodes.selected, whole.episodes.selected) << id;
    }
}

TEST_F(CoreRun, SeveralRunsAtOnceOnOneResolver) {
    const QStringList ids{QStringLiteral("1001"), QStringLiteral("2002"), QStringLiteral("1002"),
                          QStringLiteral("2003")};
    std::vector<ResolutionRun*> runs;
    for (const QString& id : ids)
        runs.push_back(makeRun(page(id)));
    for (ResolutionRun* run : runs)
        run->start();
    ASSERT_TRUE(waitUntil([&] {
        return std::all_of(runs.begin(), runs.end(),
                           [](ResolutionRun* r) { return r->result().finished; });
    }));
    for (qsizetype i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(ids[i].toStdString());
        EXPECT_TRUE(runs[i]->result().resolved());
        EXPECT_EQ(runs[i]->result().videoId, ids[i]);
        EXPECT_EQ(runs[i]->result().slotTexts[0], stream(ids[i], "350"));
    }
}

TEST_F(CoreRun, AbortingClosesItsConnectionAndNothingMoreComes) {
    ResolutionRun* run = makeRun(page(QStringLiteral("1041")));
    run->start();
    ASSERT_TRUE(waitUntil([&] { return !site.requests().isEmpty(); }));
    EXPECT_TRUE(run->isRunning());
    run->abort();
    EXPECT_FALSE(run->isRunning());
    // The page given up. On a busy machine the site may also count the play query, closed the
    // moment its whole answer was read, before it saw the last bytes leave.
    const auto abandonedPages = [&] {
        return site.abandoned().filter(QStringLiteral("/ptv/vplay/"));
    };
    ASSERT_TRUE(waitUntil([&] { return !abandonedPages().isEmpty(); }));
    EXPECT_EQ(abandonedPages(), QStringList{QStringLiteral("/ptv/vplay/1041.html")});
    pump(200);
    EXPECT_EQ(seen, QStringList{QStringLiteral("address")});
    EXPECT_FALSE(run->result().finished);
}

// Quiet unless asked: then one line for a run that found nothing, and one for a run given up.
TEST_F(CoreRun, TheLogSaysWhyARunEndedWithoutAddresses) {
    LogCapture log(QStringLiteral("tamsel.run"));
    resolve(page(QStringLiteral("1001")));
    resolve(page(QStringLiteral("1003")));
    ResolutionRun* given = makeRun(page(QStringLiteral("1041")));
    given->start();
    given->abort();
    const QStringList lines = log.lines();
    ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].endsWith(
        QStringLiteral("1003.html found no addresses: no 标清 address in the play-API answer")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("1041.html given up before its end")));
}

// An episode address can carry query syntax in its video id; the play-API query gets it
// percent-encoded, so the id stays one value and adds no parameter.
TEST_F(CoreRun, TheVideoIdGoesIntoThePlayQueryAsOneValue) {
    const QString id = QStringLiteral("1001&platid=9&nextvid=7#x");
    resolve(site.pageAddress(id));
    ASSERT_EQ(site.apiRequests().size(), 1);
    const QString target = site.apiRequests()[0];
    const QUrlQuery query(target.mid(target.indexOf(u'?') + 1));
    QStringList keys;
    for (const auto& [key, value] : query.queryItems())
        keys << key;
    EXPECT_EQ(keys, QStringLiteral("id platid splatid format nextvid tkey domain").split(u' '))
        << target.toStdString();
    EXPECT_EQ(query.queryItemValue(QStringLiteral("id"), QUrl::FullyDecoded), id);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("nextvid"), QUrl::FullyDecoded), id);
}

// An address typed without "http://" is the site's page all the same: it is fetched as http and
// stays as typed.
TEST_F(CoreRun, AnAddressWithoutItsSchemeIsFetchedAsHttp) {
    const QString typed = site.authority() + QStringLiteral("/ptv/vplay/1001.html");
    const RunResult r = resolve(typed);
    EXPECT_FALSE(r.address);
    EXPECT_EQ(r.pageAddress, QStringLiteral("http://") + typed);
    EXPECT_FALSE(r.pageError);
    EXPECT_EQ(r.title, QStringLiteral("示例电影第1集"));
    EXPECT_EQ(r.episodes.urls, QStringList{page(QStringLiteral("1001"))});
    EXPECT_EQ(r.episodes.selected, -1); // the list holds the full address, the box what was typed
    EXPECT_TRUE(r.resolved());
    EXPECT_TRUE(site.requests().contains(QStringLiteral("/ptv/vplay/1001.html")));
}

} // namespace
