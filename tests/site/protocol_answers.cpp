/*
 * Builds the answers for the protocol cases and redirects of the test site from an already
 * rendered page. Each kind picks a coding or framing from content_codings and wraps the result in
 * a SiteResponse. The kinds are tried as a chain of name comparisons, and an unknown kind gets
 * nothing. Well-formed answers are described through SiteResponse fields (interim, lineEnd,
 * framing) and added headers. The malformed ones are raw bytes with a head written here, ending in
 * Connection: close, so the close ends them.
 */
#include "site/protocol_answers.h"

#include "site/content_codings.h"

namespace {
const QByteArray kHtml = QByteArrayLiteral("text/html; charset=utf-8");
constexpr qsizetype kPiece = 128; // several chunks even for a compressed page

SiteResponse withHeader(SiteResponse r, const QByteArray& name, const QByteArray& value) {
    r.headers.append({name, value});
    return r;
}

SiteResponse encoded(const QByteArray& encoding, const QByteArray& body) {
    return withHeader(SiteResponse::bytes(200, kHtml, body), "Content-Encoding", encoding);
}

// body already in chunked framing.
SiteResponse chunkedAnswer(const QByteArray& body, const QByteArray& transferEncoding) {
    // The Transfer-Encoding value is passed in so that gzip-chunked can name both codings while
    // the body is framed the same way as in chunk-ext.
    SiteResponse r =
        withHeader(SiteResponse::bytes(200, kHtml, body), "Transfer-Encoding", transferEncoding);
    r.framing = SiteResponse::Framing::Chunked;
    return r;
}

// Bytes as they stand, head included; the close ends them.
SiteResponse raw(const QByteArray& bytes) {
    SiteResponse r = SiteResponse::bytes(200, {}, bytes);
    r.delivery = SiteResponse::Delivery::Raw;
    return r;
}

// statusLine has no line end of its own. framing is zero or more complete header lines, each
// ending in CRLF. The empty line after Connection: close ends the head.
QByteArray rawHead(const QByteArray& statusLine, const QByteArray& framing) {
    return statusLine + "\r\nContent-Type: " + kHtml + "\r\n" + framing +
           "Connection: close\r\n\r\n";
}

QByteArray length(const QByteArray& page) {
    return "Content-Length: " + QByteArray::number(page.size()) + "\r\n";
}
} // namespace

// Location is sent exactly as given, whether absolute, relative or scheme-relative; the plain body
// repeats it.
SiteResponse redirectTo(const QByteArray& location) {
    return withHeader(SiteResponse::bytes(302, QByteArrayLiteral("text/plain; charset=utf-8"),
                                          "moved to " + location + '\n'),
                      "Location", location);
}

// local, the authority the request came in on, is used only by redirect-scheme-relative, and to
// only by redirect.
std::optional<SiteResponse> protocolAnswer(const QByteArray& kind, const QByteArray& page,
                                           const QByteArray& local, const QByteArray& to) {
    if (kind == "early-hints") {
        SiteResponse r = SiteResponse::bytes(200, kHtml, page);
        r.interim = QByteArrayLiteral("HTTP/1.1 103 Early Hints\r\n"
                                      "Link: </style.css>; rel=preload; as=style\r\n\r\n");
        return r;
    }
    if (kind == "bare-lf") {
        SiteResponse r = SiteResponse::bytes(200, kHtml, page);
        r.lineEnd = QByteArrayLiteral("\n");
        return r;
    }
    // The trailers follow the last chunk, so they arrive only after the whole body. X-Page-Bytes
    // carries the page length before framing, for example 40000 for a 40000-byte page.
    if (kind == "chunk-ext")
        return withHeader(chunkedAnswer(chunked(page, kPiece, ";name=value",
                                                "X-Page-Bytes: " + QByteArray::number(page.size()) +
                                                    "\r\nX-Trailer-Note: done\r\n"),
                                        "chunked"),
                          "Trailer", "X-Page-Bytes, X-Trailer-Note");
    if (kind == "gzip-chunked")
        return chunkedAnswer(chunked(deflated(page), kPiece), "gzip, chunked");
    // The inner deflated runs first, so the gzip named last in the header is the outer layer and
    // is undone first.
    if (kind == "gzip-gzip")
        return encoded("gzip, gzip", deflated(deflated(page)));
    if (kind == "deflate")
        return encoded("deflate", deflated(page, DeflateWrap::Zlib));
    if (kind == "deflate-raw")
        return encoded("deflate", deflated(page, DeflateWrap::Raw));
    if (kind == "br")
        return encoded("br", brotliCompressed(page));
    if (kind == "zstd")
        return encoded("zstd", zstdCompressed(page));
    if (kind == "cut-gzip-close") {
        const QByteArray gzip = deflated(page);
        // The body is half the gzip stream, rounded down: a 1001-byte stream keeps its first 500
        // bytes, which never include the trailer. Framing::Close leaves the close to end the
        // answer, since no length is declared.
        SiteResponse r = encoded("gzip", gzip.left(gzip.size() / 2));
        r.framing = SiteResponse::Framing::Close;
        return r;
    }
    if (kind == "cut-gzip-chunked") {
        const QByteArray gzip = deflated(page);
        // Here the chunk framing is whole, down to its last chunk; only the gzip stream inside it
        // is cut.
        return withHeader(chunkedAnswer(chunked(gzip.left(gzip.size() / 2), kPiece), "chunked"),
                          "Content-Encoding", "gzip");
    }
    if (kind == "redirect-relative")
        return redirectTo("../ptv/vplay/1001.html");
    if (kind == "redirect-scheme-relative")
        return redirectTo("//" + local + "/ptv/vplay/1001.html");
    if (kind == "redirect-none")
        return SiteResponse::bytes(302, QByteArrayLiteral("text/plain; charset=utf-8"),
                                   QByteArrayLiteral("moved, but not saying where\n"));
    if (kind == "redirect")
        return redirectTo(to);
    // The Content-Length matches the page; only the status line is bad.
    if (kind == "bad-status-negative")
        return raw(rawHead("HTTP/1.1 -200 OK", length(page)) + page);
    // QByteArrayLiteral keeps the embedded NUL, whereas converting a plain string literal to
    // QByteArray would stop at it.
    if (kind == "bad-status-nul")
        return raw(rawHead(QByteArrayLiteral("HTTP/1.1 200 O\0K"), length(page)) + page);
    if (kind == "bad-chunk-0x") {
        // Sizes as a C programmer might print them; a reader of hex digits stops at the "x".
        QByteArray body;
        for (qsizetype at = 0; at < page.size(); at += kPiece) {
            const QByteArray part = page.mid(at, kPiece);
            // For example, a full piece of 128 bytes gets the size line "0x80" and a last piece of
            // 44 bytes gets "0x2c".
            body += "0x" + QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n";
        }
        return raw(rawHead("HTTP/1.1 200 OK", "Transfer-Encoding: chunked\r\n") + body +
                   "0x0\r\n\r\n");
    }
    // The head has two Content-Length lines, N and then N + 10, followed by exactly N bytes. A
    // client that takes the second value waits for 10 bytes that never come before the close.
    if (kind == "two-lengths")
        return raw(rawHead("HTTP/1.1 200 OK", length(page) + "Content-Length: " +
                                                  QByteArray::number(page.size() + 10) + "\r\n") +
                   page);
    return std::nullopt;
}
