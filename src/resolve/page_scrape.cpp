/*
 * Pulls fields out of the input and page text by fixed markers and offsets from them. Each step
 * returns the optional from cut or cutView, so a failed cut gives nothing, and titles pass through
 * titleCut so none exceeds kMaxTitleLength.
 */
#include "page_scrape.h"

#include <algorithm>

#include "resolve/text.h"

namespace {

// A title's cut, bounded where it is taken and never ending inside a character.
std::optional<QString> titleCut(QStringView t, qsizetype s, qsizetype n) {
    std::optional<QStringView> title = cutView(t, s, std::min(n, kMaxTitleLength));
    if (!title)
        return std::nullopt;
    // Only a cut stopped by the limit is checked: for n of 5000 it keeps 1024 units, or 1023 when
    // the last unit opens a surrogate pair.
    if (title->size() == kMaxTitleLength && title->back().isHighSurrogate())
        title->chop(1);
    return title->toString();
}

} // namespace

std::optional<QString> normaliseAddress(const QString& input) {
    const qsizetype a = pos(input, QStringLiteral("http"));
    // Adding 4 moves the end past "html", so the cut from a runs through it.
    const qsizetype b = pos(input, QStringLiteral("html")) + 4;
    return cut(input, a, b - a);
}

EpisodeLists scrapeEpisodes(const QString& page, const QString& address) {
    EpisodeLists lists;
    const qsizetype s = pos(page, QStringLiteral("<!-- 剧集列表 start -->"));
    const qsizetype e = pos(page, QStringLiteral("<!-- 剧集列表 end -->"));
    const std::optional<QStringView> section = cutView(page, s, e - s);
    if (!section)
        return lists;

    static const QString kUrl = QStringLiteral("url");
    static const QString kVid = QStringLiteral("vid");
    static const QString kTitle = QStringLiteral("title");
    // Pieces are views into the page: a 20,000-episode page is split without copies.
    static const QString kSeparator = QStringLiteral("duration");
    // The final piece, after the last "duration" or the whole section if there is none, sets from
    // to -1 and ends the loop.
    for (qsizetype from = 0; from >= 0;) {
        const qsizetype next = indexFrom(*section, kSeparator, from);
        const QStringView p = next < 0 ? section->sliced(from) : section->sliced(from, next - from);
        from = next < 0 ? -1 : next + kSeparator.size();
        const qsizetype u = pos(p, kUrl);
        const qsizetype v = pos(p, kVid);
        // With url at 10 and vid at 40, the address is the 21 units from 16, ending three before
        // vid; titles end three before url in the same way. The two lists fill independently, so a
        // piece missing one still adds the other.
        if (auto url = cut(p, u + 6, v - u - 9)) {
            // Selecting the first entry equal to the address is all the per-entry scan achieves.
            if (lists.selected < 0 && *url == address)
                lists.selected = lists.urls.size();
            lists.urls << std::move(*url);
        }
        const qsizetype t = pos(p, kTitle);
        if (auto title = titleCut(p, t + 8, u - t - 11))
            lists.titles << std::move(*title);
    }
    return lists;
}

std::optional<QString> scrapeTitle(const QString& page) {
    const qsizetype t1 = pos(page, QStringLiteral("<title>"));
    const qsizetype t2 = pos(page, QStringLiteral("</title>"));
    return titleCut(page, t1 + 7, t2 - t1 - 13);
}

std::optional<QString> videoId(const QString& address) {
    const qsizetype v = pos(address, QStringLiteral("vplay"));
    const qsizetype h = pos(address, QStringLiteral("html"));
    // For "vplay/123.html" the id starts six past vplay and ends one before html, giving "123".
    return cut(address, v + 6, h - v - 7);
}
