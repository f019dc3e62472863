// A second Tamsel while the first runs: the real tamsel program started with a page address,
// timed from its spawn to its exit (it hands the address to the first and ends), and to the first
// window's run on that address ending with its addresses found. The first window is this
// process's, wired as main() wires it, against the loopback site on a line of 50 ms round trips
// and 2.5 MB/s (argument delay_ms 50) or on a bare loopback line (0); each iteration asks for
// another page, so nothing of an earlier run answers for it. The user's folders are the run's
// own.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <benchmark/benchmark.h>

#include "bench_site.h"
#include "core/single_instance.h"
#include "core/site_config.h"
#include "ui/main/form1.h"
#include "support/event_wait.h"
#include "ui/windows.h"

extern char** environ;

namespace {

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The runtime, data and config folders of this run: the first Tamsel's lock and socket, and the
// second's, are nobody else's.
struct UserFolders {
    QTemporaryDir runtime, data, config;
    UserFolders() {
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    }
};

void BM_SecondTamselHandsOff(benchmark::State& state) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        state.SkipWithError("needs an X display");
        return;
    }
    static UserFolders folders;
    const int delayMs = static_cast<int>(state.range(0));
    site().setDelayMs(delayMs);
    site().setLineRate(delayMs > 0 ? 2'500'000 : 0);

    // As main() has it for the first Tamsel.
    Windows windows(SiteConfig::loopback(site().authority()));
    Form1& form = windows.form1();
    SingleInstance instance;
    if (!instance.claim()) {
        state.SkipWithError("another Tamsel holds this run's lock");
        return;
    }
    form.show();
    QObject::connect(&instance, &SingleInstance::received, &form,
                     [&windows](const QString& address, const QString& token) {
                         windows.handOver(address, token);
                     });
    if (!waitUntil([&] { return form.windowHandle() && form.windowHandle()->isExposed(); },
                   10000)) {
        state.SkipWithError("the first window did not show");
        return;
    }

    QElapsedTimer clock;
    double resolvedAt = -1;
    bool found = false;
    QObject::connect(&form, &Form1::resolutionEnded, &form, [&](bool resolved) {
        resolvedAt = clock.nsecsElapsed() / 1e9;
        found = resolved;
    });

    std::vector<double> exits, resolutions;
    int page = 8001;
    for (auto _ : state) {
        const QByteArray address = site().pageAddress(page++).toUtf8();
        char* argv[] = {const_cast<char*>(TAMSEL_EXE), const_cast<char*>(address.constData()),
                        nullptr};
        resolvedAt = -1;
        found = false;
        double exitedAt = -1;
        int status = 0;
        pid_t pid = 0;
        clock.start();
        if (posix_spawn(&pid, TAMSEL_EXE, nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("tamsel did not start");
            break;
        }
        const bool done = waitUntil(
            [&] {
                if (exitedAt < 0 && waitpid(pid, &status, WNOHANG) == pid)
                    exitedAt = clock.nsecsElapsed() / 1e9;
                return exitedAt >= 0 && resolvedAt >= 0;
            },
            20000);
        if (exitedAt < 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (!done || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || !found) {
            state.SkipWithError("the second tamsel did not hand over, or the run found nothing");
            break;
        }
        state.SetIterationTime(exitedAt);
        exits.push_back(exitedAt * 1e3);
        resolutions.push_back(resolvedAt * 1e3);
    }
    site().setDelayMs(0);
    site().setLineRate(0);
    if (exits.empty())
        return;
    state.counters["exit_ms"] = median(exits);
    state.counters["exit_min_ms"] = *std::min_element(exits.begin(), exits.end());
    state.counters["exit_max_ms"] = *std::max_element(exits.begin(), exits.end());
    state.counters["resolved_ms"] = median(resolutions);
    state.counters["resolved_min_ms"] = *std::min_element(resolutions.begin(), resolutions.end());
    state.counters["resolved_max_ms"] = *std::max_element(resolutions.begin(), resolutions.end());
}

BENCHMARK(BM_SecondTamselHandsOff)
    ->ArgNames({"delay_ms"})
    ->Arg(0)
    ->Arg(50)
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
