#include "site/broken_answers.h"

#include <limits>

namespace {
constexpr qint64 kEndless = std::numeric_limits<qint64>::max();
constexpr qint64 kCookieBytes = 8LL * 1024 * 1024;
constexpr qsizetype kBombBytes = 16 * 1024 * 1024; // inflated size of one gzip member
constexpr int kBombMembers = 512;
constexpr qsizetype kBrokenBytes = 8 * 1024 * 1024;

// head once, then unit repeated until `length` bytes were read in all.
SiteResponse raw(const QByteArray& head, const QByteArray& unit, const QByteArray& tail = {},
                 qint64 length = kEndless) {
    SiteResponse r;
    r.delivery = SiteResponse::Delivery::Raw;
    r.length = length;
    const qint64 body = length == kEndless ? kEndless : length - head.size() - tail.size();
    r.read = [=](qint64 offset, qint64 size) {
        QByteArray out;
        for (qint64 p = offset; p < offset + size && p < length;) {
            qint64 n;
            if (p < head.size()) {
                n = std::min<qint64>(head.size() - p, offset + size - p);
                out += head.mid(p, n);
            } else if (p - head.size() < body) {
                const qint64 i = (p - head.size()) % unit.size();
                n = std::min<qint64>(
                    {unit.size() - i, offset + size - p, body - (p - head.size())});
                out += unit.mid(i, n);
            } else {
                n = std::min<qint64>(length - p, offset + size - p);
                out += tail.mid(p - head.size() - body, n);
            }
            p += n;
        }
        return out;
    };
    return r;
}

SiteResponse encoded(const QByteArray& encoding, const QByteArray& body) {
    SiteResponse r = SiteResponse::bytes(200, QByteArrayLiteral("text/html; charset=utf-8"), body);
    r.headers.append({QByteArrayLiteral("Content-Encoding"), encoding});
    return r;
}

quint32 crc32(const QByteArray& data) {
    quint32 table[256];
    for (quint32 i = 0; i < 256; ++i) {
        quint32 c = i;
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    quint32 crc = 0xffffffffu;
    for (const char byte : data)
        crc = table[(crc ^ static_cast<quint8>(byte)) & 0xff] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

QByteArray littleEndian(quint32 v) {
    QByteArray out;
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xff);
    return out;
}

// Members of gzip that each inflate to 16 MiB of zeros, megabytes of them: far more than a
// client's read buffer, so a client that stops reading at the error never sees the end.
const QByteArray& gzipBomb() {
    // qCompress gives a four-byte length, then a zlib stream: a two-byte head, the deflate data
    // and a four-byte check. gzip wants the deflate data between its own head and trailer.
    static const QByteArray bomb = [] {
        const QByteArray zeros(kBombBytes, '\0');
        const QByteArray zlib = qCompress(zeros, 9);
        const QByteArray member = QByteArrayLiteral("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03") +
                                  zlib.mid(6, zlib.size() - 10) + littleEndian(crc32(zeros)) +
                                  littleEndian(static_cast<quint32>(zeros.size()));
        return member.repeated(kBombMembers);
    }();
    return bomb;
}
} // namespace

std::optional<SiteResponse> brokenAnswer(const QByteArray& kind) {
    const QByteArray ok = QByteArrayLiteral("HTTP/1.1 200 OK\r\n");
    if (kind == "endless-head")
        return raw(ok, QByteArrayLiteral("X-Filler: ") + QByteArray(200, 'a') + "\r\n");
    if (kind == "endless-status")
        return raw(QByteArrayLiteral("HTTP/1.1 200 "), QByteArrayLiteral("OK"));
    if (kind == "endless-chunk")
        return raw(ok + "Transfer-Encoding: chunked\r\n\r\n10;ext=", QByteArrayLiteral("x"));
    if (kind == "cookies") {
        const QByteArray head = ok + "Content-Type: text/plain\r\n";
        const QByteArray tail = QByteArrayLiteral("Content-Length: 3\r\n\r\nok\n");
        const QByteArray unit =
            QByteArrayLiteral("Set-Cookie: c=") + QByteArray(4000, 'c') + "\r\n";
        return raw(head, unit, tail,
                   head.size() + kCookieBytes / unit.size() * unit.size() + tail.size());
    }
    if (kind == "gzip-bomb")
        return encoded(QByteArrayLiteral("gzip"), gzipBomb());
    if (kind == "broken-gzip")
        return encoded(QByteArrayLiteral("gzip"), QByteArray(kBrokenBytes, 'g'));
    return std::nullopt;
}
