#pragma once
// Readable GoogleTest output for Qt text: every code unit outside printable ASCII shows as \uXXXX
// (NULs and U+FFFD matter in these tests), every byte outside it as \xXX.
#include <ostream>

#include <QByteArray>
#include <QString>

inline void PrintTo(const QString& text, std::ostream* os) {
    constexpr char hex[] = "0123456789ABCDEF";
    *os << 'u' << '"';
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7F && u != u'\\')
            *os << static_cast<char>(u);
        else
            *os << "\\u" << hex[u >> 12] << hex[u >> 8 & 15] << hex[u >> 4 & 15] << hex[u & 15];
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
