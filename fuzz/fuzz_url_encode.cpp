// UrlEncode on any text: only the allowed characters come out, escapes are well formed, and
// decoding the escapes gives the text's UTF-8 back.
#include <cstddef>
#include <cstdint>

#include "codec/utf8.h"
#include "fuzz_check.h"

namespace {
bool isUpperHex(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Two bytes a code unit, so lone surrogate halves are reached too.
    QString text;
    for (size_t i = 0; i + 1 < size; i += 2)
        text += QChar(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    const QString out = UrlEncode(text);
    QByteArray bytes;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        FUZZ_CHECK(c.unicode() < 128);
        FUZZ_CHECK(!QStringView(u" +/?#&=").contains(c));
        if (c == u'%') {
            FUZZ_CHECK(i + 2 < out.size() && isUpperHex(out[i + 1]) && isUpperHex(out[i + 2]));
            bytes += static_cast<char>(out.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            bytes += static_cast<char>(c.unicode());
        }
    }
    // Without lone halves the escapes are exactly the text's UTF-8.
    bool lone = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            lone = true;
    }
    if (!lone)
        FUZZ_CHECK(bytes == text.toUtf8());
    return 0;
}
