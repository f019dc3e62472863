// Cold start: from spawning the program to the X server mapping its first window, for tamsel
// and for a minimal Qt program, in one run. The counters show whether the browser engine or the
// player core was mapped into tamsel's memory at that moment (they must not be).
#include <chrono>
#include <fstream>
#include <string>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/xcb.h>

#include <benchmark/benchmark.h>

extern char** environ;

namespace {

struct Mapped {
    double seconds = -1;
    bool webengine = false;
    bool mpv = false;
};

Mapped startAndWaitForMap(const char* exe) {
    Mapped result;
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

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    char* argv[] = {const_cast<char*>(exe), nullptr};
    if (posix_spawn(&pid, exe, nullptr, nullptr, argv, environ) != 0)
        return result;
    while (xcb_generic_event_t* e = xcb_wait_for_event(c)) {
        const bool mapped = (e->response_type & 0x7F) == XCB_MAP_NOTIFY &&
                            !reinterpret_cast<xcb_map_notify_event_t*>(e)->override_redirect;
        free(e);
        if (mapped)
            break;
    }
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(maps, line);) {
        result.webengine |= line.find("libQt6WebEngine") != std::string::npos;
        result.mpv |= line.find("libmpv") != std::string::npos;
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    // Drop what the killed window left behind, so the next start waits for its own map.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    while (xcb_generic_event_t* e = xcb_poll_for_event(c))
        free(e);
    return result;
}

void run(benchmark::State& state, const char* exe) {
    bool webengine = false, mpv = false;
    for (auto _ : state) {
        const Mapped m = startAndWaitForMap(exe);
        if (m.seconds < 0) {
            state.SkipWithError("no X display, or the program did not start");
            return;
        }
        state.SetIterationTime(m.seconds);
        webengine |= m.webengine;
        mpv |= m.mpv;
    }
    state.counters["webengine_mapped"] = webengine;
    state.counters["mpv_mapped"] = mpv;
}

void BM_ColdStart_Minimal(benchmark::State& state) {
    run(state, MINIMAL_EXE);
}
void BM_ColdStart_Tamsel(benchmark::State& state) {
    run(state, TAMSEL_EXE);
}

BENCHMARK(BM_ColdStart_Minimal)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ColdStart_Tamsel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
