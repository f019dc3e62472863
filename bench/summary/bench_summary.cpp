// Prints the figures a user waits for, each with its goal beside it: a run on a real line
// (50 ms round trip, 20 Mbit/s), the start, the first play and search, the UI thread's stalls
// and a series export at 50 ms. It runs the benchmarks that measure them, a few repetitions each
// (they share the machine), and reads their counters; a benchmark that cannot run here (no
// display, no player) leaves its lines as "not measured".
#include <cstdio>
#include <functional>
#include <optional>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each benchmark's JSON entry by name ("BM_RunOnALine/1001/iterations:7").
using Results = QHash<QString, QJsonObject>;

Results runBenchmark(const char* exe, const QStringList& args = {}) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QString::fromLocal8Bit(exe), args + QStringList{u"--benchmark_format=json"_s});
    process.waitForFinished(600'000);
    Results results;
    const QJsonArray list =
        QJsonDocument::fromJson(process.readAllStandardOutput())[u"benchmarks"_s].toArray();
    for (const QJsonValue& entry : list) {
        const QJsonObject o = entry.toObject();
        if (!o.contains(u"error_occurred"_s))
            results.insert(o[u"name"_s].toString(), o);
    }
    return results;
}

// The first result whose name starts with prefix.
std::optional<QJsonObject> find(const Results& results, const QString& prefix) {
    for (auto it = results.cbegin(); it != results.cend(); ++it)
        if (it.key().startsWith(prefix))
            return it.value();
    return std::nullopt;
}

std::optional<double> counter(const Results& results, const QString& prefix, const QString& name) {
    const std::optional<QJsonObject> o = find(results, prefix);
    if (!o || !o->contains(name))
        return std::nullopt;
    return (*o)[name].toDouble();
}

// One line: what, the measured figure, the goal and whether it is met.
void line(const char* what, std::optional<double> value, const char* unit, const char* goal,
          const std::function<bool(double)>& met, const QString& detail = {}) {
    if (!value) {
        std::printf("%-52s %12s   %-10s\n", what, "not measured", goal);
        return;
    }
    std::printf("%-52s %9.2f %-2s   %-10s %s%s\n", what, *value, unit, goal,
                met(*value) ? "met" : "MISSED",
                detail.isEmpty() ? "" : qPrintable(u"  "_s + detail));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);

    const Results run = runBenchmark(BENCH_RUN_EXE);
    for (const auto& [id, what] :
         {std::pair{1001, "run on the line, one episode: Enter→addresses"},
          std::pair{3000, "run on the line, 2,000 episodes: Enter→addresses"}}) {
        const QString name = u"BM_RunOnALine/%1"_s.arg(id);
        line(
            what, counter(run, name, u"x_page_fetch"_s), "×", "≤ 1.05 ×",
            [](double x) { return x <= 1.05; },
            u"run %1 ms, page fetch %2 ms, sequential resolver %3 ms, spread %4 ms"_s
                .arg(counter(run, name, u"run_ms"_s).value_or(0), 0, 'f', 0)
                .arg(counter(run, name, u"page_fetch_ms"_s).value_or(0), 0, 'f', 0)
                .arg(counter(run, name, u"sequential_ms"_s).value_or(0), 0, 'f', 0)
                .arg(counter(run, name, u"spread_ms"_s).value_or(0), 0, 'f', 0));
    }

    const Results start = runBenchmark(BENCH_STARTUP_EXE);
    const QString cold = u"BM_ColdStart/kept_downloads:0/"_s;
    const QString full = u"BM_ColdStart/kept_downloads:500/"_s;
    line(
        "start to the first painted frame / reference window",
        counter(start, cold, u"painted_x_reference"_s), "×", "≤ 1.25 ×",
        [](double x) { return x <= 1.25; },
        u"tamsel %1 ms, reference %2 ms"_s
            .arg(counter(start, cold, u"tamsel_painted_ms"_s).value_or(0), 0, 'f', 0)
            .arg(counter(start, cold, u"reference_painted_ms"_s).value_or(0), 0, 'f', 0));
    line(
        "the same with 500 downloads kept in the list",
        counter(start, full, u"painted_x_reference"_s), "×", "≤ 1.25 ×",
        [](double x) { return x <= 1.25; },
        u"tamsel %1 ms, reference %2 ms"_s
            .arg(counter(start, full, u"tamsel_painted_ms"_s).value_or(0), 0, 'f', 0)
            .arg(counter(start, full, u"reference_painted_ms"_s).value_or(0), 0, 'f', 0));
    line(
        "peak memory after start / reference window", counter(start, cold, u"peak_x_reference"_s),
        "×", "≤ 1.3 ×", [](double x) { return x <= 1.3; },
        u"tamsel %1 MiB"_s.arg(counter(start, cold, u"tamsel_peak_MiB"_s).value_or(0), 0, 'f', 1));
    std::optional<double> mapped;
    for (const QString& part : {u"webengine_mapped"_s, u"mpv_mapped"_s, u"gl_driver_mapped"_s})
        if (const std::optional<double> m = counter(start, cold, part))
            mapped = mapped.value_or(0) + *m;
    line("browser, player or OpenGL driver mapped at start", mapped, "", "none",
         [](double n) { return n == 0; });

    const Results player = runBenchmark(BENCH_PLAYER_EXE, {u"--benchmark_filter=BM_FirstPlay"_s});
    const std::optional<QJsonObject> firstPlay = find(player, u"BM_FirstPlay"_s);
    line("first play",
         firstPlay ? std::optional((*firstPlay)[u"real_time"_s].toDouble()) : std::nullopt, "ms",
         "< 300 ms", [](double ms) { return ms < 300; });

    const Results browser =
        runBenchmark(BENCH_BROWSER_EXE, {u"--benchmark_filter=BM_FirstSearch"_s});
    line("first search / a later one", counter(browser, u"BM_FirstSearch"_s, u"x_later"_s), "×",
         "≤ 2 ×", [](double x) { return x <= 2; });

    const Results session = runBenchmark(BENCH_SESSION_EXE);
    line("longest UI stall, start to idle", counter(session, u"BM_Session"_s, u"start_stall_ms"_s),
         "ms", "≤ 50 ms", [](double ms) { return ms <= 50; });

    const Results series = runBenchmark(
        BENCH_SERIES_EXE, {u"--benchmark_filter=BM_SeriesExport/jobs:[14]/delay_ms:50"_s});
    const std::optional<double> one =
        counter(series, u"BM_SeriesExport/jobs:1/delay_ms:50"_s, u"episodes/s"_s);
    const std::optional<double> four =
        counter(series, u"BM_SeriesExport/jobs:4/delay_ms:50"_s, u"episodes/s"_s);
    line("series export at 50 ms: 4 at once / one at a time",
         one && four && *one > 0 ? std::optional(*four / *one) : std::nullopt, "×", "≥ 3.5 ×",
         [](double x) { return x >= 3.5; });
    return 0;
}
