#include <numeric>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include "codec/utf8.h"
#include "support/qt_printers.h"

using namespace Qt::StringLiterals;

TEST(DecodeUtf8, Table) {
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"abc"_ba, u"abc"_s},
        {"\xE4\xB8\xAD"_ba, u"中"_s},
        {"\xF0\x9F\x98\x80"_ba, u"\U0001F600"_s},
        // The byte-order mark stays.
        {"\xEF\xBB\xBF<html>"_ba, u"\uFEFF<html>"_s},
        {"\xEF\xBB\xBF\xEF\xBB\xBF"_ba, u"\uFEFF\uFEFF"_s},
        // NULs are converted like any other character.
        {QByteArray("a\0b", 3), u"a"_s + QChar(0) + u"b"_s},
        {"\xFF"_ba, u"\uFFFD"_s},
        {"\xC3(x"_ba, u"\uFFFD(x"_s},
        {"a\xE4"_ba, u"a\uFFFD"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeUtf8(c.bytes), c.text) << ::testing::PrintToString(c.bytes);
}

TEST(DecodeUtf8, TheQuickPathDecodesAsQtDoes) {
    // Sequences at the edges of what the quick path takes (overlong, surrogate, noncharacter,
    // cut off, four bytes), each between plain and Chinese text at every offset from a
    // sixteen-byte step and at every place among five Chinese characters (the step that takes
    // them at once): the text must be exactly Qt's.
    const QByteArray edges[] = {
        "\xC2\x80"_ba,         "\xDF\xBF"_ba,     "\xC1\xBF"_ba,     "\xE0\x9F\xBF"_ba,
        "\xE0\xA0\x80"_ba,     "\xED\x9F\xBF"_ba, "\xED\xA0\x80"_ba, "\xEF\xB7\x8F"_ba,
        "\xEF\xB7\x90"_ba,     "\xEF\xB7\xAF"_ba, "\xEF\xB7\xB0"_ba, "\xEF\xBF\xBD"_ba,
        "\xEF\xBF\xBE"_ba,     "\xEF\xBF\xBF"_ba, "\xE4\xB8"_ba,     "\xF0\x9F\x98\x80"_ba,
        "\xF4\x90\x80\x80"_ba, "\x80"_ba,         "\xFF"_ba};
    QStringDecoder qt(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom |
                                                  QStringConverter::Flag::Stateless);
    for (const QByteArray& edge : edges) {
        for (int offset = 0; offset < 17; ++offset) {
            for (int before = 0; before < 6; ++before) {
                const QByteArray bytes = QByteArray(offset, 'a') +
                                         "\xE4\xB8\xAD"_ba.repeated(before) + edge +
                                         "\xE4\xB8\xAD"_ba.repeated(6) + " plain text"_ba + edge;
                EXPECT_EQ(DecodeUtf8(bytes), QString(qt.decode(bytes)))
                    << ::testing::PrintToString(bytes);
            }
        }
    }
}

TEST(DecodeUtf8, EmptyArrayIsAnError) {
    EXPECT_EQ(DecodeUtf8(QByteArray()), std::nullopt);
    EXPECT_EQ(DecodeUtf8(""_ba), std::nullopt);
}

TEST(DecodeUtf8, LargePage) {
    const QByteArray line = "<li><a href=\"/ptv/vplay/1.html\">第一集</a></li>\n"_ba;
    const std::optional<QString> text = DecodeUtf8(line.repeated(100000));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, QString::fromUtf8(line).repeated(100000));
}

TEST(UrlEncode, Table) {
    const struct {
        QString text;
        QString encoded;
    } cases[] = {
        {u""_s, u""_s},
        {u"abc"_s, u"abc"_s},
        {u"a b&c=d"_s, u"a%20b%26c%3Dd"_s},
        {u"50%"_s, u"50%25"_s},
        {u"+/?#"_s, u"%2B%2F%3F%23"_s},
        {u"-_.!*'()"_s, u"-_.!*'()"_s},
        {u"\t<>\"~"_s, u"\t<>\"~"_s},
        {u"中"_s, u"%E4%B8%AD"_s},
        {u"é"_s, u"%C3%A9"_s},
        {u"\u007F\u0080"_s, u"\u007F%C2%80"_s},
        {u"\u07FF"_s, u"%DF%BF"_s},
        {u"\u0800"_s, u"%E0%A0%80"_s},
        {u"\uFFFF"_s, u"%EF%BF%BF"_s},
        // A pair is one four-byte UTF-8 character; a lone half keeps the three-byte form.
        {u"\U0001F600"_s, u"%F0%9F%98%80"_s},
        {u"\U0010FFFF"_s, u"%F4%8F%BF%BF"_s},
        {QString(QChar(0xD83D)), u"%ED%A0%BD"_s},
        {QString(QChar(0xD83D)) + u"a"_s, u"%ED%A0%BDa"_s},
        {QString(QChar(0xDE00)) + QChar(0xD83D), u"%ED%B8%80%ED%A0%BD"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UrlEncode(c.text), c.encoded) << ::testing::PrintToString(c.text);
}
