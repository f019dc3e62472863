/*
 * Makes text a page wrote safe to print, in three forms, all judged character by character through
 * isControlOrBidi: escapedForTerminal replaces each such character with a visible backslash
 * escape, addressLine percent-encodes it, and jsonLine escapes it after the object is serialised.
 * The test works on UTF-16 units, so a character outside the BMP passes through as two surrogate
 * units.
 */
#include "core/terminal_text.h"

#include <QJsonDocument>

bool isControlOrBidi(char16_t c) {
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x061c || c == 0x200e || c == 0x200f ||
           (c >= 0x2028 && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

QString escapedForTerminal(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c <= 0xff && isControlOrBidi(c))
            out += QStringLiteral("\\x%1").arg(static_cast<int>(c), 2, 16, QLatin1Char('0'));
        else if (isControlOrBidi(c))
            out += QStringLiteral("\\u%1").arg(static_cast<int>(c), 4, 16, QLatin1Char('0'));
        else
            out += ch;
    }
    return out;
}

QString addressLine(QStringView address) {
    QString line;
    line.reserve(address.size());
    for (qsizetype i = 0; i < address.size(); ++i) {
        const char16_t c = address[i].unicode();
        // A space, a control, a bidi character, or a "#" only in first place, becomes its UTF-8
        // bytes in upper-case hex: " " gives "%20", a leading "#" gives "%23", U+2028 gives
        // "%E2%80%A8".
        if (c <= 0x20 || isControlOrBidi(c) || (i == 0 && c == u'#')) {
            for (const char byte : QString(address[i]).toUtf8())
                line += QStringLiteral("%%1")
                            .arg(static_cast<uchar>(byte), 2, 16, QLatin1Char('0'))
                            .toUpper();
        } else {
            line += address[i];
        }
    }
    return line;
}

QString jsonLine(const QJsonObject& object) {
    const QString json = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    QString out;
    out.reserve(json.size());
    for (const QChar c : json)
        out += isControlOrBidi(c.unicode())
                   ? QStringLiteral("\\u%1").arg(static_cast<int>(c.unicode()), 4, 16,
                                                 QLatin1Char('0'))
                   : QString(c);
    return out;
}
