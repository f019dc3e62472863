#pragma once
// A figure of this process's /proc/self/status, in KiB: "VmRSS:" (resident now), "VmHWM:" (its
// peak so far) …; 0 when it cannot be read.
#include <QtGlobal>

qint64 procStatusKiB(const char* key);
