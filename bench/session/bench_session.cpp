// One Tamsel session in a process of its own (the session probe: the main window as main()
// makes it), against the loopback site: its peak resident memory after start, after a run on
// the 2,000-episode page, after the player's background load that the run starts, after the
// first play, after the browser plugin's load while a film name is typed, and after
// the first search, with the time each step took and the UI thread's longest stall in it. Memory is the probe's own, the site runs here.
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "player_test_support.h"
#include "site/loopback_site.h"

namespace {

void BM_Session(benchmark::State& state) {
    QTemporaryDir clips;
    LoopbackSite site;
    if (!makeTestClip(clips.filePath(QStringLiteral("default.mp4")))) {
        state.SkipWithError("no clip");
        return;
    }
    site.setClipDirectory(clips.path());
    if (!site.start()) {
        state.SkipWithError("no site");
        return;
    }
    for (auto _ : state) {
        QProcess probe;
        probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        probe.start(QStringLiteral(SESSION_PROBE_EXE), {site.authority()});
        QStringList lines;
        waitUntil(
            [&] {
                while (probe.canReadLine())
                    lines << QString::fromLatin1(probe.readLine()).trimmed();
                return probe.state() == QProcess::NotRunning;
            },
            180000);
        lines << QString::fromLatin1(probe.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        int steps = 0;
        for (const QString& line : lines) {
            const QStringList f = line.split(QLatin1Char(' '));
            if (f.size() != 4 || f[0] == QLatin1String("end"))
                continue;
            const std::string step = f[0].toStdString();
            if (f[1].toDouble() < 0)
                state.SkipWithError(("step did not finish: " + step).c_str());
            if (step != "start")
                state.counters[step + "_ms"] = f[1].toDouble();
            else
                state.counters["start_exposed_ms"] = f[1].toDouble();
            state.counters[step + "_peak_MiB"] = f[2].toDouble() / 1024;
            state.counters[step + "_stall_ms"] = f[3].toDouble();
            ++steps;
        }
        if (steps != 6)
            state.SkipWithError("the probe did not report every step");
    }
}

BENCHMARK(BM_Session)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
