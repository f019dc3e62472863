#pragma once
// Why a request gave no answer, in one vocabulary for every request Tamsel makes (the page, the
// play query, downloads, the aria2 hand-off): what a log line, a message, an exit status or a
// retry decision needs to know.
#include <QString>

struct FetchError {
    enum class Kind {
        BadAddress,   // not an address that can be fetched (scheme, host, port)
        Resolve,      // the host name (or the proxy's) does not resolve
        Connect,      // refused, unreachable, or the connection could not be made in time
        Proxy,        // the proxy refused or failed the request
        Tls,          // the TLS handshake failed or the certificate does not verify
        Network,      // the line dropped: reset, closed early, a body cut short
        Stall,        // no byte for longer than the stall limit
        Timeout,      // the whole transfer took longer than the limit
        HeadTooLarge, // the status line and headers are larger than their cap
        TooLarge,     // the body is larger than the cap
        Decoding,     // a body that does not decompress, or would inflate far past its size
        HttpStatus,   // the server answered with a status it cannot mean as success
        Redirects,    // a loop, too many, to a less safe scheme, or a 3xx without a target
        Disk,         // the file the body goes to cannot be written (path in detail)
        Exists,       // the target stands already and is not this file, or is no regular file
        Busy,         // another download (window or process) writes the same file
        Refused,      // the peer (aria2) took the request and refused it, with its message
        Unauthorized, // the peer (aria2) refused the secret
    };

    Kind kind = Kind::Network;
    int httpStatus = 0; // the status the server sent, 0 when none came
    QString detail;     // the network layer's or the peer's own text, when it gave one

    // One line for the log and the command line: "HTTP status 500", "connection refused: …".
    QString describe() const;
    // Whether trying the same request again later can help: a dropped or stalled line, a
    // server error; never a name that does not resolve, a certificate or a refusal.
    bool retryable() const;
};
