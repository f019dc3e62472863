#include "page_scrape.h"

#include <algorithm>

#include "resolve/text.h"

std::optional<QString> normaliseAddress(const QString& input) {
    const qsizetype a = pos(input, QStringLiteral("http"));
    const qsizetype b = pos(input, QStringLiteral("html")) + 4;
    return cut(input, a, b - a);
}

namespace {

const QString kStartMarker = QStringLiteral("<!-- 剧集列表 start -->");
const QString kEndMarker = QStringLiteral("<!-- 剧集列表 end -->");
const QString kSeparator = QStringLiteral("duration");

// The first m in t at or after *from; when there is none, *from moves to where the next search
// of a longer t has to begin.
qsizetype findFrom(QStringView t, const QString& m, qsizetype* from) {
    const qsizetype at = indexFrom(t, m, *from);
    if (at < 0)
        *from = std::max(*from, t.size() - m.size() + 1);
    return at;
}

// A title's cut, bounded where it is taken and never ending inside a character.
std::optional<QString> titleCut(QStringView t, qsizetype s, qsizetype n) {
    std::optional<QStringView> title = cutView(t, s, std::min(n, kMaxTitleLength));
    if (!title)
        return std::nullopt;
    if (title->size() == kMaxTitleLength && title->back().isHighSurrogate())
        title->chop(1);
    return title->toString();
}

// One record's url and title, cut out of it as views: a 20,000-episode page is split without
// copying anything but the entries themselves.
void addRecord(EpisodeLists& lists, QStringView p, const QString& address) {
    static const QString kUrl = QStringLiteral("url");
    static const QString kVid = QStringLiteral("vid");
    static const QString kTitle = QStringLiteral("title");
    const qsizetype u = pos(p, kUrl);
    const qsizetype v = pos(p, kVid);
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

} // namespace

EpisodeLists scrapeEpisodes(const QString& page, const QString& address) {
    return EpisodeScan(address).finish(page);
}

void EpisodeScan::feed(QStringView text) {
    if (mStart < 0)
        mStart = findFrom(text, kStartMarker, &mStartFrom);
    if (mEnd < 0)
        mEnd = findFrom(text, kEndMarker, &mEndFrom);
    // The section runs from the first start marker to the first end marker; an end marker
    // before the start leaves no section.
    if (mStart < 0 || (mEnd >= 0 && mEnd < mStart))
        return;
    if (mFrom < 0)
        mFrom = mSplitFrom = mStart;
    // A record is certain to be the section's once its separator ends where no end marker can
    // begin any more.
    takeRecords(text, mEnd >= 0 ? mEnd : mEndFrom);
}

void EpisodeScan::takeRecords(QStringView text, qsizetype limit) {
    const QStringView section = text.first(std::clamp(limit, qsizetype(0), text.size()));
    for (;;) {
        const qsizetype next = findFrom(section, kSeparator, &mSplitFrom);
        if (next < 0)
            return;
        addRecord(mLists, section.sliced(mFrom, next - mFrom), mAddress);
        mFrom = mSplitFrom = next + kSeparator.size();
    }
}

EpisodeLists EpisodeScan::finish(QStringView page) {
    feed(page);
    if (mStart < 0 || mEnd < mStart)
        return {};
    // Everything after the last separator is the last record.
    addRecord(mLists, page.sliced(mFrom, mEnd - mFrom), mAddress);
    return std::exchange(mLists, {});
}

std::optional<QString> scrapeTitle(const QString& page) {
    const qsizetype t1 = pos(page, QStringLiteral("<title>"));
    const qsizetype t2 = pos(page, QStringLiteral("</title>"));
    return titleCut(page, t1 + 7, t2 - t1 - 13);
}

std::optional<QString> videoId(const QString& address) {
    const qsizetype v = pos(address, QStringLiteral("vplay"));
    const qsizetype h = pos(address, QStringLiteral("html"));
    return cut(address, v + 6, h - v - 7);
}
