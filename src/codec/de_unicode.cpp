/*
 * Splits the text at each separator and turns the first four characters after it into one UTF-16
 * unit, copying the rest of that piece unchanged; leadingHex reads those characters as hexadecimal
 * and stops at the first non-digit.
 */
#include "codec/de_unicode.h"

#include <QStringView>

namespace {

constexpr qsizetype kDigits = 4;

int hexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// The leading hexadecimal digits as a number; reading stops at the first non-digit, and no
// digit at all gives 0.
char16_t leadingHex(QStringView digits) {
    char16_t value = 0;
    for (const QChar c : digits) {
        const int digit = hexDigit(c.unicode());
        if (digit < 0)
            break;
        // Four digits fill a char16_t exactly, so the value cannot wrap.
        value = static_cast<char16_t>(value * 16 + digit);
    }
    return value;
}

} // namespace

std::optional<QString> DeUnicode(const QString& strUnicode, const QString& sp) {
    QString result;
    if (sp.isEmpty())
        return result;
    const QStringView text(strUnicode);
    qsizetype at = text.indexOf(sp);
    while (at >= 0) {
        const qsizetype start = at + sp.size();
        const qsizetype next = text.indexOf(sp, start);
        const QStringView piece = text.sliced(start, (next < 0 ? text.size() : next) - start);
        if (piece.size() < kDigits)
            return std::nullopt;
        result += QChar(leadingHex(piece.first(kDigits)));
        result += piece.sliced(kDigits);
        at = next;
    }
    return result;
}
