#include "codec/utf8.h"

#include <cstring>

#include <QStringDecoder>

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool isEscapedAscii(char16_t c) {
    switch (c) {
    case u' ':
    case u'+':
    case u'/':
    case u'?':
    case u'%':
    case u'#':
    case u'&':
    case u'=':
        return true;
    default:
        return false;
    }
}

// QString::fromUtf8 and a default decoder drop a leading byte-order mark; the page text keeps
// it. Stateless: a sequence cut off at the end becomes U+FFFD.
QStringDecoder pageDecoder() {
    return QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom |
                                                      QStringConverter::Flag::Stateless);
}

bool continuation(uchar byte) {
    return (byte & 0xC0) == 0x80;
}

// Decodes bytes to out, which has room for one unit a byte, and returns the end. Runs of ASCII
// and of well-formed two- and three-byte sequences (what a Chinese page is made of) are decoded
// here, about twice as fast as the general decoder; from the first byte of anything else on,
// the general decoder takes the rest, so every text comes out exactly as it would make it.
char16_t* decodeInto(char16_t* out, QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const uchar* const end = p + bytes.size();
    while (p < end) {
        if (end - p >= 8) {
            quint64 eight;
            std::memcpy(&eight, p, 8);
            if ((eight & 0x8080808080808080ULL) == 0) {
                for (int i = 0; i < 8; ++i)
                    out[i] = p[i];
                out += 8;
                p += 8;
                continue;
            }
        }
        const uchar lead = *p;
        if (lead < 0x80) {
            *out++ = lead;
            ++p;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF && end - p >= 2 && continuation(p[1])) {
            *out++ = char16_t((lead & 0x1F) << 6 | (p[1] & 0x3F));
            p += 2;
            continue;
        }
        if ((lead & 0xF0) == 0xE0 && end - p >= 3 && continuation(p[1]) && continuation(p[2])) {
            const char16_t unit =
                char16_t((lead & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F));
            // Not overlong, no surrogate, no noncharacter: those the general decoder judges.
            if (unit >= 0x800 && (unit < 0xD800 || unit > 0xDFFF) &&
                (unit < 0xFDD0 || unit > 0xFDEF) && unit < 0xFFFE) {
                *out++ = unit;
                p += 3;
                continue;
            }
        }
        break;
    }
    if (p == end)
        return out;
    QStringDecoder decoder = pageDecoder();
    QChar* const rest =
        decoder.appendToBuffer(reinterpret_cast<QChar*>(out), QByteArrayView(p, end - p));
    return reinterpret_cast<char16_t*>(rest);
}

} // namespace

std::optional<QString> DecodeUtf8(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return std::nullopt;
    // One allocation of exactly one unit a byte, the most the text can take.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* const start = reinterpret_cast<char16_t*>(text.data());
    text.truncate(decodeInto(start, bytes) - start);
    return text;
}

QString UrlEncode(const QString& text) {
    if (text.isEmpty())
        return text;
    QString out;
    out.reserve(text.size() * 3);
    const auto escape = [&out](unsigned byte) {
        const QChar escaped[3] = {u'%', QLatin1Char(kHexDigits[byte >> 4]),
                                  QLatin1Char(kHexDigits[byte & 0xF])};
        out.append(escaped, 3);
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x80) {
            if (isEscapedAscii(c))
                escape(c);
            else
                out += QChar(c);
        } else if (c < 0x800) {
            escape(0xC0 | c >> 6);
            escape(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            // The search server reads UTF-8, where a surrogate pair is one four-byte character.
            const char32_t u = QChar::surrogateToUcs4(c, text.at(++i).unicode());
            escape(0xF0 | u >> 18);
            escape(0x80 | (u >> 12 & 0x3F));
            escape(0x80 | (u >> 6 & 0x3F));
            escape(0x80 | (u & 0x3F));
        } else {
            escape(0xE0 | c >> 12);
            escape(0x80 | (c >> 6 & 0x3F));
            escape(0x80 | (c & 0x3F));
        }
    }
    return out;
}
