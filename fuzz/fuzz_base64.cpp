// Base64Decode on any text; Base64Encode then Base64Decode gives the text back (up to its first
// NUL) whenever the code page can represent it.
#include <cstddef>
#include <cstdint>

#include "codec/ansi.h"
#include "codec/base64.h"
#include "fuzz_check.h"

namespace {
// The text GBK bytes stand for, read back pair by pair; nothing when a byte has no meaning.
std::optional<QString> fromAnsi(const QByteArray& bytes) {
    QString text;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            text += QChar(char16_t(b));
            continue;
        }
        if (i + 1 >= bytes.size())
            return std::nullopt;
        const char16_t c = ansiPairToChar(b, static_cast<unsigned char>(bytes[++i]));
        if (c == 0xFFFD)
            return std::nullopt;
        text += QChar(c);
    }
    return text;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), size);
    const std::optional<QString> decoded = Base64Decode(text);
    if (decoded) {
        const qsizetype bytes = toAnsiBytes(text).size();
        FUZZ_CHECK(decoded->size() <= (bytes * 3 + 3) / 4 + 1);
    }

    const QString prefix = text.left(text.indexOf(QChar(u'\0')));
    if (fromAnsi(toAnsiBytes(prefix)) != prefix)
        return 0; // the code page cannot carry this text
    if (const std::optional<QString> encoded = Base64Encode(prefix)) {
        const std::optional<QString> back = Base64Decode(*encoded);
        FUZZ_CHECK(back.has_value());
        FUZZ_CHECK(back->left(back->indexOf(QChar(u'\0'))) == prefix);
    }
    return 0;
}
