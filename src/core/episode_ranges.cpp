/*
 * Parses comma-separated episode text into 1-based ranges, then maps those ranges onto a series of
 * known length as sorted, de-duplicated 0-based indexes. parse checks only the syntax and the
 * order within each range. select checks the ranges against the episode count, so one parsed value
 * serves series of any length.
 */
#include "core/episode_ranges.h"

#include <algorithm>
#include <numeric>
#include <optional>

namespace {
using namespace Qt::Literals::StringLiterals;

// A list longer than this is no series a page lists; the bound keeps the numbers in an int.
constexpr int kMaxNumber = 1'000'000;

// Zero, negatives, numbers past kMaxNumber and a leading "+" are refused; toInt alone would accept
// "+3".
std::optional<int> number(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < 1 || n > kMaxNumber || text.trimmed().startsWith(u'+'))
        return std::nullopt;
    return n;
}
} // namespace

std::variant<EpisodeRanges, QString> EpisodeRanges::parse(const QString& text) {
    EpisodeRanges ranges;
    const QString usage = u" (episode numbers from 1, as 1-3,7,10-)"_s;
    if (text.trimmed().isEmpty())
        return u"no episodes given"_s + usage;
    for (const QString& item : text.split(u',')) {
        const QString part = item.trimmed();
        Range r;
        r.text = part;
        // Only the first dash splits, so "3-5-7" leaves "5-7" as the end and fails as a number.
        const qsizetype dash = part.indexOf(u'-');
        if (dash < 0) {
            const std::optional<int> n = number(part);
            if (!n)
                return u"\"%1\" is no episode number"_s.arg(part) + usage;
            r.first = r.last = *n;
        } else {
            const QString from = part.left(dash);
            const QString to = part.mid(dash + 1);
            // An empty start means episode 1 and an empty end means 0, "to the end"; a lone "-" is
            // refused.
            const std::optional<int> first = from.trimmed().isEmpty() ? 1 : number(from);
            const std::optional<int> last = to.trimmed().isEmpty() ? 0 : number(to);
            if (!first || !last || (from.trimmed().isEmpty() && to.trimmed().isEmpty()))
                return u"\"%1\" is no range of episodes"_s.arg(part) + usage;
            // An open end (0) skips the backwards check.
            if (*last != 0 && *last < *first)
                return u"\"%1\" runs backwards"_s.arg(part) + usage;
            r.first = *first;
            r.last = *last;
        }
        ranges.mRanges.append(r);
    }
    return ranges;
}

std::variant<QList<int>, QString> EpisodeRanges::select(int count) const {
    if (mRanges.isEmpty()) {
        // With no ranges, every index from 0 to count-1 is returned; a count of 0 gives an empty
        // list.
        QList<int> every(count);
        std::iota(every.begin(), every.end(), 0);
        return every;
    }
    QList<std::pair<int, int>> spans; // 1-based, closed
    for (const Range& r : mRanges) {
        // For "10-" only the start is checked: it passes with 12 episodes and fails with 9.
        if (r.first > count || r.last > count)
            return u"\"%1\" reaches past the end: the series has %2 episode%3"_s.arg(r.text)
                .arg(count)
                .arg(count == 1 ? QString() : u"s"_s);
        spans.append({r.first, r.last == 0 ? count : r.last});
    }
    // Overlapping and touching ranges merge, so each episode comes once and in list order.
    std::sort(spans.begin(), spans.end());
    QList<int> picked;
    int next = 1; // the first number not yet picked
    for (const auto& [first, last] : std::as_const(spans)) {
        // next skips what earlier spans picked. With spans (1,3), (2,5) and (7,7) sorted, the
        // result is 1..3, then 4..5, then 7, giving indexes 0,1,2,3,4,6.
        for (int n = std::max(first, next); n <= last; ++n)
            picked.append(n - 1);
        next = std::max(next, last + 1);
    }
    return picked;
}
