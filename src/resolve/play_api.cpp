#include "play_api.h"

#include <limits>

#include <QUrl>

#include "codec/utf8.h"

const QString kKeyFunction = QStringLiteral(
    "function getKey(t){var e;for(var s = 0; s < 8; s++){   e = 1 & t; t >>= 1; e <<= 31; t += "
    "e;  }return t^173948526;}");

std::optional<qint32> timeValue(const QDateTime& now) {
    // The site counts on its own wall clock, China Standard Time (UTC+8, no daylight saving), so
    // the count is taken there whatever zone this machine is set to; reading both wall times as
    // UTC then gives their difference without any zone rule.
    const QDateTime china = now.toOffsetFromUtc(kChinaOffsetSeconds);
    const QDateTime wall(china.date(), china.time(), Qt::UTC);
    const QDateTime base(QDate(1970, 1, 1), QTime(8, 0, 4), Qt::UTC);
    const qint64 seconds = base.secsTo(wall);
    if (seconds < std::numeric_limits<qint32>::min() ||
        seconds > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(seconds);
}

qint32 timeKey(qint32 t) {
    auto u = static_cast<quint32>(t);
    for (int s = 0; s < 8; ++s) {
        const quint32 b = u & 1u;
        u = (u >> 1) | (u & 0x80000000u); // arithmetic shift: the sign bit stays
        if (b)
            u ^= 0x80000000u;
    }
    return static_cast<qint32>(u ^ 173948526u);
}

QString playApiAddress(const QString& apiHost, const QString& pageHost, const QString& vid,
                       qint32 key) {
    // The id comes from an address a page may have written: escaped, it stays one value.
    const QString id = QString::fromLatin1(QUrl::toPercentEncoding(vid));
    return QStringLiteral("http://") + apiHost + QStringLiteral("/mms/out/video/play?id=") + id +
           QStringLiteral("&platid=1&splatid=101&format=1&nextvid=") + id +
           QStringLiteral("&tkey=") + QString::number(key) +
           QStringLiteral("&domain=http%3A%2F%2F") + pageHost;
}

QString searchAddress(const QString& searchHost, const QString& text) {
    return QStringLiteral("http://") + searchHost + QStringLiteral("/s?wd=") + UrlEncode(text) +
           QStringLiteral("&from=pc&ref=click");
}
