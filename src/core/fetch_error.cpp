#include "core/fetch_error.h"

QString FetchError::describe() const {
    QString line;
    switch (kind) {
    case Kind::BadAddress:
        line = QStringLiteral("not an address that can be fetched");
        break;
    case Kind::Network:
        line = QStringLiteral("network error");
        break;
    case Kind::HttpStatus:
        line = QStringLiteral("HTTP status %1").arg(httpStatus);
        break;
    case Kind::Redirects:
        line = QStringLiteral("redirect loop, too many redirects or an unsafe redirect");
        break;
    case Kind::Timeout:
        line = QStringLiteral("no complete answer within the time limit");
        break;
    case Kind::TooLarge:
        line = QStringLiteral("body over the size cap");
        break;
    case Kind::HeadTooLarge:
        line = QStringLiteral("headers over the size cap");
        break;
    }
    if (!detail.isEmpty())
        line += QStringLiteral(": ") + detail;
    return line;
}
