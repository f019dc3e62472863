// A whole parse run against the loopback site beside the two GETs it makes, done by the fetch
// layer alone: the difference is what the run itself costs (scrape, lists, key, extraction).
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>

#include <benchmark/benchmark.h>

#include "bench_site.h"
#include "core/fetch.h"
#include "core/fetcher.h"
#include "core/preloader.h"
#include "platform/message_box.h"
#include "platform/picture_box.h"
#include "platform/text_box.h"
#include "resolve/play_api.h"
#include "site/loopback_site.h"
#include "support/window_controls.h"
#include "ui/main/form1.h"
#include "ui/windows.h"

namespace {

// The body of one GET, waited for here: the fetch itself never waits.
std::optional<QByteArray> fetchNow(Fetcher& fetcher, const QString& url) {
    std::optional<QByteArray> body;
    QEventLoop loop;
    QObject::connect(fetcher.get(url), &Fetch::finished, &loop, [&](const FetchResult& r) {
        body = r.body;
        loop.quit();
    });
    loop.exec();
    return body;
}

bool fetchBoth(Fetcher& fetcher, int id) {
    const qint32 t = *timeValue(QDateTime::currentDateTime());
    const auto page = fetchNow(fetcher, site().pageAddress(id));
    const auto answer = fetchNow(fetcher, playApiAddress(site().authority(), site().authority(),
                                                         QString::number(id), timeKey(t)));
    return page && answer;
}

bool runOnce(Form1& form, int id) {
    ui(form).Text1->setText(site().pageAddress(id));
    QEventLoop loop;
    QObject::connect(&form, &Form1::resolutionEnded, &loop, &QEventLoop::quit);
    QTest::mouseClick(ui(form).Picture1, Qt::LeftButton);
    if (form.isResolving())
        loop.exec();
    return ui(form).Label4->text() == Form1::kSuccessText;
}

// Each iteration times a whole run and, untimed, the two bare fetches of the same page, one
// after the other, so that both see the same machine; x_fetches is the ratio of their means, and
// extra_ms what the run adds to them. One run and one fetch pair go first, untimed: the first
// request of a page costs the site more.
void timeRuns(benchmark::State& state, int id) {
    Windows windows(SiteConfig::loopback(site().authority()));
    Form1& form = windows.form1();
    Fetcher fetcher;
    if (!runOnce(form, id) || !fetchBoth(fetcher, id)) {
        state.SkipWithError("run or fetch failed");
        return;
    }
    // A run that finds addresses also starts loading the player; not part of a run.
    while (Preloader::busy())
        QTest::qWait(10);
    double runs = 0, fetches = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        const bool ran = runOnce(form, id);
        runs += clock.nsecsElapsed() / 1e9;
        state.PauseTiming();
        clock.start();
        const bool fetched = fetchBoth(fetcher, id);
        fetches += clock.nsecsElapsed() / 1e9;
        state.ResumeTiming();
        if (!ran || !fetched)
            state.SkipWithError("run or fetch failed");
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["fetches_ms"] = fetches / n * 1e3;
    state.counters["extra_ms"] = (runs - fetches) / n * 1e3;
    state.counters["x_fetches"] = runs / fetches;
}

void BM_WholeRun(benchmark::State& state) {
    timeRuns(state, static_cast<int>(state.range(0)));
}

// The same on a line of 20 MB/s (160 Mbit/s), where a page takes time to arrive: what the run
// adds to the fetches is then mostly what is left to do after the page's last byte.
void BM_WholeRunOnALine(benchmark::State& state) {
    site().setLineRate(20'000'000);
    timeRuns(state, static_cast<int>(state.range(0)));
    site().setLineRate(0);
}

void BM_BareFetches(benchmark::State& state) {
    const int id = static_cast<int>(state.range(0));
    Fetcher fetcher;
    fetchBoth(fetcher, id);
    for (auto _ : state) {
        if (!fetchBoth(fetcher, id))
            state.SkipWithError("fetch failed");
    }
}

// 3000: 2,000 episodes (about 1 MB); 3001: 20,000 episodes.
BENCHMARK(BM_BareFetches)->Arg(3000)->Arg(3001)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeRun)->Arg(3000)->Arg(3001)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeRunOnALine)->Arg(3000)->Arg(3001)->Unit(benchmark::kMillisecond);

} // namespace
