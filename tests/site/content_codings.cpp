/*
 * Produces the encoded bodies the test site serves. gzip, zlib and raw deflate share one zlib
 * helper that makes a single deflate call into a buffer sized from deflateBound. Brotli and zstd
 * use their one-shot encoders, and chunked framing is built by hand. deflated finishes the stream,
 * while gzipCutAfter sync-flushes a prefix so the output has no final block and no trailer. Each
 * compressor returns an empty array when its library reports failure.
 */
#include "site/content_codings.h"

#include <brotli/encode.h>
#include <zlib.h>
#include <zstd.h>

namespace {
// Feeds data to a fresh deflate stream and flushes with `flush`; Z_FINISH ends the stream.
QByteArray runDeflate(const QByteArray& data, DeflateWrap wrap, int flush) {
    // windowBits selects the wrapper as zlib reads it: 16 + 15 asks for a gzip head and trailer,
    // 15 for the zlib head and check, and -15 for raw deflate with neither.
    const int windowBits = wrap == DeflateWrap::Gzip   ? 16 + 15
                           : wrap == DeflateWrap::Zlib ? 15
                                                       : -15;
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        return {};
    // The single deflate call must take all input and emit everything, so the buffer holds
    // deflateBound for the whole input plus a margin of 64 bytes; the unused tail is cut off
    // below.
    QByteArray out(static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(data.size()))) + 64,
                   Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, flush);
    out.truncate(static_cast<qsizetype>(z.total_out));
    deflateEnd(&z);
    return out;
}
} // namespace

QByteArray deflated(const QByteArray& data, DeflateWrap wrap) {
    return runDeflate(data, wrap, Z_FINISH);
}

QByteArray gzipCutAfter(const QByteArray& data, qsizetype prefix) {
    // A sync flush puts every byte of the prefix into whole blocks, so a reader gets all of it.
    return runDeflate(data.left(prefix), DeflateWrap::Gzip, Z_SYNC_FLUSH);
}

QByteArray brotliCompressed(const QByteArray& data) {
    // size goes in as the room in out and comes back as the compressed length, which the truncate
    // then keeps.
    size_t size = BrotliEncoderMaxCompressedSize(static_cast<size_t>(data.size()));
    QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
    if (!BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT,
                               static_cast<size_t>(data.size()),
                               reinterpret_cast<const uint8_t*>(data.constData()), &size,
                               reinterpret_cast<uint8_t*>(out.data())))
        return {};
    out.truncate(static_cast<qsizetype>(size));
    return out;
}

QByteArray zstdCompressed(const QByteArray& data) {
    QByteArray out(static_cast<qsizetype>(ZSTD_compressBound(static_cast<size_t>(data.size()))),
                   Qt::Uninitialized);
    const size_t size = ZSTD_compress(out.data(), static_cast<size_t>(out.size()), data.constData(),
                                      static_cast<size_t>(data.size()), 3);
    if (ZSTD_isError(size))
        return {};
    out.truncate(static_cast<qsizetype>(size));
    return out;
}

// Each size line is the piece length in lowercase hex. For example, 300 bytes in pieces of 128
// give 80, 80 and 2c. Empty data gives only the last chunk. piece must be positive, or the loop
// never advances.
QByteArray chunked(const QByteArray& data, qsizetype piece, const QByteArray& extension,
                   const QByteArray& trailers) {
    QByteArray out;
    for (qsizetype at = 0; at < data.size(); at += piece) {
        const QByteArray part = data.mid(at, piece);
        out += QByteArray::number(part.size(), 16) + extension + "\r\n" + part + "\r\n";
    }
    return out + "0" + extension + "\r\n" + trailers + "\r\n";
}
