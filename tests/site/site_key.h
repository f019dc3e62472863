#pragma once
// The site's time value and key function, computed natively: the imitated play API checks the
// client's tkey with them.
#include <QDateTime>
#include <QtGlobal>

// Whole seconds from 1970-01-01 08:00:04 to the moment `now`, both read on the site's wall clock
// (UTC+8, whatever this machine's zone), wrapped to a signed 32-bit number.
qint32 siteTimeValue(const QDateTime& now);
// The site's key of the time value t.
qint32 siteKey(qint32 t);
// The key without its final exclusive-or.
qint32 siteKeyBeforeXor(qint32 t);
