#include <optional>

#include <QString>

#include <gtest/gtest.h>

#include "codec/de_unicode.h"
#include "support/qt_printers.h"

using namespace Qt::StringLiterals;

TEST(DeUnicode, Table) {
    const struct {
        QString strUnicode;
        QString sp;
        std::optional<QString> text;
    } cases[] = {
        {u"\\u4e2d\\u6587"_s, u"\\u"_s, u"中文"_s},
        {u"\\u4E2D"_s, u"\\u"_s, u"中"_s},
        {u"x\\u0041bc"_s, u"\\u"_s, u"Abc"_s},
        {u"%u4e2d!"_s, u"%u"_s, u"中!"_s},
        // Hex reading stops at the first non-digit; no digit at all is 0.
        {u"\\u12zzA"_s, u"\\u"_s, QString(QChar(0x12)) + u"A"_s},
        {u"\\uzzzzA"_s, u"\\u"_s, QString(QChar(0)) + u"A"_s},
        // No separator in the text, or none to split at: the empty text.
        {u"abc"_s, u"\\u"_s, u""_s},
        {u""_s, u"\\u"_s, u""_s},
        {u"\\u4e2d"_s, u""_s, u""_s},
        {u"\\u4e2d"_s, u"\\U"_s, u""_s},
        {u"\\u12"_s, u"\\u"_s, std::nullopt},
        {u"\\u4e2d\\u"_s, u"\\u"_s, std::nullopt},
        {u"\\u\\u4e2d"_s, u"\\u"_s, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeUnicode(c.strUnicode, c.sp), c.text)
            << ::testing::PrintToString(c.strUnicode) << " " << ::testing::PrintToString(c.sp);
}
