// The text steps of a run on small inputs: positions, cuts, the scrape and the extraction.
#include <gtest/gtest.h>

#include "resolve/extraction.h"
#include "resolve/page_scrape.h"
#include "resolve/text.h"
#include "support/qt_printers.h"

using namespace Qt::StringLiterals;

namespace {
// The page's own address; its video id 2253753 is one of the ids given to records below, so the
// scrape can mark that record as the selected one.
const QString kAddr = QStringLiteral("http://www.letv.com/ptv/vplay/2253753.html");

// Builds one episode-list section between the start and end markers, with one record per id
// holding title, url, vid and duration, each followed by a comma, the last one included.
QString records(const QStringList& ids) {
    QString s = QStringLiteral("<!-- 剧集列表 start -->[");
    for (const QString& id : ids)
        s += QStringLiteral(
                 "{\"title\":\"第%1集\",\"url\":\"http://www.letv.com/ptv/vplay/%1.html\","
                 "\"vid\":\"%1\",\"duration\":\"60\"},")
                 .arg(id);
    return s + QStringLiteral("]<!-- 剧集列表 end -->");
}
} // namespace

TEST(Text, PosAndCut) {
    // Positions count from 1 and 0 means not found, so "c" first found at index 2 reports 3, and a
    // miss or an empty text gives 0.
    EXPECT_EQ(pos(u"abcabc", u"c"), 3);
    EXPECT_EQ(pos(u"abc", u"C"), 0);
    EXPECT_EQ(pos(u"", u"a"), 0);
    struct Case {
        qsizetype s, n;
        std::optional<QString> want;
    };
    // cut takes a 1-based start and a length. A length past the end is clamped ("bcd"), and a
    // start just past the end gives an empty string, not a failure. A start below 1 or a negative
    // length gives no value.
    const Case cases[] = {
        {1, 2, QStringLiteral("ab")},
        {2, 100, QStringLiteral("bcd")},
        {5, 1, QString()},
        {9, 0, QString()},
        {0, 1, std::nullopt},
        {1, -1, std::nullopt},
        {-3, 2, std::nullopt},
        {4, 0, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cut(u"abcd", c.s, c.n), c.want) << c.s << "," << c.n;
}

TEST(Text, SearchAgreesWithQtsOwn) {
    // The scan by first unit must find exactly what a general search finds, near misses,
    // overlaps and the ends included.
    const QString texts[] = {QString(), u"durationduration"_s,        u"duratiodurationx"_s,
                             u"aaab"_s, u"剧集durat剧ion duration"_s, u"dur"_s};
    // The empty needle and start positions equal to or past the text's length (16, 40) check the
    // edges where the two searches could part.
    const QString needles[] = {u"duration"_s, u"aab"_s, u"d"_s, u"剧ion"_s, QString()};
    for (const QString& t : texts)
        for (const QString& m : needles)
            for (qsizetype from : {0, 1, 3, 8, 16, 40})
                EXPECT_EQ(indexFrom(t, m, from), QStringView(t).indexOf(m, from))
                    << t.toStdString() << " / " << m.toStdString() << " from " << from;
}

TEST(PageScrape, NormalisesTheAddress) {
    struct Case {
        QString input;
        std::optional<QString> want;
    };
    // The address runs from "http" through "html". A missing end still yields a cut counted from
    // position 0, here just "htt". Of two addresses, the first one wins.
    const Case cases[] = {
        {QStringLiteral("see ") + kAddr + QStringLiteral(" today"), kAddr},
        {QStringLiteral("www.letv.com/ptv/vplay/1.html"), std::nullopt}, // no "http": stays
        {QStringLiteral("http://www.letv.com/ptv/vplay/1"), QStringLiteral("htt")},
        {QStringLiteral("xx http://a.html http://b.html"), QStringLiteral("http://a.html")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(normaliseAddress(c.input), c.want) << c.input.toStdString();
}

TEST(PageScrape, EpisodesInPageOrderWithTheAddressSelected) {
    const QString page =
        QStringLiteral("<html>") +
        records({QStringLiteral("1"), QStringLiteral("2253753"), QStringLiteral("3")}) +
        QStringLiteral("</html>");
    // Entries keep the order they have in the page, and selected is the 0-based index of the
    // record whose url equals the given address.
    const EpisodeLists lists = scrapeEpisodes(page, kAddr);
    EXPECT_EQ(lists.urls,
              QStringList({QStringLiteral("http://www.letv.com/ptv/vplay/1.html"), kAddr,
                           QStringLiteral("http://www.letv.com/ptv/vplay/3.html")}));
    EXPECT_EQ(lists.titles, QStringList({QStringLiteral("第1集"), QStringLiteral("第2253753集"),
                                         QStringLiteral("第3集")}));
    EXPECT_EQ(lists.selected, 1);
}

TEST(PageScrape, BrokenSectionsGiveNoEntries) {
    const QString section = records({QStringLiteral("1"), QStringLiteral("2")});
    // The end marker comes before the start marker here. The last page in the loop drops the final
    // 20 characters, which removes the end marker.
    const QString reversed = QStringLiteral("<!-- 剧集列表 end -->") + section.mid(0, 30) +
                             QStringLiteral("<!-- 剧集列表 start -->");
    for (const QString& page :
         {QString(), QStringLiteral("no markers"), reversed, section.left(section.size() - 20)}) {
        const EpisodeLists lists = scrapeEpisodes(page, kAddr);
        EXPECT_TRUE(lists.urls.isEmpty());
        EXPECT_TRUE(lists.titles.isEmpty());
        // With no entries, selected stays -1 rather than 0.
        EXPECT_EQ(lists.selected, -1);
    }
}

TEST(PageScrape, ARecordWithoutItsNamesIsCutFromWhereItBegins) {
    // The first record begins at the start marker itself.
    const EpisodeLists lists = scrapeEpisodes(
        u"x<!-- 剧集列表 start -->abc\"vid\"duration\"url\":\"u\",\"vid\"<!-- 剧集列表 end -->"_s,
        kAddr);
    // The first record has no url name, so its entry is text taken from inside the start marker.
    // The second gives "u". No record names a title, so titles stay empty.
    EXPECT_EQ(lists.urls, QStringList({u"剧集列表 start -->a"_s, u"u"_s}));
    EXPECT_TRUE(lists.titles.isEmpty());
}

TEST(PageScrape, TitleAndVideoId) {
    EXPECT_EQ(scrapeTitle(QStringLiteral("<title>示例电影_乐视网视频</title>")),
              QStringLiteral("示例电影"));
    // Without the site suffix, the outcome differs by title: the two-character title gives no
    // value, but "123456" gives an empty string.
    EXPECT_EQ(scrapeTitle(QStringLiteral("<title>短片</title>")), std::nullopt);
    EXPECT_EQ(scrapeTitle(QStringLiteral("<title>123456</title>")), QString());
    EXPECT_EQ(scrapeTitle(QStringLiteral("no title")), std::nullopt);
    EXPECT_EQ(videoId(kAddr), QStringLiteral("2253753"));
    // Missing markers count as position 0: the cut takes what those positions give, or fails.
    EXPECT_EQ(videoId(QStringLiteral("http://www.letv.com/x.html")),
              QStringLiteral("//www.letv.com/x"));
    EXPECT_EQ(videoId(QStringLiteral("abc")), std::nullopt);
}

// A title is bounded where it is taken, so a page with a megabyte of title costs every later
// step on it (labels, playlists, file names) no more than a page with a line of it.
TEST(PageScrape, ATitleIsTakenUpToItsBound) {
    // The title is 350000 UTF-16 units, far past the bound.
    const QString huge = QStringLiteral("很长的标题").repeated(70000);
    const QString page = QStringLiteral("<title>") + huge + QStringLiteral("_乐视网视频</title>");
    EXPECT_EQ(scrapeTitle(page), huge.left(kMaxTitleLength));
    // Never half of a character at the bound.
    const QString emoji = QStringLiteral("<title>a") + QStringLiteral("😀").repeated(1000) +
                          QStringLiteral("_乐视网视频</title>");
    // Each emoji takes two UTF-16 units, so the expected 1023 units end on a whole character
    // rather than on a lone high surrogate.
    EXPECT_EQ(scrapeTitle(emoji), QStringLiteral("a") + QStringLiteral("😀").repeated(511));
    // Episode titles are bounded in the same way as the page title. The empty address here only
    // means no record is selected.
    const QString records = QStringLiteral("<!-- 剧集列表 start -->{\"title\":\"") + huge +
                            QStringLiteral("\",\"url\":\"u1\",\"vid\":\"1\",\"duration\""
                                           "<!-- 剧集列表 end -->");
    EXPECT_EQ(scrapeEpisodes(records, QString()).titles, QStringList{huge.left(kMaxTitleLength)});
}

// Only http and https addresses are handed on.
TEST(Extraction, AWebAddressIsAnHttpOrHttpsAddress) {
    // The scheme matches in either case, and any host after "//" is enough.
    for (const char* address : {"http://h/a", "HTTPS://h/a", "https://x"})
        EXPECT_TRUE(isWebAddress(QString::fromLatin1(address))) << address;
    for (const char* address : {"", "http://", "file:///etc/passwd?cvid=1", "javascript:alert(1)",
                                "--help?cvid=1", " http://h/a", "thunder://QUFh", "ftp://h/a"})
        EXPECT_FALSE(isWebAddress(QString::fromLatin1(address))) << address;
}

TEST(Extraction, TheTailIsTheRateQuery) {
    const std::optional<QString> tail = addressTail();
    ASSERT_TRUE(tail);
    // The expected tail ends in two NUL characters after rateid%3D, and the comparison includes
    // them.
    EXPECT_EQ(*tail,
              QStringLiteral("%26termid%3D1%26format%3D0%26hwtype%3Dun%26ostype%3DWindows7"
                             "%26tag%3Dletv%26sign%3Dletv%26expect%3D1%26pay%3D0%26rateid%3D") +
                  QChar(u'\0') + QChar(u'\0'));
}

TEST(Extraction, FillsASlotFromTheAnswer) {
    // A short tail keeps each expected value readable, showing exactly where the tail is appended.
    const QString tail = QStringLiteral("%26T");
    struct Case {
        const char* name;
        QString answer;
        int slot;
        QString before;
        QString want;
    };
    // The earlier "350":0 is not taken. The address comes from the array under "350", loses its
    // backslash escapes and has tss=ios replaced by tss=0.
    const QString a350 = QStringLiteral(
        "{\"350\":0,\"x\":{\"350\":[\"http:\\/\\/h\\/p?a=1&tss=ios&cvid=12345678901&x=2\"]}}");
    // The slots used here are 0 for "350", 1 for "1000", 3 for "720p" and 4 for "1080p". An
    // address is cut 11 units after "cvid=" and the tail is appended. With fewer units after
    // "cvid=", the cut runs past the closing quote. Without a cvid, the first cut is kept with no
    // tail added.
    const Case cases[] = {
        {"standard slot", a350, 0, QString(),
         QStringLiteral("http://h/p?a=1&tss=0&cvid=12345678901%26T")},
        {"relative length ends on the marker",
         QStringLiteral("{\"1000\":[\"http:\\/\\/h\\/q?cvid=12345678901abc\",\"16\"]}"), 1,
         QString(), QStringLiteral("http://h/q?cvid=12345678901%26T")},
        {"short tail after cvid", QStringLiteral("\"720p\":[\"http:\\/\\/h?cvid=12\",\"18\""), 3,
         QString(), QStringLiteral("http://h?cvid=12\",\"18\"%26T")},
        {"end marker first: the box keeps its text",
         QStringLiteral("\"16\" \"1000\":[\"http://h?cvid=12345678901\""), 1, QStringLiteral("old"),
         QStringLiteral("old")},
        {"no cvid and http past 16: keeps the first cut",
         QStringLiteral("\"1080p\":[\"0123456789abcdefghttp://h/x\",\"35\""), 4, QString(),
         QStringLiteral("0123456789abcdefghttp://h/x\",\"35\"")},
        {"NUL in the address ends the box",
         QStringLiteral("\"350\":[\"http:\\/\\/h\\/p") + QChar(u'\0') +
             QStringLiteral("?cvid=12345678901\" cvid="),
         0, QString(), QStringLiteral("http://h/p%26T")},
    };
    // When no address is found, fillSlot returns the before text unchanged, as in the "old" case.
    for (const Case& c : cases)
        EXPECT_EQ(fillSlot(c.answer, c.slot, tail, c.before), c.want) << c.name;
}
