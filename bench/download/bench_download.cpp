// Saving the video as `tamsel download` does it, against the loopback site, beside curl -o of
// the same file in the same run: a 200 MB and a 1 GB clip (MB/s of each, and the tamsel
// process's peak memory), and a 20-episode series on a line of 50 ms round trips and 2.5 MB/s per
// connection, one episode at a time and four at once; and the speed cap of --limit-rate 2M (2
// MiB/s), for one 20 MiB clip and shared by four episodes saved at once. Each run is a process of
// its own, measured by wait4.
#include <algorithm>
#include <cstdio>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "bench_site.h"

extern char** environ;

namespace {
using namespace Qt::Literals::StringLiterals;

constexpr qint64 kEpisodeClip = 2LL * 1000 * 1000;
constexpr int kSeriesStart = 7501;
constexpr int kSeriesEpisodes = 20;

struct Run {
    bool ok = false;
    double seconds = 0;
    qint64 peakKiB = 0;
};

// The program's run time and peak resident memory; ok when it exited with 0.
Run spawn(const QStringList& arguments, const QString& site = {}) {
    QList<QByteArray> bytes;
    for (const QString& a : arguments)
        bytes.append(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    QByteArrayList environment;
    for (char** e = environ; *e; ++e)
        environment.append(QByteArray(*e));
    if (!site.isEmpty())
        environment.append("TAMSEL_PROBE_SITE=" + site.toLatin1());
    std::vector<char*> envp;
    for (QByteArray& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
        return {};
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid)
        return {};
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0, clock.nsecsElapsed() / 1e9,
            usage.ru_maxrss};
}

// A clip of size bytes that no layer can compress or guess.
bool makeClip(const QString& path, qint64 size) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(1 << 20, Qt::Uninitialized);
    quint32 seed = 12345;
    for (qint64 written = 0; written < size;) {
        for (char& b : block) {
            seed = seed * 1664525u + 1013904223u;
            b = static_cast<char>(seed >> 24);
        }
        const qint64 n = std::min<qint64>(block.size(), size - written);
        if (file.write(block.constData(), n) != n)
            return false;
        written += n;
    }
    return true;
}

QTemporaryDir& clips(qint64 size) {
    static QTemporaryDir dir;
    static qint64 made = -1;
    if (made != size) {
        makeClip(dir.filePath(u"default.mp4"_s), size);
        made = size;
    }
    site().setClipDirectory(dir.path());
    return dir;
}

// Arguments: 0 tamsel, 1 curl -o; the clip's size in MB. MB/s is the figure; peak_MiB is the
// saving process's.
void BM_DownloadBigClip(benchmark::State& state) {
    const qint64 size = state.range(1) * 1000LL * 1000;
    clips(size);
    QTemporaryDir out;
    const QString file = out.filePath(u"clip.mp4"_s);
    const bool curl = state.range(0) == 1;
    const QStringList command =
        curl ? QStringList{u"curl"_s, u"-s"_s, u"-f"_s,
                           u"-o"_s,   file,    site().streamAddress(1001, u"350"_s)}
             : QStringList{QStringLiteral(TAMSEL_CLI_PROBE),
                           u"download"_s,
                           site().pageAddress(1001),
                           u"--quality=350"_s,
                           u"-o"_s,
                           file,
                           u"--force"_s};
    double peak = 0;
    for (auto _ : state) {
        QFile::remove(file);
        const Run r = spawn(command, site().authority());
        if (!r.ok || QFileInfo(file).size() != size) {
            state.SkipWithError("the clip was not saved whole");
            break;
        }
        state.SetIterationTime(r.seconds);
        peak = std::max(peak, r.peakKiB / 1024.0);
    }
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(size) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_MiB"] = peak;
}

BENCHMARK(BM_DownloadBigClip)
    ->ArgNames({"curl", "MB"})
    ->Args({0, 200})
    ->Args({1, 200})
    ->Args({0, 200})
    ->Args({1, 200})
    ->Args({0, 1000})
    ->Args({1, 1000})
    ->Args({0, 1000})
    ->Args({1, 1000})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The 20-episode series on a real line's round trip and rate, N episodes at once.
void BM_DownloadSeries(benchmark::State& state) {
    clips(kEpisodeClip);
    site().setDelayMs(50);
    site().setLineRate(2'500'000);
    QTemporaryDir out;
    for (auto _ : state) {
        QDir(out.path()).removeRecursively();
        const Run r = spawn({QStringLiteral(TAMSEL_CLI_PROBE), u"series"_s,
                             site().pageAddress(kSeriesStart), u"--quality=350"_s, u"--download"_s,
                             out.path(), u"--jobs"_s, QString::number(state.range(0))},
                            site().authority());
        if (!r.ok || QDir(out.path()).entryList(QDir::Files).size() != kSeriesEpisodes) {
            state.SkipWithError("the series was not saved whole");
            break;
        }
        state.SetIterationTime(r.seconds);
    }
    site().setDelayMs(0);
    site().setLineRate(0);
    state.counters["episodes/s"] =
        benchmark::Counter(kSeriesEpisodes, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_DownloadSeries)
    ->ArgNames({"jobs"})
    ->Arg(1)
    ->Arg(4)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// --limit-rate 2M is curl's M: 2 MiB/s for everything the process saves together.
constexpr qint64 kCapBytesPerSecond = 2 * 1024 * 1024;
constexpr qint64 kCappedBytes = 20LL * 1024 * 1024;

// Arguments: 0 one 20 MiB clip through `download`, 1 four 5 MiB episodes of the series through
// `series --download --jobs 4`; both 20 MiB in all, so 10 s at the cap. MiB/s is the whole run's
// rate; x_cap its ratio to the cap (goal 1 ± 0.15); first_done_s when the first file was
// complete, which for episodes sharing the cap is near the end, not a quarter of the way.
void BM_DownloadCapped(benchmark::State& state) {
    const bool series = state.range(0) == 1;
    const int files = series ? 4 : 1;
    clips(kCappedBytes / files);
    QTemporaryDir out;
    const QStringList command = series ? QStringList{QStringLiteral(TAMSEL_CLI_PROBE),
                                                     u"series"_s,
                                                     site().pageAddress(kSeriesStart),
                                                     u"--quality=350"_s,
                                                     u"--episodes"_s,
                                                     u"1-4"_s,
                                                     u"--jobs"_s,
                                                     u"4"_s,
                                                     u"--download"_s,
                                                     out.path(),
                                                     u"--limit-rate"_s,
                                                     u"2M"_s}
                                       : QStringList{QStringLiteral(TAMSEL_CLI_PROBE),
                                                     u"download"_s,
                                                     site().pageAddress(1001),
                                                     u"--quality=350"_s,
                                                     u"-o"_s,
                                                     out.filePath(u"clip.mp4"_s),
                                                     u"--force"_s,
                                                     u"--limit-rate"_s,
                                                     u"2M"_s};
    std::vector<double> firstDone;
    for (auto _ : state) {
        QDir(out.path()).removeRecursively();
        QDir().mkpath(out.path());
        const QDateTime began = QDateTime::currentDateTime();
        const Run r = spawn(command, site().authority());
        const QFileInfoList saved = QDir(out.path()).entryInfoList(QDir::Files, QDir::Time);
        qint64 bytes = 0;
        for (const QFileInfo& f : saved)
            bytes += f.size();
        if (!r.ok || saved.size() != files || bytes != kCappedBytes) {
            state.SkipWithError("the files were not saved whole");
            break;
        }
        state.SetIterationTime(r.seconds);
        firstDone.push_back(began.msecsTo(saved.last().lastModified()) / 1e3);
    }
    const double capMiB = double(kCapBytesPerSecond) / (1024 * 1024);
    state.counters["MiB/s"] = benchmark::Counter(double(kCappedBytes) / (1024 * 1024),
                                                 benchmark::Counter::kIsIterationInvariantRate);
    state.counters["x_cap"] = benchmark::Counter(double(kCappedBytes) / kCapBytesPerSecond,
                                                 benchmark::Counter::kIsIterationInvariantRate);
    state.counters["cap_MiB/s"] = capMiB;
    if (!firstDone.empty())
        state.counters["first_done_s"] = *std::min_element(firstDone.begin(), firstDone.end());
}

BENCHMARK(BM_DownloadCapped)
    ->ArgNames({"series"})
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
