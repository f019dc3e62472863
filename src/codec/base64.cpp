#include "codec/base64.h"

#include <algorithm>
#include <array>

#include <QByteArray>

#include "codec/ansi.h"

namespace {

constexpr qsizetype kMaxEncodeBytes = 32766;
constexpr qsizetype kMaxDecodeBytes = 32767;
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Alphabet value of every byte; a byte outside the alphabet ("=" and line breaks too) is 0.
constexpr std::array<unsigned char, 256> kValues = [] {
    std::array<unsigned char, 256> values{};
    for (unsigned char v = 0; v < 64; ++v)
        values[static_cast<unsigned char>(kAlphabet[v])] = v;
    return values;
}();

// Up to three bytes (count 1, 2 or 3) to four characters; a short group ends in "=".
void EncodeGroup(const unsigned char* in, int count, QChar* out) {
    const unsigned b0 = in[0];
    const unsigned b1 = count > 1 ? in[1] : 0;
    const unsigned b2 = count > 2 ? in[2] : 0;
    out[0] = QLatin1Char(kAlphabet[b0 / 4]);
    out[1] = QLatin1Char(kAlphabet[(b0 % 4) * 16 + b1 / 16]);
    out[2] = count > 1 ? QLatin1Char(kAlphabet[(b1 % 16) * 4 + b2 / 64]) : QLatin1Char('=');
    out[3] = count > 2 ? QLatin1Char(kAlphabet[b2 % 64]) : QLatin1Char('=');
}

// Four characters to three bytes.
void DecodeGroup(const unsigned char* in, unsigned char* out) {
    const unsigned s0 = kValues[in[0]];
    const unsigned s1 = kValues[in[1]];
    const unsigned s2 = kValues[in[2]];
    const unsigned s3 = kValues[in[3]];
    out[0] = static_cast<unsigned char>(s0 * 4 + s1 / 16);
    out[1] = static_cast<unsigned char>((s1 % 16) * 16 + s2 / 4);
    out[2] = static_cast<unsigned char>((s2 % 4) * 64 + s3);
}

// All bytes become text, NULs included: a byte below 128 is its own character, a byte of 128 or
// more takes the next byte with it as one GBK code. A pair GBK does not map, and a lead byte
// with nothing after it, become U+FFFD.
QString BytesToText(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    QString text;
    text.reserve(n);
    qsizetype i = 0;
    while (i < n) {
        if (data[i] < 0x80) {
            text += QChar(char16_t{data[i]});
            i += 1;
        } else if (i + 1 < n) {
            text += QChar(ansiPairToChar(data[i], data[i + 1]));
            i += 2;
        } else {
            text += QChar(QChar::ReplacementCharacter);
            i += 1;
        }
    }
    return text;
}

// 3L/4 to the nearest integer, an exact half to the even neighbour.
qsizetype threeQuartersRounded(qsizetype length) {
    const qsizetype quotient = length * 3 / 4;
    const qsizetype remainder = length * 3 % 4;
    return remainder > 2 || (remainder == 2 && quotient % 2 == 1) ? quotient + 1 : quotient;
}

} // namespace

std::optional<QString> Base64Encode(const QString& text) {
    const QByteArray bytes = toAnsiBytes(text);
    const qsizetype n = bytes.size();
    if (n > kMaxEncodeBytes)
        return std::nullopt;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    QString out((n + 2) / 3 * 4, Qt::Uninitialized);
    QChar* dst = out.data();
    for (qsizetype i = 0; i < n; i += 3, dst += 4)
        EncodeGroup(data + i, static_cast<int>(std::min<qsizetype>(3, n - i)), dst);
    return out;
}

std::optional<QString> Base64Decode(const QString& text) {
    const QByteArray bytes = toAnsiBytes(text);
    const qsizetype length = bytes.size();
    if (length > kMaxDecodeBytes)
        return std::nullopt;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    QByteArray buffer(threeQuartersRounded(length) + 1, '\0');
    auto* out = reinterpret_cast<unsigned char*>(buffer.data());
    // A group starts while at least two characters remain; one left over is ignored.
    for (qsizetype start = 0; start < length - 1; start += 4, out += 3) {
        if (length - start < 4)
            return std::nullopt;
        DecodeGroup(data + start, out);
    }
    return BytesToText(buffer);
}
