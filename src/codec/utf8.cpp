#include "codec/utf8.h"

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

} // namespace

std::optional<QString> DecodeUtf8(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return std::nullopt;
    // QString::fromUtf8 and a default decoder drop a leading byte-order mark; the page text keeps
    // it. Stateless: a sequence cut off at the end becomes U+FFFD.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom |
                                                       QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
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
