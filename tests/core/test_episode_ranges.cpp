// --episodes as the user writes it: single numbers, ranges open at either end, overlaps merged
// into list order, and ranges that are wrong or reach past the end refused with a reason.
#include <gtest/gtest.h>

#include "core/episode_ranges.h"
#include "support/qt_printers.h"

namespace {
using namespace Qt::Literals::StringLiterals;

TEST(EpisodeRanges, PicksEachEpisodeOnceInListOrder) {
    struct Case {
        QString text;
        int count;
        QList<int> picked; // 0-based
    };
    const Case cases[] = {
        {u"1-3,7,10-"_s, 12, {0, 1, 2, 6, 9, 10, 11}},
        {u"10-"_s, 10, {9}},
        {u"-3"_s, 5, {0, 1, 2}},
        {u"2-4,3-6, 5"_s, 8, {1, 2, 3, 4, 5}},
        {u"7,1,3-4,1-2"_s, 7, {0, 1, 2, 3, 6}},
        {u"1-"_s, 3, {0, 1, 2}},
        {u" 2 "_s, 3, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto ranges = EpisodeRanges::parse(c.text);
        ASSERT_TRUE(std::holds_alternative<EpisodeRanges>(ranges));
        const auto picked = std::get<EpisodeRanges>(ranges).select(c.count);
        ASSERT_TRUE(std::holds_alternative<QList<int>>(picked))
            << std::get<QString>(picked).toStdString();
        EXPECT_EQ(std::get<QList<int>>(picked), c.picked);
    }
    EXPECT_EQ(std::get<QList<int>>(EpisodeRanges().select(3)), (QList<int>{0, 1, 2}));
}

TEST(EpisodeRanges, WrongTextIsRefusedNamingThePart) {
    const std::pair<QString, QString> cases[] = {
        {u""_s, u"no episodes given"_s},          {u"0"_s, u"\"0\" is no episode number"_s},
        {u"a-3"_s, u"\"a-3\" is no range"_s},     {u"5-2"_s, u"\"5-2\" runs backwards"_s},
        {u"1,,2"_s, u"\"\" is no episode"_s},     {u"-"_s, u"\"-\" is no range"_s},
        {u"1-2-3"_s, u"\"1-2-3\" is no range"_s},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text.toStdString());
        const auto ranges = EpisodeRanges::parse(text);
        ASSERT_TRUE(std::holds_alternative<QString>(ranges));
        EXPECT_TRUE(std::get<QString>(ranges).contains(message))
            << std::get<QString>(ranges).toStdString();
    }
}

TEST(EpisodeRanges, ARangePastTheEndSaysHowManyThereAre) {
    for (const QString& text : {u"4"_s, u"4-"_s, u"2-9"_s, u"1,5-"_s}) {
        SCOPED_TRACE(text.toStdString());
        const auto picked = std::get<EpisodeRanges>(EpisodeRanges::parse(text)).select(3);
        ASSERT_TRUE(std::holds_alternative<QString>(picked));
        EXPECT_TRUE(std::get<QString>(picked).contains(u"reaches past the end: the series has 3 "
                                                       "episodes"_s))
            << std::get<QString>(picked).toStdString();
    }
}

} // namespace
