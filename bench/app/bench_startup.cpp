// Cold start: from spawning the program to the X server mapping its first window, and to the
// first pixels painted into it, for tamsel, for a window doing the work tamsel's start cannot
// avoid (its background picture and a line of Chinese text) and for an empty Qt window, started
// in turn within each iteration so that the ratios compare like with like on a busy machine.
// Also the peak resident memory of each once it has gone idle, and whether tamsel had mapped the
// browser engine, the player core or a graphics driver (an OpenGL context) by then: none of them
// may be. The argument is how many finished downloads the kept download list holds: a long list
// may cost the start nothing, as it is read only when the list is first shown.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/xcb.h>

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "core/download_list_store.h"

extern char** environ;

namespace {

struct Started {
    double seconds = -1;
    double paintedSeconds = -1;
    double mainCpuSeconds = 0; // the UI thread's time on a CPU until the window was mapped
    double peakMiB = 0;
    bool webengine = false;
    bool mpv = false;
    bool glDriver = false;
};

// The CPU time the process has used so far, in clock ticks.
long cpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command name, which may itself hold spaces.
    std::istringstream rest(text.substr(text.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; rest >> field; ++i) {
        if (i == 14)
            utime = std::stol(field);
        if (i == 15) {
            stime = std::stol(field);
            break;
        }
    }
    return utime + stime;
}

// Waits until the process has used no CPU for a while (it painted and settled), at most 5 s.
void waitForIdle(pid_t pid) {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    long last = cpuTicks(pid);
    int quiet = 0;
    while (quiet < 10 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
        const long now = cpuTicks(pid);
        quiet = now == last ? quiet + 1 : 0;
        last = now;
    }
}

// Time the thread has run on a CPU, from the scheduler's own count in nanoseconds: unlike the
// wall clock it hardly depends on what else the machine is doing.
double runSeconds(pid_t pid, pid_t tid) {
    std::ifstream schedstat("/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid) +
                            "/schedstat");
    double ns = 0;
    schedstat >> ns;
    return ns / 1e9;
}

double peakMiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

Started start(const char* exe) {
    Started result;
    // One connection for the whole run: an X server without other clients resets whenever
    // its last one leaves, and refuses connections meanwhile.
    static xcb_connection_t* c = [] {
        xcb_connection_t* conn = xcb_connect(nullptr, nullptr);
        if (!xcb_connection_has_error(conn)) {
            xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(conn)).data->root;
            const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
            xcb_change_window_attributes(conn, root, XCB_CW_EVENT_MASK, &mask);
            xcb_flush(conn);
        }
        return conn;
    }();
    if (xcb_connection_has_error(c))
        return result;

    const auto begin = std::chrono::steady_clock::now();
    pid_t pid = 0;
    char* argv[] = {const_cast<char*>(exe), nullptr};
    if (posix_spawn(&pid, exe, nullptr, nullptr, argv, environ) != 0)
        return result;
    xcb_window_t window = XCB_NONE;
    while (xcb_generic_event_t* e = xcb_wait_for_event(c)) {
        const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(e);
        const bool mapped = (e->response_type & 0x7F) == XCB_MAP_NOTIFY && !map->override_redirect;
        if (mapped)
            window = map->window;
        free(e);
        if (mapped)
            break;
    }
    const auto since = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    };
    result.seconds = since();
    result.mainCpuSeconds = runSeconds(pid, pid);
    // Painted: the middle of the window (the background, in every program) changes from what
    // was under the window when it was mapped.
    const auto pixel = [&]() -> std::optional<uint32_t> {
        xcb_get_image_reply_t* image = xcb_get_image_reply(
            c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 400, 250, 1, 1, ~0u), nullptr);
        if (!image)
            return std::nullopt;
        uint32_t value = 0;
        std::memcpy(&value, xcb_get_image_data(image),
                    std::min<size_t>(sizeof value, xcb_get_image_data_length(image)));
        free(image);
        return value;
    };
    const std::optional<uint32_t> unpainted = pixel();
    while (unpainted && since() < 5) {
        const std::optional<uint32_t> now = pixel();
        if (now && *now != *unpainted) {
            result.paintedSeconds = since();
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    waitForIdle(pid);
    result.peakMiB = peakMiB(pid);
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(maps, line);) {
        result.webengine |= line.find("libQt6WebEngine") != std::string::npos;
        result.mpv |= line.find("libmpv") != std::string::npos;
        result.glDriver |= line.find("_dri.so") != std::string::npos ||
                           line.find("libGLX_mesa") != std::string::npos ||
                           line.find("libEGL_mesa") != std::string::npos;
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    // Drop what the killed window left behind, so the next start waits for its own map.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    while (xcb_generic_event_t* e = xcb_poll_for_event(c))
        free(e);
    return result;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Series {
    std::vector<double> seconds;
    std::vector<double> mainCpu;
    std::vector<double> painted;
    std::vector<double> peaks;
};

// A data and a config folder of the run's own, every program started with them; the data folder's
// download list holds rows finished downloads, written by the list's own store.
class UserFolders {
public:
    explicit UserFolders(int rows) {
        QList<DownloadEntry> entries;
        for (int k = 1; k <= rows; ++k) {
            DownloadEntry e;
            e.address = QStringLiteral("http://127.0.0.1:9/clip/%1_350.mp4").arg(7000 + k);
            e.page = QStringLiteral("http://127.0.0.1:9/ptv/vplay/%1.html").arg(7000 + k);
            e.title = QStringLiteral("下载剧集第%1集").arg(k);
            e.target = mData.filePath(QStringLiteral("videos/下载剧集第%1集 标清.mp4").arg(k));
            e.state = DownloadEntry::State::Finished;
            e.bytes = e.total = 200'000'000 + k;
            entries.append(e);
        }
        if (rows > 0)
            mSaved = !DownloadListStore(mData.filePath(QStringLiteral("Tamsel/downloads.json")))
                          .save(entries);
        setenv("XDG_DATA_HOME", QFile::encodeName(mData.path()).constData(), 1);
        setenv("XDG_CONFIG_HOME", QFile::encodeName(mConfig.path()).constData(), 1);
    }
    bool ok() const { return mData.isValid() && mConfig.isValid() && mSaved; }

private:
    QTemporaryDir mData;
    QTemporaryDir mConfig;
    bool mSaved = true;
};

// Each iteration starts all three programs, in an order that rotates, and is timed by tamsel's
// start. The counters are medians over the iterations, in milliseconds and MiB.
void BM_ColdStart(benchmark::State& state) {
    const UserFolders folders(static_cast<int>(state.range(0)));
    if (!folders.ok()) {
        state.SkipWithError("the kept download list could not be written");
        return;
    }
    const char* const programs[] = {TAMSEL_EXE, REFERENCE_EXE, MINIMAL_EXE};
    Series series[3];
    bool webengine = false, mpv = false, glDriver = false;
    int round = 0;
    for (auto _ : state) {
        double tamselSeconds = 0;
        for (int k = 0; k < 3; ++k) {
            const int i = (round + k) % 3;
            const Started s = start(programs[i]);
            if (s.seconds < 0) {
                state.SkipWithError("no X display, or a program did not start");
                return;
            }
            series[i].seconds.push_back(s.seconds);
            series[i].painted.push_back(s.paintedSeconds);
            series[i].mainCpu.push_back(s.mainCpuSeconds);
            series[i].peaks.push_back(s.peakMiB);
            if (i == 0) {
                tamselSeconds = s.seconds;
                webengine |= s.webengine;
                mpv |= s.mpv;
                glDriver |= s.glDriver;
            }
        }
        ++round;
        state.SetIterationTime(tamselSeconds);
    }
    // Each time measured: the three programs' medians, and tamsel's against the other two.
    const char* const names[] = {"tamsel", "reference", "minimal"};
    const struct {
        std::string prefix;
        std::vector<double> Series::*values;
    } measures[] = {
        {"", &Series::seconds}, {"painted_", &Series::painted}, {"ui_cpu_", &Series::mainCpu}};
    for (const auto& m : measures) {
        double medians[3];
        for (int i = 0; i < 3; ++i) {
            medians[i] = median(series[i].*m.values);
            state.counters[names[i] + ("_" + m.prefix) + "ms"] = medians[i] * 1e3;
        }
        state.counters[m.prefix + "x_reference"] = medians[0] / medians[1];
        state.counters[m.prefix + "x_minimal"] = medians[0] / medians[2];
    }
    const double tamselPeak = median(series[0].peaks), referencePeak = median(series[1].peaks);
    state.counters["tamsel_peak_MiB"] = tamselPeak;
    state.counters["reference_peak_MiB"] = referencePeak;
    state.counters["minimal_peak_MiB"] = median(series[2].peaks);
    state.counters["peak_x_reference"] = tamselPeak / referencePeak;
    state.counters["webengine_mapped"] = webengine;
    state.counters["mpv_mapped"] = mpv;
    state.counters["gl_driver_mapped"] = glDriver;
}

BENCHMARK(BM_ColdStart)
    ->ArgNames({"kept_downloads"})
    ->Arg(0)
    ->Arg(500)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

} // namespace

BENCHMARK_MAIN();
