// The five slots cut from any play-API answer, as the run fills them: a slot never holds a
// backslash or a NUL, and a completed address never keeps "tss=ios".
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "resolve/extraction.h"
#include "resolve/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString answer = upToNul(
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    static const QString tail = upToNul(*addressTail());
    for (int slot = 0; slot < 5; ++slot) {
        const QString box = fillSlot(answer, slot, tail, QString());
        FUZZ_CHECK(!box.contains(QLatin1Char('\\')));
        FUZZ_CHECK(!box.contains(QChar(u'\0')));
        if (box.endsWith(tail) && box.startsWith(QStringLiteral("http")))
            FUZZ_CHECK(!box.contains(QStringLiteral("tss=ios")));
        FUZZ_CHECK(box.size() <= answer.size() + tail.size());
    }
    return 0;
}
