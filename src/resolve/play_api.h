#pragma once
// The time key and the play-API address of a run.
#include <optional>

#include <QDateTime>
#include <QString>

// The site's key function, exactly as the script engine runs it.
extern const QString kKeyFunction;

// The site's clock: China Standard Time, UTC+8 all year.
constexpr int kChinaOffsetSeconds = 8 * 3600;

// Whole seconds from 1970-01-01 08:00:04 to the moment `now`, both read on the site's wall clock
// (UTC+8), whatever this machine's zone. Nothing when the count does not fit a signed 32-bit
// number.
std::optional<qint32> timeValue(const QDateTime& now);

// The key function evaluated natively, bit for bit what the script engine gives.
qint32 timeKey(qint32 t);

// "http://" + api host + the play query for `vid` and `key`; only the id is percent-encoded
// (a decimal id reads the same either way).
QString playApiAddress(const QString& apiHost, const QString& pageHost, const QString& vid,
                       qint32 key);

// The site search for `text`: "http://" + search host + "/s?wd=" + escaped text + the fixed tail.
QString searchAddress(const QString& searchHost, const QString& text);
