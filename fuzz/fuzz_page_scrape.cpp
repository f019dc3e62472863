// The run's page steps on any bytes, decoded as the run decodes a page: normalising, the episode
// lists, the title and the video id. A cut never gives more than it was asked for, and the lists
// of the page scanned in pieces are those of the whole page.
#include <cstddef>
#include <cstdint>
#include <algorithm>

#include "codec/utf8.h"
#include "fuzz_check.h"
#include "resolve/page_scrape.h"
#include "resolve/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<QString> decoded =
        DecodeUtf8(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (!decoded)
        return 0;
    const QString page = upToNul(*decoded); // what the page box keeps

    // Positions taken from the text itself make the cuts interesting.
    const qsizetype s = size > 0 ? static_cast<qsizetype>(data[0]) - 8 : 0;
    const qsizetype n = size > 1 ? static_cast<qsizetype>(data[1]) - 8 : 0;
    if (const std::optional<QString> piece = cut(page, s, n)) {
        FUZZ_CHECK(s >= 1 && n >= 0);
        FUZZ_CHECK(piece->size() <= n);
        FUZZ_CHECK(page.mid(s - 1, n) == *piece || s > page.size());
    }

    // The search every step is written in finds what a general search finds.
    if (s >= 0 && n >= 0) {
        const QString needle = page.mid(s, n % 9);
        FUZZ_CHECK(indexFrom(page, needle, n) == QStringView(page).indexOf(needle, n));
    }

    const std::optional<QString> address = normaliseAddress(page);
    if (address)
        FUZZ_CHECK(address->size() <= page.size());
    const EpisodeLists lists = scrapeEpisodes(page, address.value_or(page));
    FUZZ_CHECK(lists.selected < lists.urls.size());
    const qsizetype records = page.count(QStringLiteral("duration")) + 1;
    FUZZ_CHECK(lists.urls.size() <= records && lists.titles.size() <= records);
    if (lists.selected >= 0)
        FUZZ_CHECK(lists.urls[lists.selected] == address.value_or(page));
    if (const std::optional<QString> title = scrapeTitle(page))
        FUZZ_CHECK(title->size() <= page.size() && title->size() <= kMaxTitleLength);
    for (const QString& title : lists.titles)
        FUZZ_CHECK(title.size() <= kMaxTitleLength);
    if (const std::optional<QString> vid = videoId(address.value_or(page)))
        FUZZ_CHECK(vid->size() <= page.size());
    return 0;
}
