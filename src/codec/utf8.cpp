#include "codec/utf8.h"

#include <utility>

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

} // namespace

std::optional<QString> DecodeUtf8(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return std::nullopt;
    QStringDecoder decoder = pageDecoder();
    return decoder.decode(bytes); // one pass, one allocation
}

void Utf8Decoding::feed(QByteArrayView bytes) {
    if (bytes.isEmpty())
        return;
    mFed = true;
    qsizetype lastAscii = bytes.size() - 1;
    while (lastAscii >= 0 && static_cast<uchar>(bytes[lastAscii]) >= 0x80)
        --lastAscii;
    if (lastAscii < 0) {
        mHeld += bytes;
        return;
    }
    const QByteArrayView upTo = bytes.first(lastAscii + 1);
    if (mHeld.isEmpty()) {
        decode(upTo);
    } else {
        mHeld += upTo;
        decode(mHeld);
    }
    mHeld = bytes.sliced(lastAscii + 1).toByteArray();
}

std::optional<QString> Utf8Decoding::finish() {
    if (!mFed)
        return std::nullopt;
    decode(mHeld);
    mHeld.clear();
    mFed = false;
    return std::exchange(mText, QString());
}

void Utf8Decoding::decode(QByteArrayView bytes) {
    if (bytes.isEmpty())
        return;
    // Straight into the text: a byte never makes more than one UTF-16 unit.
    const qsizetype before = mText.size();
    mText.resize(before + bytes.size());
    QStringDecoder decoder = pageDecoder();
    QChar* const end = decoder.appendToBuffer(mText.data() + before, bytes);
    mText.truncate(end - mText.constData());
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
