#pragma once
// Why a fetch gave no body, with what a log line or a retry decision needs to know.
#include <QString>

struct FetchError {
    enum class Kind {
        BadAddress,   // not an address that can be fetched
        Network,      // refused, reset, closed early, a body that does not decompress, …
        HttpStatus,   // the server answered with a status of 400 or more
        Redirects,    // a redirect loop, too many redirects, or a redirect to a less safe scheme
        Timeout,      // the whole transfer took longer than the limit
        TooLarge,     // the body is larger than the cap
        HeadTooLarge, // the status line and headers are larger than their cap
    };

    Kind kind = Kind::Network;
    int httpStatus = 0; // the status the server sent, 0 when none came
    QString detail;     // the network layer's own text, when it gave one

    // One line for the log: "HTTP status 500", "no complete answer within 30000 ms", …
    QString describe() const;
};
