// A whole-series export as `tamsel series` makes it: the start page for the episode list, every
// episode of the 200-episode loopback series at a bounded concurrency, the M3U file written.
// Arguments: episodes at once, the site's hold on each answer in ms. episodes/s is the figure.
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "core/page_resolver.h"
#include "core/resolver.h"
#include "core/series_export.h"
#include "core/series_resolver.h"
#include "bench_site.h"
#include "site/loopback_site.h"
#include "support/event_wait.h"

namespace {

constexpr int kWaitMs = 600'000;

void BM_SeriesExport(benchmark::State& state) {
    const int concurrency = static_cast<int>(state.range(0));
    site().setDelayMs(static_cast<int>(state.range(1)));
    const SiteConfig config = SiteConfig::loopback(site().authority());
    const QString start = site().pageAddress(7201);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("series.m3u"));
    Resolver resolver(config);
    PageResolver page(resolver);
    SeriesResolver series(resolver);
    series.setConcurrency(concurrency);
    qsizetype episodes = 0;
    site().clearRequests();
    for (auto _ : state) {
        page.start(start);
        if (!waitUntil([&] { return !page.isRunning(); }, kWaitMs) || !page.result().succeeded()) {
            state.SkipWithError("the start page did not resolve");
            break;
        }
        const RunResult& r = page.result();
        QList<SeriesEpisode> list;
        for (qsizetype i = 0; i < r.episodes.urls.size(); ++i)
            list.append({r.episodes.titles.value(i), r.episodes.urls[i]});
        series.start(list, 0);
        if (!waitUntil([&] { return !series.isRunning(); }, kWaitMs) ||
            !series.failedIndexes().isEmpty()) {
            state.SkipWithError("an episode failed");
            break;
        }
        QList<ExportEntry> entries;
        for (const EpisodeOutcome& o : series.outcomes())
            entries.append({o.title, o.address()});
        if (writeExportFile(file, exportText(ExportFormat::M3u, entries).bytes)) {
            state.SkipWithError("the file was not written");
            break;
        }
        episodes = entries.size();
    }
    site().setDelayMs(0);
    // Kept-alive connections: about one a job, however many pages and play queries.
    state.counters["connections"] = site().connectionsAccepted() / double(state.iterations());
    state.counters["episodes"] = static_cast<double>(episodes);
    state.counters["episodes/s"] = benchmark::Counter(
        static_cast<double>(episodes), benchmark::Counter::kIsIterationInvariantRate);
}

// At once: what resolving costs here. With 50 ms per answer (a network round trip), the
// episodes at once are what keeps the export short.
BENCHMARK(BM_SeriesExport)
    ->ArgNames({"jobs", "delay_ms"})
    ->Args({1, 0})
    ->Args({4, 0})
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeriesExport)
    ->ArgNames({"jobs", "delay_ms"})
    ->Args({1, 50})
    ->Args({4, 50})
    ->Args({6, 50})
    ->Args({16, 50})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
