#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include "codec/ansi.h"
#include "support/qt_printers.h"

using namespace Qt::StringLiterals;

TEST(Ansi, ToAnsiBytes) {
    const struct {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {u""_s, ""_ba},
        {u"abc ?=%"_s, "abc ?=%"_ba},
        {QString(QChar(0)) + u"a"_s, QByteArray("\0a", 2)},
        {u"中"_s, "\xD6\xD0"_ba},
        {u"中a文"_s, "\xD6\xD0\x61\xCE\xC4"_ba},
        // Thai and Hangul have no GBK form.
        {u"ก"_s, "?"_ba},
        {u"x한y"_s, "x?y"_ba},
        {u"ก中"_s, "?\xD6\xD0"_ba},
        // A pair is one character, a lone half of a pair one too.
        {u"\U0001F600"_s, "?"_ba},
        {u"a\U0001F600b"_s, "a?b"_ba},
        {QString(QChar(0xD83D)) + u"a"_s, "?a"_ba},
        {u"a"_s + QChar(0xDE00) + u"中"_s, "a?\xD6\xD0"_ba},
        {u"a"_s + QChar(0xD83D), "a?"_ba},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toAnsiBytes(c.text), c.bytes) << ::testing::PrintToString(c.text);
}

TEST(Ansi, PairToChar) {
    EXPECT_EQ(ansiPairToChar(0xD6, 0xD0), u'中');
    EXPECT_EQ(ansiPairToChar(0xCE, 0xC4), u'文');
    // Not a GBK lead byte; not a GBK trail byte.
    EXPECT_EQ(ansiPairToChar(0xFF, 0xA1), u'\uFFFD');
    EXPECT_EQ(ansiPairToChar(0xD6, 0x00), u'\uFFFD');
}
