// DecodeUtf8 on any bytes: an error exactly for the empty array, and valid UTF-8 decoded as is;
// the same bytes fed piece by piece decode to the same text.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include <QStringDecoder>

#include "codec/utf8.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<QString> text = DecodeUtf8(bytes);
    FUZZ_CHECK(text.has_value() == !bytes.isEmpty());
    // Pieces cut where the first byte says, as a body arrives in reads of any size.
    Utf8Decoding pieces;
    const qsizetype step = bytes.isEmpty() ? 1 : 1 + static_cast<uchar>(bytes[0]) % 7;
    for (qsizetype at = 0; at < bytes.size(); at += step)
        pieces.feed(QByteArrayView(bytes).sliced(at, std::min(step, bytes.size() - at)));
    FUZZ_CHECK(pieces.finish() == text);
    if (!text)
        return 0;
    FUZZ_CHECK(text->size() <= bytes.size());
    // Valid input comes back byte for byte, a byte-order mark included.
    QStringDecoder strict(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom |
                                                    QStringDecoder::Flag::Stateless);
    const QString expected = strict.decode(bytes);
    if (!strict.hasError())
        FUZZ_CHECK(*text == expected);
    return 0;
}
