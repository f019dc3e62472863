#pragma once
// What the player and search windows ask of the main window: resolving an address through its
// deferred start, the series' episode addresses it holds, its input and qualities, and coming
// back to the front. They hold this, never the main window itself.
#include <optional>

#include <QString>

struct SiteConfig;
class QWidget;

class MainWindow {
public:
    virtual ~MainWindow() = default;

    virtual const SiteConfig& config() const = 0;
    // The window message boxes of the others stand over when it is theirs to speak for.
    virtual QWidget* mainWidget() = 0;
    // The input box's text.
    virtual QString inputText() const = 0;

    // Puts an address into the input box (and a text into the status line) and has the deferred
    // start resolve the box at its next tick; several requests before it give one run, of the
    // text the box holds then.
    virtual void requestRun(const std::optional<QString>& address,
                            const std::optional<QString>& status) = 0;
    virtual void cancelRequestedRun() = 0;

    // The series' episode page addresses, which the player window walks by index.
    virtual int episodeCount() const = 0;
    virtual int currentEpisode() const = 0; // -1 when none is selected
    virtual std::optional<QString> episodeAddress(int index) const = 0;
    virtual void selectEpisode(int index) = 0;

    // The quality option the user checked, if any; whether the row offers a quality (its option
    // shown and its address there); the highest it offers.
    virtual std::optional<int> checkedQuality() const = 0;
    virtual bool offersQuality(int quality) const = 0;
    virtual std::optional<int> bestOfferedQuality() const = 0;
    // Chooses that quality and plays it, as the user would with 在线观看.
    virtual void playQuality(int quality) = 0;

    // Shows the main window again.
    virtual void showMain() = 0;
    // Shows it restored from the taskbar, in front and active.
    virtual void bringMainForward() = 0;

protected:
    MainWindow() = default;
    MainWindow(const MainWindow&) = default;
    MainWindow& operator=(const MainWindow&) = default;
};
