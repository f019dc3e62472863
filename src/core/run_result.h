#pragma once
// What a run has yielded so far, step by step, and its verdict once it has finished.
#include <array>
#include <optional>

#include <QString>

#include "core/fetch_error.h"
#include "resolve/page_scrape.h"

enum class RunFailure {
    None,          // resolved: the first quality was found
    Key,           // the time key could not be computed, so the play API was not asked
    AnswerFetch,   // the play-API fetch failed (answerError says how)
    NoFirstQuality // the answer (or, failing it, the page) does not offer the first quality
};

struct RunResult {
    QString input;                       // the request the run started from
    std::optional<QString> address;      // the normalised address; nothing: kept as given
    QString pageAddress;                 // the address the page was fetched with
    std::optional<QString> pageText;     // the decoded page, up to its first NUL
    std::optional<FetchError> pageError; // why the page fetch gave nothing
    EpisodeLists episodes;               // both episode lists and the selected entry
    std::optional<QString> title;        // the page title without the site suffix
    std::optional<QString> videoId;      // the video id cut out of the address
    std::optional<qint32> key;           // the time key the play API was asked with
    std::optional<QString> answer;       // the play-API answer, up to its first NUL
    std::optional<FetchError> answerError;
    std::array<QString, 5> slotTexts; // the quality slots as the run leaves them
    int filled = 0;                   // how many slots were filled, from the first on
    RunFailure failure = RunFailure::None;
    bool finished = false;

    bool resolved() const { return finished && failure == RunFailure::None; }
    // One line on why the run found no addresses (empty when it did).
    QString describeFailure() const;
};
