// Tamsel's main window as main() makes it, against the loopback site whose authority is the
// first argument, driven through one session: start, a run on the 2,000-episode page, the
// player's background load that follows it, the first play, the browser plugin's load while a
// film name is typed, and the first search. After each step it prints one line to
// standard output:
//   <step> <milliseconds the step took> <peak resident KiB so far> <longest UI stall in ms>
// The stall is the longest the UI thread kept a call waiting during the step (for start: from
// showing the window until it went idle). Steps that cannot finish print -1 for their time.
#include <clocale>
#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QRadioButton>
#include <QWindow>

#include "browser_test_support.h"
#include "proc_status.h"
#include "stall_meter.h"
#include "core/preloader.h"
#include "core/site_config.h"
#include "platform/text_box.h"
#include "platform/uuflv.h"
#include "platform/web_browser.h"
#include "support/event_wait.h"
#include "support/window_controls.h"
#include "ui/browser/form2.h"
#include "ui/main/form1.h"
#include "ui/player/formb.h"
#include "ui/windows.h"

namespace {

void report(const char* step, double ms, const StallMeter& stalls) {
    std::printf("%s %.1f %lld %.1f\n", step, ms, static_cast<long long>(procStatusKiB("VmHWM:")),
                stalls.longestMs());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    if (argc < 2)
        return 2;
    const QString authority = QString::fromLocal8Bit(argv[1]);
    Windows windows(SiteConfig::loopback(authority));
    Form1& form = windows.form1();
    form.show();
    StallMeter stalls;
    QElapsedTimer clock;

    // Start: until the window is on the screen and the process has settled.
    clock.start();
    waitUntil([&] { return form.windowHandle() && form.windowHandle()->isExposed(); }, 10000);
    const double exposedMs = clock.nsecsElapsed() / 1e6;
    pump(500);
    report("start", exposedMs, stalls);

    // A run on the 2,000-episode page, pasted in.
    stalls.reset();
    clock.restart();
    ui(form).Text1->setText(QStringLiteral("http://%1/ptv/vplay/3000.html").arg(authority));
    form.Picture1_Click();
    const bool resolved =
        waitUntil([&] { return ui(form).Label4->text() == Form1::kSuccessText; }, 30000);
    report("run", resolved ? clock.nsecsElapsed() / 1e6 : -1, stalls);

    // The addresses found start loading the player in the background.
    stalls.reset();
    clock.restart();
    waitUntil([] { return !Preloader::busy(); }, 30000);
    report("preload", clock.nsecsElapsed() / 1e6, stalls);

    // The first play of the best quality found.
    stalls.reset();
    bool shown = false;
    QObject::connect(ui(windows.formb()).UUFlv1, &UUFlv::pictureShown, &form,
                     [&] { shown = true; });
    ui(form).Option1[0]->setChecked(true);
    clock.restart();
    form.orlobutton5_Click();
    const bool played = waitUntil([&] { return shown; }, 30000);
    report("play", played ? clock.nsecsElapsed() / 1e6 : -1, stalls);
    windows.formb().orlobutton1_Click(); // closed: back to the main window, playback stopped

    // A film name typed: the browser plugin loads in the background.
    stalls.reset();
    clock.restart();
    ui(form).Text1->setText(QStringLiteral("片名"));
    pump(100); // the load starts from the input box's change
    const bool started = waitUntil([] { return !Preloader::busy(); }, 30000);
    report("browser", started ? clock.nsecsElapsed() / 1e6 : -1, stalls);
    pump(300); // the pointer's way from the input box to the button

    // The first search.
    stalls.reset();
    bool results = false;
    clock.restart();
    form.Picture1_Click();
    QObject::connect(
        ui(windows.form2()).WebBrowser1, &WebBrowser::DocumentComplete, &form,
        [&](const QString& url) { results |= url.contains(QStringLiteral("/s?wd=")); });
    const bool searched = waitUntil([&] { return results; }, 30000);
    report("search", searched ? clock.nsecsElapsed() / 1e6 : -1, stalls);
    pump(500);
    report("end", 0, stalls);
    // As the close button does: the process ends at once.
    std::_Exit(0);
}
