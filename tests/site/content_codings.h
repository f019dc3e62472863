#pragma once
// The codings a server puts on a body: gzip, zlib and raw deflate, brotli, zstd and chunked
// framing, plus a gzip stream that stops at a chosen point of its text, as a cut line leaves it.
#include <QByteArray>

enum class DeflateWrap { Gzip, Zlib, Raw };

QByteArray deflated(const QByteArray& data, DeflateWrap wrap = DeflateWrap::Gzip);
// A gzip stream that decodes to exactly the first `prefix` bytes of data and then just ends:
// no final block, no trailer.
QByteArray gzipCutAfter(const QByteArray& data, qsizetype prefix);
QByteArray brotliCompressed(const QByteArray& data);
QByteArray zstdCompressed(const QByteArray& data);
// Chunked framing in pieces of `piece` bytes, each size line followed by `extension` (empty, or
// ";name=value"), then the last chunk and `trailers` (header lines, each ending in CRLF).
QByteArray chunked(const QByteArray& data, qsizetype piece, const QByteArray& extension = {},
                   const QByteArray& trailers = {});
