#pragma once
// What a run has yielded so far, step by step, and its verdict once it has finished: the one
// result of a resolution, whether a window shows it, a series exports it as an episode or the
// command line prints it, with one description of why it failed.
#include <array>
#include <optional>

#include <QString>

#include "core/fetch_error.h"
#include "resolve/page_scrape.h"

enum class RunFailure {
    None,
    PageFetch,      // the video page did not come (pageError says how), though addresses did
    Key,            // the time key could not be computed, so the play API was not asked
    AnswerFetch,    // the play-API fetch failed (answerError says how)
    NoFirstQuality, // the answer (or, failing it, the page) does not offer the first quality
    // What a caller without a window finds when it takes an address (take()) or exports it:
    QualityMissing, // the quality asked for is not offered
    NotWebAddress,  // the quality's address is no http or https address
    TooLongForLink, // the address is too long for a Thunder link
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
    int timeoutMs = 0;                // the limit each of its fetches had
    RunFailure failure = RunFailure::None;
    bool finished = false;
    std::optional<int> quality; // the slot take() looked at
    QString taken;              // the address take() took; empty when it failed

    // The window's verdict: the first quality was found (whether the page came or not).
    bool resolved() const { return finished && filled > 0; }
    // The verdict of a caller without a window: nothing failed, not even the page.
    bool succeeded() const { return finished && failure == RunFailure::None; }
    // A fetch failed: another try may pass.
    bool mayPassOnRetry() const {
        // A name that does not resolve or a certificate that does not verify stays so.
        if (failure == RunFailure::PageFetch)
            return !pageError || pageError->retryable();
        if (failure == RunFailure::AnswerFetch)
            return !answerError || answerError->retryable();
        return false;
    }
    // The page address as normalised, else as given.
    QString page() const { return address.value_or(input); }
    // The highest slot that holds an address.
    std::optional<int> bestQuality() const;
    // Takes the address at the quality's slot (nothing: the best offered) for a caller without a
    // window; a slot without one, or one that is no web address, is the failure.
    void take(std::optional<int> slot);
    // Marks the taken address as too long for a Thunder link.
    void failTooLongForLink();

    // One line on why the run failed (empty when it did not).
    QString describeFailure() const;
    // Why a fetch of the run gave nothing, in a few words ("HTTP 500", "timed out after 30 s").
    QString causeOf(const FetchError& error) const;
    // The cause of the fetch that failed; empty when no fetch did.
    QString fetchCause() const;
};
