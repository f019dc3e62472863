#pragma once
// How responsive the UI thread stays: a helper thread hands it a call, waits until it has run and
// hands it the next one a millisecond later. The longest a call waited to run is the longest
// stall the user could have felt over the time measured.
#include <atomic>
#include <thread>

#include <QObject>

class StallMeter final {
public:
    // Measures from now on; made on the UI thread.
    StallMeter();
    ~StallMeter();
    StallMeter(const StallMeter&) = delete;
    StallMeter& operator=(const StallMeter&) = delete;

    // The longest wait so far, in milliseconds; a call still waiting counts with its wait so far.
    double longestMs() const;
    // Starts a new measurement.
    void reset();

private:
    QObject mReceiver;
    std::atomic<bool> mStop{false};
    std::atomic<qint64> mPostedNs{0}; // when the waiting call was handed over; 0: none waits
    std::atomic<qint64> mLongestNs{0};
    std::thread mPinger;
};
