// Time from PlayUrl to the first picture on the screen, for a 2-second clip on the loopback
// site: the first play of the process and later plays. Before the first play the player is
// preloaded in the background, as the main window does once its input box holds an address;
// the counters give how long that took and the UI thread's longest stall meanwhile.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include "platform/preloader.h"
#include "platform/uuflv.h"
#include "player_test_support.h"
#include "site/loopback_site.h"
#include "stall_meter.h"

namespace {

struct Bench {
    QTemporaryDir clips;
    LoopbackSite site;
    UUFlv flv;
    bool ready = false;

    Bench() {
        ready = makeTestClip(clips.filePath(QStringLiteral("default.mp4")));
        site.setClipDirectory(clips.path());
        ready = ready && site.start();
        flv.resize(640, 480);
        flv.show();
        ready = ready && QTest::qWaitForWindowExposed(&flv);
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

void playToFirstPicture(benchmark::State& state) {
    // The picture needs an X server; without one there is nothing to measure.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        state.SkipWithError("needs a display");
        return;
    }
    Bench& b = bench();
    if (!b.ready) {
        state.SkipWithError("no clip, site or window");
        return;
    }
    const QString url =
        QStringLiteral("http://%1/clip/1001_350.mp4?a=1&tss=0").arg(b.site.authority());
    for (auto _ : state) {
        QSignalSpy shown(&b.flv, &UUFlv::pictureShown);
        b.flv.PlayUrl(url);
        if (!shown.wait(20000)) {
            state.SkipWithError("no picture");
            return;
        }
        state.PauseTiming();
        b.flv.StopPlay();
        QTest::qWait(100);
        state.ResumeTiming();
    }
}

void BM_FirstPlay(benchmark::State& state) {
    if (!bench().ready) {
        state.SkipWithError("no clip, site or window");
        return;
    }
    StallMeter stalls;
    QElapsedTimer clock;
    clock.start();
    UUFlv::preload();
    waitUntil([] { return !Preloader::busy(); }, 20000);
    state.counters["preload_ms"] = clock.nsecsElapsed() / 1e6;
    state.counters["preload_stall_ms"] = stalls.longestMs();
    playToFirstPicture(state);
}
void BM_LaterPlay(benchmark::State& state) {
    playToFirstPicture(state);
}

// Registered first: the plugin and libmpv load only once per process.
BENCHMARK(BM_FirstPlay)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LaterPlay)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
