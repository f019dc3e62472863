#pragma once
// What a run takes from the input box and the video page: the address, the episode lists,
// the title and the video id. Each step gives its value or nothing; nothing changes no control.
#include <optional>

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

// The page title without its six-character site suffix, at most kMaxTitleLength long.
std::optional<QString> scrapeTitle(const QString& page);

// The text between "vplay/" and ".html".
std::optional<QString> videoId(const QString& address);
