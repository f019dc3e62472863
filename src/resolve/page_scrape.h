#pragma once
// What a run takes from the input box and the video page: the address, the episode lists,
// the title and the video id. Each step gives its value or nothing; nothing changes no control.
#include <optional>
#include <utility>

#include <QString>
#include <QStringList>

// The most of a title a run takes from a page (UTF-16 units): a page may hold a title of
// megabytes, and every later step on a title (labels, playlists, file names) stays small.
constexpr qsizetype kMaxTitleLength = 1024;

// The input from the first "http" through the end of the first "html".
std::optional<QString> normaliseAddress(const QString& input);

struct EpisodeLists {
    QStringList urls;        // for the main window's address list
    QStringList titles;      // for the player's playlist
    qsizetype selected = -1; // first url equal to the address, or -1
};

// The episode section between the list markers, split into records at every "duration".
EpisodeLists scrapeEpisodes(const QString& page, const QString& address);

// The same lists, found while the page's text arrives: each record is split off as soon as the
// text shows that it lies in the section, so little is left to do once the last bytes are in.
class EpisodeScan {
public:
    explicit EpisodeScan(QString address) : mAddress(std::move(address)) {}
    // text: the page so far; each call's text begins with the previous call's.
    void feed(QStringView text);
    // Exactly what scrapeEpisodes gives for the whole page. Ends this scan's work.
    EpisodeLists finish(QStringView page);

private:
    void takeRecords(QStringView text, qsizetype limit);

    QString mAddress;
    EpisodeLists mLists;
    qsizetype mStart = -1;    // index of the first start marker, once found
    qsizetype mEnd = -1;      // index of the first end marker, once found
    qsizetype mStartFrom = 0; // no start marker begins before this
    qsizetype mEndFrom = 0;   // no end marker begins before this
    qsizetype mFrom = -1;     // where the next record begins, once the section has begun
    qsizetype mSplitFrom = 0; // no separator at or after mFrom begins before this
};

// The page title without its six-character site suffix, at most kMaxTitleLength long.
std::optional<QString> scrapeTitle(const QString& page);

// The text between "vplay/" and ".html".
std::optional<QString> videoId(const QString& address);
