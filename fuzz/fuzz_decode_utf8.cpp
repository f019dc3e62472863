// The page's decode path on any bytes: DecodeUtf8, then the text up to its first NUL, as a run
// keeps it. An error exactly for the empty array; a byte-order mark kept; valid UTF-8 comes back
// as the same bytes; the kept text holds no NUL and begins the whole text.
#include <cstddef>
#include <cstdint>

#include "codec/utf8.h"
#include "fuzz_check.h"
#include "resolve/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<QString> text = DecodeUtf8(bytes);
    FUZZ_CHECK(text.has_value() == !bytes.isEmpty());
    if (!text)
        return 0;
    FUZZ_CHECK(text->size() <= bytes.size());
    if (bytes.startsWith("\xEF\xBB\xBF"))
        FUZZ_CHECK(text->startsWith(QChar(0xFEFF)));
    if (QString::fromUtf8(bytes).toUtf8() == bytes && !bytes.startsWith("\xEF\xBB\xBF"))
        FUZZ_CHECK(text->toUtf8() == bytes);
    const QString kept = upToNul(*text);
    FUZZ_CHECK(!kept.contains(QChar(0)) && text->startsWith(kept));
    return 0;
}
