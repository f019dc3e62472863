#pragma once
// The system's ANSI code page, code page 936 (GBK): the byte text Base64 is defined on.
// Conversion goes through iconv, one descriptor per direction and thread.
#include <QByteArray>
#include <QString>

// UTF-16 to GBK bytes. A character GBK cannot represent (a valid surrogate pair counts as one
// character, a lone surrogate half as one) becomes one "?".
QByteArray toAnsiBytes(const QString& text);

// The character of one double-byte GBK code; U+FFFD when GBK maps the pair to nothing.
char16_t ansiPairToChar(unsigned char lead, unsigned char trail);
