/*
 * Gives each FetchError kind one short English line for logs and the command line, with the detail
 * appended. It also decides which failures are worth repeating: only dropped or stalled lines,
 * timeouts, and a few HTTP statuses.
 */
#include "core/fetch_error.h"

QString FetchError::describe() const {
    QString line;
    switch (kind) {
    case Kind::BadAddress:
        line = QStringLiteral("not an address that can be fetched");
        break;
    case Kind::Resolve:
        line = QStringLiteral("host name not resolved");
        break;
    case Kind::Connect:
        line = QStringLiteral("cannot connect");
        break;
    case Kind::Proxy:
        line = QStringLiteral("proxy failed");
        break;
    case Kind::Tls:
        line = QStringLiteral("TLS failed");
        break;
    case Kind::Network:
        line = QStringLiteral("network error");
        break;
    case Kind::Stall:
        line = QStringLiteral("no data for too long");
        break;
    case Kind::Timeout:
        line = QStringLiteral("no complete answer within the time limit");
        break;
    case Kind::HeadTooLarge:
        line = QStringLiteral("headers over the size cap");
        break;
    case Kind::TooLarge:
        line = QStringLiteral("body over the size cap");
        break;
    case Kind::Decoding:
        line = QStringLiteral("body does not decompress");
        break;
    case Kind::HttpStatus:
        line = QStringLiteral("HTTP status %1").arg(httpStatus);
        break;
    case Kind::Redirects:
        line = QStringLiteral("redirect loop, too many redirects or an unsafe redirect");
        break;
    case Kind::Disk:
        line = QStringLiteral("cannot write");
        break;
    case Kind::Exists:
        line = QStringLiteral("exists already");
        break;
    case Kind::Busy:
        line = QStringLiteral("being written by another download");
        break;
    case Kind::Refused:
        line = QStringLiteral("refused");
        break;
    case Kind::Unauthorized:
        line = QStringLiteral("secret refused");
        break;
    }
    // Disk with detail "/x" gives "cannot write: /x".
    if (!detail.isEmpty())
        line += QStringLiteral(": ") + detail;
    return line;
}

bool FetchError::retryable() const {
    switch (kind) {
    case Kind::Network:
    case Kind::Stall:
    case Kind::Timeout:
        return true;
    case Kind::HttpStatus:
        // Server errors (500 and up), 408 Request Timeout and 429 Too Many Requests can pass on a
        // later try; any other status, such as 404, cannot.
        return httpStatus >= 500 || httpStatus == 408 || httpStatus == 429;
    // Every other kind is final, among them Resolve, Tls, Disk, Exists, Refused and Unauthorized.
    default:
        return false;
    }
}
