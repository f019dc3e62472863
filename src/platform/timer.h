#pragma once
// A timer control: ticks on the UI thread every interval while enabled; disabled, it never fires.
// A timer that watches for news which only ever comes as a signal can tick on that signal
// instead of its clock, so it never wakes the program for nothing.
#include <QObject>
#include <QTimer>

class Timer final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Timer)
public:
    explicit Timer(int intervalMs, bool enabled, QObject* parent = nullptr);

    bool Enabled() const { return mEnabled; }
    void setEnabled(bool enabled);
    int Interval() const { return mInterval; }
    void setInterval(int ms);

    // From now on ticks, queued like a clock's, whenever `sender` sends `signal`, and once soon
    // after each enabling; the clock stays off. The tick keeps the enabled and interval rules.
    template <typename Sender, typename Signal> void tickOn(const Sender* sender, Signal signal) {
        mClockless = true;
        restart();
        connect(sender, signal, this, &Timer::signalledTick, Qt::QueuedConnection);
    }

signals:
    void Tick();

private:
    void restart();
    void signalledTick();

    QTimer mTimer;
    int mInterval;
    bool mEnabled;
    bool mClockless = false;
};
