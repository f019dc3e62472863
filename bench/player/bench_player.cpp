// Time from PlayUrl to the first picture on the screen, for a 2-second clip on the loopback
// site: the first play of the process and later plays. Before the first play the player is
// preloaded in the background, as the main window does once a run has found addresses;
// the counters give how long that took and the UI thread's longest stall meanwhile.
#include <algorithm>
#include <vector>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include "core/preloader.h"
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

bool canPlay(benchmark::State& state) {
    // The picture needs an X server; without one there is nothing to measure.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        state.SkipWithError("needs a display");
        return false;
    }
    if (!bench().ready) {
        state.SkipWithError("no clip, site or window");
        return false;
    }
    return true;
}

// Seconds from PlayUrl to the first picture, or a negative value when none came.
double playOnce() {
    Bench& b = bench();
    const QString url =
        QStringLiteral("http://%1/clip/1001_350.mp4?a=1&tss=0").arg(b.site.authority());
    QSignalSpy shown(&b.flv, &UUFlv::pictureShown);
    QElapsedTimer clock;
    clock.start();
    b.flv.PlayUrl(url);
    if (!shown.wait(20000))
        return -1;
    const double seconds = clock.nsecsElapsed() / 1e9;
    b.flv.StopPlay();
    QTest::qWait(100);
    return seconds;
}

// The first play, after the preload the main window starts; the counters also give the median of
// later plays in the same process and the UI thread's longest stall during the first play.
void BM_FirstPlay(benchmark::State& state) {
    if (!canPlay(state))
        return;
    StallMeter stalls;
    QElapsedTimer clock;
    clock.start();
    UUFlv::preload();
    waitUntil([] { return !Preloader::busy(); }, 20000);
    state.counters["preload_ms"] = clock.nsecsElapsed() / 1e6;
    state.counters["preload_stall_ms"] = stalls.longestMs();
    double first = 0;
    for (auto _ : state) {
        stalls.reset();
        first = playOnce();
        if (first < 0) {
            state.SkipWithError("no picture");
            return;
        }
        state.SetIterationTime(first);
    }
    state.counters["play_stall_ms"] = stalls.longestMs();
    std::vector<double> later;
    for (int i = 0; i < 9; ++i) {
        if (const double seconds = playOnce(); seconds >= 0)
            later.push_back(seconds);
    }
    std::sort(later.begin(), later.end());
    if (!later.empty()) {
        state.counters["later_ms"] = later[later.size() / 2] * 1e3;
        state.counters["x_later"] = first / later[later.size() / 2];
    }
}

void BM_LaterPlay(benchmark::State& state) {
    if (!canPlay(state))
        return;
    for (auto _ : state) {
        const double seconds = playOnce();
        if (seconds < 0) {
            state.SkipWithError("no picture");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

// Registered first: the plugin and libmpv load only once per process.
BENCHMARK(BM_FirstPlay)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_LaterPlay)->Iterations(20)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
