#include "site/site_key.h"

namespace {
constexpr qint64 kSecondsPerDay = 86400;
constexpr qint32 kKeyConstant = 173948526;
} // namespace

qint32 siteTimeValue(const QDateTime& moment) {
    // The site keeps its clock on UTC+8 whatever zone the machine it runs on is set to.
    const QDateTime now = moment.toOffsetFromUtc(8 * 3600);
    const QDate baseDate(1970, 1, 1);
    const int baseSeconds = QTime(8, 0, 4).msecsSinceStartOfDay() / 1000;
    const qint64 seconds = baseDate.daysTo(now.date()) * kSecondsPerDay +
                           now.time().msecsSinceStartOfDay() / 1000 - baseSeconds;
    return static_cast<qint32>(static_cast<quint32>(seconds));
}

qint32 siteKeyBeforeXor(qint32 t) {
    // Eight arithmetic right shifts, each flipping the sign bit when a one dropped out: the key
    // function's floating-point "t += e" reduces to exactly this on 32 bits.
    qint32 u = t;
    for (int i = 0; i < 8; ++i) {
        const bool low = (u & 1) != 0;
        u >>= 1;
        if (low)
            u = static_cast<qint32>(static_cast<quint32>(u) ^ 0x80000000u);
    }
    return u;
}

qint32 siteKey(qint32 t) {
    return siteKeyBeforeXor(t) ^ kKeyConstant;
}
