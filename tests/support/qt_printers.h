#pragma once
// Readable failure messages for Qt values in GoogleTest assertions. Text shows as UTF-8, except
// what cannot be told apart on a terminal: control characters (NUL above all), U+FFFD, format
// characters such as U+FEFF and lone surrogates show as \uXXXX, so a decoding fault is visible.
#include <ostream>

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>

namespace QtPrinters {

inline void hex4(char32_t u, std::ostream* os) {
    constexpr char hex[] = "0123456789ABCDEF";
    *os << "\\u" << hex[u >> 12 & 15] << hex[u >> 8 & 15] << hex[u >> 4 & 15] << hex[u & 15];
}

} // namespace QtPrinters

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"';
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        char32_t u = c.unicode();
        qsizetype units = 1;
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            u = QChar::surrogateToUcs4(c, text.at(i + 1));
            units = 2;
        }
        if (u == u'\\' || u == u'"') {
            *os << '\\' << static_cast<char>(u);
        } else if (u >= 0x20 && u < 0x7F) {
            *os << static_cast<char>(u);
        } else if (u >= 0xA0 && u != 0xFFFD && QChar::isPrint(u)) {
            *os << text.mid(i, units).toStdString();
        } else {
            for (qsizetype k = 0; k < units; ++k)
                QtPrinters::hex4(text.at(i + k).unicode(), os);
        }
        i += units - 1;
    }
    *os << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* os) {
    constexpr char hex[] = "0123456789ABCDEF";
    *os << '"';
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        if (u >= 0x20 && u < 0x7F && u != '\\')
            *os << b;
        else
            *os << "\\x" << hex[u >> 4] << hex[u & 15];
    }
    *os << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '[';
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0)
            *os << ", ";
        PrintTo(list.at(i), os);
    }
    *os << ']';
}

inline void PrintTo(const QRect& r, std::ostream* os) {
    *os << '(' << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ')';
}
