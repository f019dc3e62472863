#include "codec/utf8.h"

#include <algorithm>
#include <cstring>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

// Decodes the sequence at p when it is ASCII or a well-formed two- or three-byte sequence;
// false for anything else, which the general decoder judges.
[[gnu::always_inline]] inline bool decodeOne(const uchar*& p, const uchar* end, char16_t*& out) {
    const uchar lead = *p;
    if (lead < 0x80) {
        *out++ = lead;
        ++p;
        return true;
    }
    if (lead >= 0xC2 && lead <= 0xDF && end - p >= 2 && continuation(p[1])) {
        *out++ = char16_t((lead & 0x1F) << 6 | (p[1] & 0x3F));
        p += 2;
        return true;
    }
    if ((lead & 0xF0) == 0xE0 && end - p >= 3 && continuation(p[1]) && continuation(p[2])) {
        const char16_t unit = char16_t((lead & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F));
        // Not overlong, no surrogate, no noncharacter: those the general decoder judges.
        if (unit >= 0x800 && (unit < 0xD800 || unit > 0xDFFF) && (unit < 0xFDD0 || unit > 0xFDEF) &&
            unit < 0xFFFE) {
            *out++ = unit;
            p += 3;
            return true;
        }
    }
    return false;
}

// The general decoder takes over at p: every text comes out exactly as it would make it.
char16_t* decodeRest(char16_t* out, const uchar* p, const uchar* end) {
    if (p == end)
        return out;
    QStringDecoder decoder = pageDecoder();
    QChar* const rest =
        decoder.appendToBuffer(reinterpret_cast<QChar*>(out), QByteArrayView(p, end - p));
    return reinterpret_cast<char16_t*>(rest);
}

// Where the quick steps stopped: the next unit to write and the first byte they left.
struct Progress {
    char16_t* out;
    const uchar* p;
};

Progress decodePlain(char16_t* out, const uchar* p, const uchar* end) {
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
        if (!decodeOne(p, end, out))
            break;
    }
    return {out, p};
}

#if defined(__x86_64__)
// Sixteen bytes at a time: sixteen ASCII bytes, or five three-byte sequences (a run of Chinese)
// whose units are all ones the plain step would take too. Each store writes sixteen units,
// which fit: out never runs ahead of p, and sixteen bytes are left.
[[gnu::target("ssse3")]] Progress decodeWide(char16_t* out, const uchar* p, const uchar* end) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i highPairs =
        _mm_setr_epi8(1, 0, 4, 3, 7, 6, 10, 9, 13, 12, -1, -1, -1, -1, -1, -1);
    const __m128i lastBytes =
        _mm_setr_epi8(2, -1, 5, -1, 8, -1, 11, -1, 14, -1, -1, -1, -1, -1, -1, -1);
    const auto bytes = [](char v) { return _mm_set1_epi8(v); };
    const auto units = [](short v) { return _mm_set1_epi16(v); };
    while (p < end) {
        if (end - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            if (_mm_movemask_epi8(v) == 0) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(v, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(v, zero));
                out += 16;
                p += 16;
                continue;
            }
            const int tails = _mm_movemask_epi8(
                _mm_cmpeq_epi8(_mm_and_si128(v, bytes(char(0xC0))), bytes(char(0x80))));
            const int leads = _mm_movemask_epi8(
                _mm_cmpeq_epi8(_mm_and_si128(v, bytes(char(0xF0))), bytes(char(0xE0))));
            if ((tails & 0x7FFF) == 0x6DB6 && (leads & 0x7FFF) == 0x1249) {
                const __m128i high = _mm_shuffle_epi8(v, highPairs); // lead << 8 | second
                const __m128i low = _mm_shuffle_epi8(v, lastBytes);
                const __m128i u = _mm_or_si128(
                    _mm_or_si128(_mm_slli_epi16(_mm_and_si128(high, units(0x0F00)), 4),
                                 _mm_slli_epi16(_mm_and_si128(high, units(0x003F)), 6)),
                    _mm_and_si128(low, units(0x003F)));
                const __m128i plane = _mm_and_si128(u, units(short(0xF800)));
                const __m128i odd = _mm_or_si128(
                    _mm_or_si128(_mm_cmpeq_epi16(plane, zero),                  // overlong
                                 _mm_cmpeq_epi16(plane, units(short(0xD800)))), // surrogate
                    _mm_or_si128(
                        _mm_cmpeq_epi16(_mm_and_si128(_mm_sub_epi16(u, units(short(0xFDD0))),
                                                      units(short(0xFFE0))),
                                        zero),                                   // U+FDD0..FDEF
                        _mm_cmpeq_epi16(_mm_or_si128(u, units(1)), units(-1)))); // U+FFFE/F
                if ((_mm_movemask_epi8(odd) & 0x3FF) == 0) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), u);
                    out += 5;
                    p += 15;
                    continue;
                }
            }
        }
        if (!decodeOne(p, end, out))
            break;
    }
    return {out, p};
}
#endif

// Decodes bytes to out, which has room for one unit a byte, up to the first byte of anything
// but runs of ASCII and of well-formed two- and three-byte sequences (what a Chinese page is made
// of). Those are decoded here, several times as fast as the general decoder.
Progress decodeQuick(char16_t* out, const uchar* p, const uchar* end) {
#if defined(__x86_64__)
    static const bool wide = __builtin_cpu_supports("ssse3");
    if (wide)
        return decodeWide(out, p, end);
#endif
    return decodePlain(out, p, end);
}

} // namespace

void Utf8Decoder::makeRoom(const QByteArray& bytes, qsizetype expected) {
    // One unit a byte is the most the text can take.
    const qsizetype room = mUnits + (bytes.size() - mBytes);
    if (mText.size() >= room)
        return;
    // Reserved exactly: a resize alone would round a large page up past the heap's ceiling,
    // and the text would come from fresh pages of the system each time.
    const qsizetype size = std::max({room, mUnits + (expected - mBytes), 2 * mText.size()});
    mText.reserve(size);
    mText.resize(size);
}

void Utf8Decoder::feed(const QByteArray& bytes) {
    if (mGeneral || bytes.size() <= mBytes)
        return;
    // A body reserved for its announced length gets room for all of it at once.
    makeRoom(bytes, bytes.capacity());
    auto* const start = reinterpret_cast<char16_t*>(mText.data());
    const auto* const first = reinterpret_cast<const uchar*>(bytes.constData());
    const uchar* const end = first + bytes.size();
    const Progress at = decodeQuick(start + mUnits, first + mBytes, end);
    mUnits = at.out - start;
    mBytes = at.p - first;
    // The quick steps judge a sequence by its first three bytes at most: with that many in, a
    // stop is for good, and the general decoder takes the rest at the end; with fewer, the
    // sequence may only be cut off.
    mGeneral = end - at.p >= 3;
}

std::optional<QString> Utf8Decoder::finish(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return std::nullopt;
    feed(bytes);
    makeRoom(bytes, bytes.size());
    auto* const start = reinterpret_cast<char16_t*>(mText.data());
    const auto* const first = reinterpret_cast<const uchar*>(bytes.constData());
    char16_t* const out = decodeRest(start + mUnits, first + mBytes, first + bytes.size());
    mText.truncate(out - start);
    return std::exchange(mText, QString());
}

std::optional<QString> DecodeUtf8(const QByteArray& bytes) {
    return Utf8Decoder().finish(bytes);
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
