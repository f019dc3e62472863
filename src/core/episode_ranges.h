#pragma once
// Which episodes of a series the user asked for, as "1-3,7,10-": 1-based numbers in the order
// of the series' list, a range open at either end ("10-", "-3"), overlapping ranges merged.
// The command line's --episodes; the export dialog takes the same text.
//
//   const auto ranges = EpisodeRanges::parse(u"1-3,7,10-"_s);        // or why not
//   const auto picked = std::get<EpisodeRanges>(ranges).select(12);  // {0,1,2,6,9,10,11}
#include <variant>

#include <QList>
#include <QString>

class EpisodeRanges final {
public:
    // Every episode.
    EpisodeRanges() = default;
    // The ranges, or why not, naming the part that is wrong.
    static std::variant<EpisodeRanges, QString> parse(const QString& text);

    bool all() const { return mRanges.isEmpty(); }
    // The 0-based indexes into a list of count episodes, ascending, each once; or why not: a
    // range that reaches past the end, with how many episodes there are.
    std::variant<QList<int>, QString> select(int count) const;

private:
    struct Range {
        int first = 1;
        int last = 0; // 0: to the end
        QString text; // as given, for a message
    };
    QList<Range> mRanges;
};
