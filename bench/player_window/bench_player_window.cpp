// Making the player window the way the first resolution does (made hidden, its player stopped,
// its playlist cleared). The counters read /proc/self/maps afterwards: the player plugin and
// libmpv must not be loaded by it, only by the first PlayUrl, which the last benchmark makes.
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include "player_test_support.h"
#include "core/site_config.h"
#include "ui/main/form1.h"
#include "ui/player/formb.h"
#include "ui/windows.h"

namespace {

Form1& mainWindow() {
    static Windows windows{SiteConfig::loopback(QStringLiteral("127.0.0.1:9"))};
    return windows.form1();
}

void countLoaded(benchmark::State& state) {
    state.counters["plugin_loaded"] = isMapped(QStringLiteral("tamsel_mpv"));
    state.counters["libmpv_loaded"] = isMapped(QStringLiteral("libmpv"));
}

void makeAsTheFirstRun(benchmark::State& state) {
    Form1& main = mainWindow();
    for (auto _ : state) {
        Formb formb(main);
        formb.stopPlayback();
        formb.setPlaylist({});
        benchmark::DoNotOptimize(&formb);
    }
    countLoaded(state);
}

// The first window of the process also pays for fonts, styles and the stored layout's parse.
void BM_FirstFormb(benchmark::State& state) {
    makeAsTheFirstRun(state);
}
void BM_LaterFormb(benchmark::State& state) {
    makeAsTheFirstRun(state);
}

// The control case: the first PlayUrl does load both.
void BM_FirstPlayUrlLoadsThePlayer(benchmark::State& state) {
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        state.SkipWithError("needs a display");
        return;
    }
    Formb formb(mainWindow());
    formb.show();
    for (auto _ : state)
        formb.play(QString(), QString());
    countLoaded(state);
}

BENCHMARK(BM_FirstFormb)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LaterFormb)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FirstPlayUrlLoadsThePlayer)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
