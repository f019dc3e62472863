// A whole parse run against the loopback site beside the two GETs it makes, done by the fetch
// layer alone: the difference is what the run itself costs (scrape, lists, key, extraction).
#include <QDateTime>
#include <QEventLoop>
#include <QTest>

#include <benchmark/benchmark.h>

#include "core/fetch.h"
#include "core/fetcher.h"
#include "platform/message_box.h"
#include "platform/picture_box.h"
#include "platform/text_box.h"
#include "resolve/play_api.h"
#include "site/loopback_site.h"
#include "ui/main/form1.h"

namespace {

LoopbackSite& site() {
    static LoopbackSite* s = [] {
        auto* created = new LoopbackSite;
        created->start();
        return created;
    }();
    return *s;
}

QString pageAddress(int id) {
    return QStringLiteral("http://%1/ptv/vplay/%2.html").arg(site().authority()).arg(id);
}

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

void BM_WholeRun(benchmark::State& state) {
    const int id = static_cast<int>(state.range(0));
    Form1 form(SiteConfig::loopback(site().authority()));
    for (auto _ : state) {
        form.Text1->setText(pageAddress(id));
        QEventLoop loop;
        QObject::connect(&form, &Form1::resolutionEnded, &loop, &QEventLoop::quit);
        QTest::mouseClick(form.Picture1, Qt::LeftButton);
        if (form.isResolving())
            loop.exec();
        if (form.Label4->text() != Form1::kSuccessText)
            state.SkipWithError("run did not succeed");
    }
}

void BM_BareFetches(benchmark::State& state) {
    const int id = static_cast<int>(state.range(0));
    Fetcher fetcher;
    for (auto _ : state) {
        const qint32 t = *timeValue(QDateTime::currentDateTime());
        auto page = fetchNow(fetcher, pageAddress(id));
        auto answer = fetchNow(fetcher, playApiAddress(site().authority(), site().authority(),
                                                       QString::number(id), timeKey(t)));
        if (!page || !answer)
            state.SkipWithError("fetch failed");
        benchmark::DoNotOptimize(page);
    }
}

// 3000: 2,000 episodes (about 1 MB); 3001: 20,000 episodes.
BENCHMARK(BM_BareFetches)->Arg(3000)->Arg(3001)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeRun)->Arg(3000)->Arg(3001)->Unit(benchmark::kMillisecond);

} // namespace
