#include "stall_meter.h"

#include <chrono>

namespace {
qint64 nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

StallMeter::StallMeter() {
    mPinger = std::thread([this] {
        while (!mStop) {
            if (mPostedNs == 0) {
                mPostedNs = nowNs();
                QMetaObject::invokeMethod(
                    &mReceiver,
                    [this] {
                        const qint64 waited = nowNs() - mPostedNs;
                        if (waited > mLongestNs)
                            mLongestNs = waited;
                        mPostedNs = 0;
                    },
                    Qt::QueuedConnection);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
}

StallMeter::~StallMeter() {
    mStop = true;
    mPinger.join();
}

double StallMeter::longestMs() const {
    const qint64 posted = mPostedNs;
    const qint64 waiting = posted ? nowNs() - posted : 0;
    return std::max<qint64>(mLongestNs, waiting) / 1e6;
}

void StallMeter::reset() {
    mLongestNs = 0;
}
