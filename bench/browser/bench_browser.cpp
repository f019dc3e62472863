// The film-name search: time from the click on the parse control to the results page loaded in
// the shown search window, on the loopback site. The first search also starts the engine; until
// the input box holds a film name none of it may be mapped into the process.
#include <algorithm>
#include <vector>

#include <QElapsedTimer>
#include <QLabel>
#include <QTest>

#include <benchmark/benchmark.h>

#include "browser_test_support.h"
#include "bench_site.h"
#include "proc_status.h"
#include "stall_meter.h"
#include "core/preloader.h"
#include "platform/picture_box.h"
#include "platform/text_box.h"
#include "site/loopback_site.h"
#include "support/window_controls.h"
#include "ui/browser/form2.h"
#include "ui/main/form1.h"
#include "ui/windows.h"

namespace {

// One search from the main window; the seconds from the click to the results shown, or a
// negative value when they never came.
double timedSearch(Windows& windows, const QString& text) {
    Form1& form = windows.form1();
    ui(form).Text1->setText(text);
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(ui(form).Picture1, Qt::LeftButton);
    LoadLog loads(ui(windows.form2()).WebBrowser1);
    if (!loads.waitFor(QStringLiteral("/s?wd=")) || !windows.form2().isVisible())
        return -1;
    return clock.nsecsElapsed() / 1e9;
}

// Runs first: nothing in the process has browsed yet. The film name goes into the input box
// first, which starts loading the browser plugin in the background while the user would still
// type; the counters give how long that took, the UI thread's longest stall over it, the pause in
// typing and the pointer's way to the button, and the memory it took. The search then makes the
// window, which starts the engine.
void BM_FirstSearch(benchmark::State& state) {
    Windows windows(SiteConfig::loopback(site().authority()));
    Form1& form = windows.form1();
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        state.SkipWithError("the main window never showed");
    state.counters["engine_mapped_before_search"] = engineMapped() ? 1 : 0;
    if (engineMapped()) {
        state.SkipWithError("the browser engine was mapped before the first search");
        return;
    }
    const double residentBefore = procStatusKiB("VmRSS:") / 1024.0;
    StallMeter stalls;
    QElapsedTimer typing;
    typing.start();
    ui(form).Text1->setText(QStringLiteral("first"));
    pump(100); // the load starts from the input box's change
    waitUntil([] { return !Preloader::busy(); }, 30000);
    state.counters["preload_ms"] = typing.nsecsElapsed() / 1e6;
    // The user's pause in typing, then the pointer's way from the input box to the button.
    QTest::qWait(500 + 300);
    state.counters["preload_stall_ms"] = stalls.longestMs();
    state.counters["preload_MiB"] = procStatusKiB("VmRSS:") / 1024.0 - residentBefore;
    double first = 0;
    for (auto _ : state) {
        first = timedSearch(windows, QStringLiteral("first"));
        if (first < 0) {
            state.SkipWithError("the results never showed");
            return;
        }
        state.SetIterationTime(first);
    }
    state.counters["engine_mapped_after_search"] = engineMapped() ? 1 : 0;
    // Later searches in the same run, for the ratio.
    std::vector<double> later;
    for (int n = 1; n <= 7; ++n) {
        windows.form2().close();
        const double seconds = timedSearch(windows, QStringLiteral("片名%1").arg(n));
        if (seconds >= 0)
            later.push_back(seconds);
    }
    std::sort(later.begin(), later.end());
    if (!later.empty()) {
        state.counters["later_ms"] = later[later.size() / 2] * 1e3;
        state.counters["x_later"] = first / later[later.size() / 2];
    }
}
BENCHMARK(BM_FirstSearch)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Later searches in a running program: the window is closed in between, so each one shows it and
// loads anew.
void BM_Search(benchmark::State& state) {
    Windows windows(SiteConfig::loopback(site().authority()));
    Form1& form = windows.form1();
    form.show();
    int n = 0;
    if (!QTest::qWaitForWindowExposed(&form) || timedSearch(windows, QStringLiteral("warm")) < 0)
        state.SkipWithError("the first search never showed");
    windows.form2().close();
    for (auto _ : state) {
        const double seconds = timedSearch(windows, QStringLiteral("片名%1").arg(++n));
        if (seconds < 0) {
            state.SkipWithError("the results never showed");
            break;
        }
        state.SetIterationTime(seconds);
        windows.form2().close();
    }
}
BENCHMARK(BM_Search)->MinTime(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
