// The steps a run takes on the 2,000-episode page once its body is in, each on its own: what is
// left of a run's cost beside its fetches.
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include "codec/utf8.h"
#include "core/fetch.h"
#include "core/fetcher.h"
#include "resolve/page_scrape.h"
#include "bench_site.h"

namespace {

const QByteArray& pageBytes() {
    static const QByteArray bytes = [] {
        Fetcher fetcher;
        QByteArray body;
        QEventLoop loop;
        QObject::connect(fetcher.get(site().pageAddress(3000)), &Fetch::finished, &loop,
                         [&](const FetchResult& r) {
                             body = r.body.value_or(QByteArray());
                             loop.quit();
                         });
        loop.exec();
        return body;
    }();
    return bytes;
}

void BM_Decode(benchmark::State& state) {
    const QByteArray& bytes = pageBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeUtf8(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_Scrape(benchmark::State& state) {
    const QString text = *DecodeUtf8(pageBytes());
    const QString address = site().pageAddress(3000);
    for (auto _ : state) {
        benchmark::DoNotOptimize(scrapeEpisodes(text, address));
        benchmark::DoNotOptimize(scrapeTitle(text));
    }
}

BENCHMARK(BM_Decode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Scrape)->Unit(benchmark::kMicrosecond);

} // namespace
