#pragma once
// The limits every fetch runs under. Hitting one is a failure of that fetch, never of the program.
#include <QtGlobal>

struct FetchLimits {
    int timeoutMs = 30'000;              // for the whole transfer, redirects included
    qint64 maxBody = 64ll * 1024 * 1024; // bytes of body; more is a failure
    qint64 maxHead = 64 * 1024;          // bytes of status line and headers; more is a failure
    int maxRedirects = 10;               // only redirects that are no less safe are followed
};
