#include "timer.h"

Timer::Timer(int intervalMs, bool enabled, QObject* parent)
    : QObject(parent), mInterval(intervalMs), mEnabled(enabled) {
    mTimer.setTimerType(Qt::PreciseTimer);
    connect(&mTimer, &QTimer::timeout, this, [this] {
        // A tick queued before the timer was disabled is dropped.
        if (mEnabled && mInterval > 0)
            emit Tick();
    });
    restart();
}

void Timer::setEnabled(bool enabled) {
    if (enabled == mEnabled)
        return;
    mEnabled = enabled;
    restart();
    // What a signal reported before the enabling is looked at, as a clock's first tick would.
    if (enabled && mClockless)
        QMetaObject::invokeMethod(this, &Timer::signalledTick, Qt::QueuedConnection);
}

void Timer::setInterval(int ms) {
    mInterval = ms;
    restart();
}

void Timer::restart() {
    if (mEnabled && mInterval > 0 && !mClockless)
        mTimer.start(mInterval);
    else
        mTimer.stop();
}

void Timer::signalledTick() {
    if (mEnabled && mInterval > 0)
        emit Tick();
}
