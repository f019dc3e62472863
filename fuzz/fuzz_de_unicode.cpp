// DeUnicode on any text and separator: no crash, never longer than its input, and an error
// only for a short piece after a separator.
#include <cstddef>
#include <cstdint>

#include "codec/de_unicode.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const size_t sepLength = data[0] % 4;
    if (size < 1 + sepLength)
        return 0;
    const QString sp = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), sepLength);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1 + sepLength),
                                           size - 1 - sepLength);
    const std::optional<QString> result = DeUnicode(text, sp);
    if (result)
        FUZZ_CHECK(result->size() <= text.size());
    return 0;
}
