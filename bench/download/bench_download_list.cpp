// The UI thread while the download list works: four downloads at once, each on a line of
// 10 MB/s, saved through the main window's 下载列表 (shown, repainting its rows as they move).
// The figure is the longest the UI thread kept a call waiting from the first download's start to
// the last one's end (stall_meter), the worst of the iterations and their median; also how often
// the list's rows were painted. The user's folders are the run's own.
#include <algorithm>
#include <vector>

#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QListView>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <benchmark/benchmark.h>

#include "bench_site.h"
#include "stall_meter.h"
#include "core/download_list_store.h"
#include "core/download_settings.h"
#include "core/site_config.h"
#include "ui/download/download_window.h"
#include "ui/main/form1.h"
#include "support/event_wait.h"
#include "ui/windows.h"

namespace {
using namespace Qt::Literals::StringLiterals;

constexpr int kDownloads = 4;
constexpr qint64 kLineRate = 10'000'000;
constexpr qint64 kClipBytes = 60LL * 1000 * 1000; // six seconds a download at the line's rate

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Counts the paints of a widget.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QObject* parent) : QObject(parent) {}
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// A clip no layer can compress, and the folders of the run: data and config (the kept list and
// the download settings, four transfers at once) and the one the files go to.
struct Folders {
    QTemporaryDir clips, data, config, out;
    Folders() {
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        QFile file(clips.filePath(u"default.mp4"_s));
        if (file.open(QIODevice::WriteOnly)) {
            QByteArray block(1 << 20, Qt::Uninitialized);
            quint32 seed = 7;
            for (qint64 written = 0; written < kClipBytes; written += block.size()) {
                for (char& b : block) {
                    seed = seed * 1664525u + 1013904223u;
                    b = static_cast<char>(seed >> 24);
                }
                file.write(block.constData(), std::min<qint64>(block.size(), kClipBytes - written));
            }
        }
        DownloadSettings settings;
        settings.folder = out.path();
        settings.transfers = kDownloads;
        settings.save();
    }
};

void BM_DownloadListStall(benchmark::State& state) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        state.SkipWithError("needs an X display");
        return;
    }
    static Folders folders;
    site().setClipDirectory(folders.clips.path());
    site().setLineRate(kLineRate);
    std::vector<double> stalls;
    double paintsPerSecond = 0;
    for (auto _ : state) {
        QFile::remove(DownloadListStore::defaultPath());
        QDir(folders.out.path()).removeRecursively();
        QDir().mkpath(folders.out.path());
        Windows windows(SiteConfig::loopback(site().authority()));
        Form1& form = windows.form1();
        form.show();
        DownloadWindow& list = DownloadWindow::of(form);
        list.showList();
        auto* counter = new PaintCounter(list.list()->viewport());
        list.list()->viewport()->installEventFilter(counter);
        if (!waitUntil([&] { return list.windowHandle() && list.windowHandle()->isExposed(); },
                       10000)) {
            state.SkipWithError("the download list did not show");
            break;
        }
        pump(300); // both windows painted and settled

        StallMeter meter;
        QElapsedTimer clock;
        clock.start();
        for (int k = 0; k < kDownloads; ++k)
            list.add(u"下载剧集第%1集"_s.arg(k + 1), 0, site().streamAddress(7501 + k, u"350"_s),
                     folders.out.path());
        const auto finished = [&] {
            int done = 0;
            for (int row = 0; row < list.queue().rowCount(); ++row)
                done += list.queue().entry(row).state == DownloadEntry::State::Finished;
            return done;
        };
        const bool all = waitUntil([&] { return finished() == kDownloads; }, 60000);
        const double seconds = clock.nsecsElapsed() / 1e9;
        const double longest = meter.longestMs();
        if (!all || list.queue().rowCount() != kDownloads) {
            state.SkipWithError("the downloads did not all finish");
            break;
        }
        state.SetIterationTime(seconds);
        stalls.push_back(longest);
        paintsPerSecond = counter->paints / seconds;
    }
    site().setLineRate(0);
    if (stalls.empty())
        return;
    state.counters["stall_max_ms"] = *std::max_element(stalls.begin(), stalls.end());
    state.counters["stall_median_ms"] = median(stalls);
    state.counters["stall_min_ms"] = *std::min_element(stalls.begin(), stalls.end());
    state.counters["MB/s"] = benchmark::Counter(kDownloads * kClipBytes / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
    state.counters["paints/s"] = paintsPerSecond;
}

BENCHMARK(BM_DownloadListStall)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
