#pragma once
// One request as the site reads it and one answer as a connection sends it; the answer's body is
// read piecewise, so large or endless bodies never sit in memory at once.
#include <functional>
#include <utility>

#include <QByteArray>
#include <QHash>
#include <QList>

struct SiteRequest {
    QByteArray method;
    QByteArray target;                     // path and query exactly as received
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray local;                      // the authority of the listener that took it
};

struct SiteResponse {
    enum class Delivery {
        Whole,        // headers, then the body in full; the connection then serves the next one
        Silent,       // nothing at all; the connection stays open
        Drip,         // headers, then one body byte per second
        ResetMidBody, // headers, half the body, then a connection reset
        Raw,          // the reader's bytes as they are, head included, `length` of them in all
        CutAt,        // headers, the body up to `cutAt`, then a connection reset
        StallAt,      // headers, the body up to `cutAt`, then nothing; the connection stays open
        ShortAt,      // headers, the body up to `cutAt`, then an orderly close
    };
    // How the client learns where the body ends.
    enum class Framing {
        Length,  // Content-Length: `length`
        Chunked, // the reader's bytes are chunked framing already (the headers say so)
        Close,   // nothing: the close ends the body
    };
    using Reader = std::function<QByteArray(qint64 offset, qint64 size)>;

    Delivery delivery = Delivery::Whole;
    Framing framing = Framing::Length;
    int status = 200;
    QList<std::pair<QByteArray, QByteArray>> headers; // besides Content-Length and Connection
    QByteArray interim; // whole interim answers (1xx) sent before the head
    QByteArray lineEnd = QByteArrayLiteral("\r\n"); // of the status line and each header line
    qint64 length = 0; // all body bytes (Length: the Content-Length; Raw: head included)
    Reader read;       // up to size body bytes from offset
    qint64 cutAt = 0;  // CutAt, StallAt, ShortAt: how many body bytes go out

    static SiteResponse bytes(int status, const QByteArray& type, const QByteArray& body) {
        SiteResponse r;
        r.status = status;
        r.headers = {{QByteArrayLiteral("Content-Type"), type}};
        r.length = body.size();
        r.read = [body](qint64 offset, qint64 size) { return body.mid(offset, size); };
        return r;
    }
};
