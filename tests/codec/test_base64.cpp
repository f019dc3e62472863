/*
 * Tests for Base64Encode and Base64Decode, which work on the GBK bytes of a QString rather than
 * its UTF-16 units. Encoding turns characters without a GBK form into "?" and refuses text of more
 * than 32766 bytes. Decoding turns the bytes back into text through GBK: each "=" becomes a NUL, a
 * single leftover character becomes a NUL, and one closing NUL is always added. Two or three
 * leftover characters make decoding fail.
 */
#include <optional>

#include <QString>

#include <gtest/gtest.h>

#include "codec/base64.h"
#include "support/qt_printers.h"

using namespace Qt::StringLiterals;

namespace {

// Expected decode results end in runs of NULs; this builds one of a given length.
QString nuls(qsizetype n) {
    return QString(n, QChar(0));
}

} // namespace

TEST(Base64, Encode) {
    const struct {
        QString text;
        QString encoded;
    } cases[] = {
        {u""_s, u""_s},
        {u"f"_s, u"Zg=="_s},
        {u"fo"_s, u"Zm8="_s},
        {u"foo"_s, u"Zm9v"_s},
        {u"foobar"_s, u"Zm9vYmFy"_s},
        {u"中"_s, u"1tA="_s},
        {u"中文"_s, u"1tDOxA=="_s},
        // No GBK form: encoded as "?".
        {u"ก"_s, u"Pw=="_s},
        {u"\U0001F600"_s, u"Pw=="_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Base64Encode(c.text), c.encoded) << ::testing::PrintToString(c.text);
}

TEST(Base64, Decode) {
    const struct {
        QString encoded;
        // nullopt marks input that must fail to decode.
        std::optional<QString> text;
    } cases[] = {
        {u"Zm9v"_s, u"foo"_s + nuls(1)},
        {u"Zm8="_s, u"fo"_s + nuls(2)},
        {u"Zg=="_s, u"f"_s + nuls(3)},
        {u""_s, nuls(1)},
        {u"Z"_s, nuls(2)},
        {u"Zm9vY"_s, u"foo"_s + nuls(2)},
        {u"1tA="_s, u"中"_s + nuls(2)},
        {u"1tDOxA=="_s, u"中文"_s + nuls(3)},
        // A line break counts as 0 and shifts what follows; the "v" left over is ignored.
        {u"Zm\n9v"_s, u"f`="_s + nuls(2)},
        // A lead byte takes the NUL after it along: no GBK code, one U+FFFD.
        {u"QUHW"_s, u"AA\uFFFD"_s},
        {u"//9B"_s, u"\uFFFDA"_s + nuls(1)},
        // The argument's own byte text is decoded: 中 is two bytes, outside the alphabet.
        {u"中Zm"_s, nuls(1) + QChar(6) + u"f"_s + nuls(1)},
        {u"Zm"_s, std::nullopt},
        {u"Zm9"_s, std::nullopt},
        {u"Zm9vYm"_s, std::nullopt},
        {u"Zm9vYmF"_s, std::nullopt},
        {u"中"_s, std::nullopt},
    };
    // For example, "Zg==" gives f, two NULs from the padding and the closing NUL, four characters
    // in all.
    for (const auto& c : cases)
        EXPECT_EQ(Base64Decode(c.encoded), c.text) << ::testing::PrintToString(c.encoded);
}

TEST(Base64, SizeLimitsCountAnsiBytes) {
    // The limit counts GBK bytes: 16383 copies of 中 are 32766 bytes and pass, while one more makes
    // 32768 bytes and fails.
    EXPECT_TRUE(Base64Encode(QString(32766, u'a')).has_value());
    EXPECT_FALSE(Base64Encode(QString(32767, u'a')).has_value());
    EXPECT_TRUE(Base64Encode(QString(16383, u'中')).has_value());
    EXPECT_FALSE(Base64Encode(QString(16384, u'中')).has_value());

    // 32767 characters always leave three over, so 32765 is the longest text that decodes.
    EXPECT_EQ(Base64Decode(QString(32765, u'A')), nuls(24575));
    EXPECT_FALSE(Base64Decode(QString(32768, u'A')).has_value());
    EXPECT_FALSE(Base64Decode(QString(32769, u'A')).has_value());
    EXPECT_FALSE(Base64Decode(QString(16384, u'中')).has_value());
}

// Decoding gives the query plus two NULs, one for the single "=" and the closing one; encoding the
// query gives the stored text back.
TEST(Base64, StoredAddressTail) {
    const QString stored =
        u"JTI2dGVybWlkJTNEMSUyNmZvcm1hdCUzRDAlMjZod3R5cGUlM0R1biUyNm9zdHlwZSUzRFdpbmRvd3M3JTI2dGFn"
        u"JTNEbGV0diUyNnNpZ24lM0RsZXR2JTI2ZXhwZWN0JTNEMSUyNnBheSUzRDAlMjZyYXRlaWQlM0Q="_s;
    const QString query = u"%26termid%3D1%26format%3D0%26hwtype%3Dun%26ostype%3DWindows7%26tag%3D"
                          u"letv%26sign%3Dletv%26expect%3D1%26pay%3D0%26rateid%3D"_s;
    EXPECT_EQ(Base64Decode(stored), query + nuls(2));
    EXPECT_EQ(Base64Encode(query), stored);
}

TEST(Base64, RoundTripAddsNuls) {
    for (const QString& text :
         {u"中文视频地址"_s, u"http://h/p?a=1&b=2"_s, u"AAhttp://x/中.flvZZ"_s}) {
        const std::optional<QString> encoded = Base64Encode(text);
        ASSERT_TRUE(encoded.has_value());
        // Decoding adds one NUL for each "=" in the encoding, plus the closing one.
        EXPECT_EQ(Base64Decode(*encoded), text + nuls(encoded->count(u'=') + 1))
            << ::testing::PrintToString(text);
    }
}
