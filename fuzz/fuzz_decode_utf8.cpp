// DecodeUtf8 on any bytes: an error exactly for the empty array, else exactly Qt's own decoding;
// the same bytes fed in pieces (their sizes taken from the bytes) decode to the same text.
#include <cstddef>
#include <cstdint>
#include <algorithm>

#include <QStringDecoder>

#include "codec/utf8.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<QString> text = DecodeUtf8(bytes);
    FUZZ_CHECK(text.has_value() == !bytes.isEmpty());
    if (!text)
        return 0;
    FUZZ_CHECK(text->size() <= bytes.size());
    QStringDecoder general(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom |
                                                     QStringDecoder::Flag::Stateless);
    const QString expected = general.decode(bytes);
    // Whatever the bytes, the text is the general decoder's, a byte-order mark kept.
    FUZZ_CHECK(*text == expected);

    Utf8Decoder decoder;
    for (qsizetype end = 0, i = 0; end < bytes.size(); ++i) {
        end = std::min(bytes.size(), end + 1 + static_cast<uchar>(bytes[i % bytes.size()]) % 24);
        decoder.feed(bytes.first(end));
        FUZZ_CHECK(expected.startsWith(decoder.text()));
    }
    FUZZ_CHECK(decoder.finish(bytes) == expected);
    return 0;
}
