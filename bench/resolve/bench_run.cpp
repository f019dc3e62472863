// A whole run on a real line: the loopback site answers each request after a 50 ms round trip
// and sends at 2.5 MB/s (20 Mbit/s). Timed from Enter in the main window to its five addresses,
// beside the page's own fetch over the same line (the goal: at most 1.05 times it, the play
// query's round trip hidden under the page) and beside a sequential resolver that asks the play
// API only once the page is in, as other resolvers do.
#include <algorithm>
#include <vector>

#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QTest>

#include <benchmark/benchmark.h>

#include "bench_site.h"
#include "core/fetch.h"
#include "core/fetcher.h"
#include "core/preloader.h"
#include "platform/text_box.h"
#include "resolve/play_api.h"
#include "site/loopback_site.h"
#include "ui/main/form1.h"
#include "ui/windows.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kDelayMs = 50;
constexpr qint64 kLineRate = 2'500'000;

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

// Seconds for the page alone, or for the page and then the play query; negative on a failure.
double timedFetches(Fetcher& fetcher, int id, bool thenQuery) {
    QElapsedTimer clock;
    clock.start();
    if (!fetchNow(fetcher, site().pageAddress(id)))
        return -1;
    if (thenQuery) {
        const qint32 t = *timeValue(QDateTime::currentDateTime());
        if (!fetchNow(fetcher, playApiAddress(site().authority(), site().authority(),
                                              QString::number(id), timeKey(t))))
            return -1;
    }
    return clock.nsecsElapsed() / 1e9;
}

// Seconds from Enter to the end of the run, negative when it found no addresses.
double timedRun(Form1& form, int id) {
    auto* input = form.findChild<TextBox*>(u"Text1"_s);
    input->setText(site().pageAddress(id));
    QEventLoop loop;
    QObject::connect(&form, &Form1::resolutionEnded, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(&form, Qt::Key_Return);
    if (form.isResolving())
        loop.exec();
    const double seconds = clock.nsecsElapsed() / 1e9;
    return form.findChild<QLabel*>(u"Label4"_s)->text() == Form1::kSuccessText ? seconds : -1;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Each iteration times a run, the page's fetch and the sequential resolver, in turn, so that
// all three see the same machine. The counters are medians in milliseconds, and spread_ms is the
// range of the runs' times.
void BM_RunOnALine(benchmark::State& state) {
    const int id = static_cast<int>(state.range(0));
    site().setDelayMs(kDelayMs);
    site().setLineRate(kLineRate);
    Windows windows(SiteConfig::loopback(site().authority()));
    Form1& form = windows.form1();
    Fetcher fetcher;
    // Untimed: the first request of a page costs the site more, and a run that finds addresses
    // also starts loading the player, which is not part of a run.
    if (timedRun(form, id) < 0 || timedFetches(fetcher, id, true) < 0) {
        state.SkipWithError("run or fetch failed");
        return;
    }
    while (Preloader::busy())
        QTest::qWait(10);
    std::vector<double> runs, pages, sequential;
    for (auto _ : state) {
        const double run = timedRun(form, id);
        state.PauseTiming();
        const double page = timedFetches(fetcher, id, false);
        const double both = timedFetches(fetcher, id, true);
        state.ResumeTiming();
        if (run < 0 || page < 0 || both < 0) {
            state.SkipWithError("run or fetch failed");
            break;
        }
        runs.push_back(run);
        pages.push_back(page);
        sequential.push_back(both);
    }
    site().setDelayMs(0);
    site().setLineRate(0);
    if (runs.empty())
        return;
    state.counters["run_ms"] = median(runs) * 1e3;
    state.counters["page_fetch_ms"] = median(pages) * 1e3;
    state.counters["sequential_ms"] = median(sequential) * 1e3;
    state.counters["x_page_fetch"] = median(runs) / median(pages);
    state.counters["spread_ms"] = (*std::max_element(runs.begin(), runs.end()) -
                                   *std::min_element(runs.begin(), runs.end())) *
                                  1e3;
}

// 1001: a one-episode page; 3000: 2,000 episodes (about 1 MB).
BENCHMARK(BM_RunOnALine)->Arg(1001)->Arg(3000)->Iterations(7)->Unit(benchmark::kMillisecond);

} // namespace
