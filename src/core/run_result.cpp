/*
 * Turns a finished run into a verdict for callers without a window: take() picks a slot's address
 * or records why it could not, and the describe functions render a failure as one line, with fetch
 * causes and quality codes from the quality-slot table.
 */
#include "core/run_result.h"

#include <QStringList>

#include "resolve/extraction.h"

namespace {
using namespace Qt::Literals::StringLiterals;
} // namespace

std::optional<int> RunResult::bestQuality() const {
    // Scans down from the last filled slot, capped at five; with filled 3 and slot 2 empty it
    // returns 1.
    for (int i = std::min(filled, 5) - 1; i >= 0; --i)
        if (!slotTexts[i].isEmpty())
            return i;
    return std::nullopt;
}

void RunResult::take(std::optional<int> slot) {
    taken.clear();
    // Only a run that finished without failure may take; otherwise taken stays empty and failure
    // is left as it was.
    if (!finished || failure != RunFailure::None)
        return;
    quality = slot ? slot : bestQuality();
    // With no slot chosen and none holding an address, filled 0 counts as QualityMissing and
    // filled above 0 as NoFirstQuality; a chosen slot past filled or empty is QualityMissing, e.g.
    // slot 3 with filled 2.
    if (!quality || *quality >= filled || slotTexts[*quality].isEmpty())
        failure = quality || filled == 0 ? RunFailure::QualityMissing : RunFailure::NoFirstQuality;
    else if (!isWebAddress(slotTexts[*quality]))
        failure = RunFailure::NotWebAddress;
    else
        taken = slotTexts[*quality];
}

void RunResult::failTooLongForLink() {
    failure = RunFailure::TooLongForLink;
    taken.clear();
}

QString RunResult::causeOf(const FetchError& error) const {
    switch (error.kind) {
    case FetchError::Kind::HttpStatus:
        return u"HTTP %1"_s.arg(error.httpStatus);
    case FetchError::Kind::Timeout:
        // A timeout names the run's limit in seconds, e.g. 30000 ms gives "timed out after 30 s";
        // with no positive limit the error's own description is used.
        if (timeoutMs > 0)
            return u"timed out after %1 s"_s.arg(timeoutMs / 1000.0);
        break;
    default:
        break;
    }
    return error.describe();
}

QString RunResult::fetchCause() const {
    if (failure == RunFailure::PageFetch && pageError)
        return causeOf(*pageError);
    if (failure == RunFailure::AnswerFetch && answerError)
        return causeOf(*answerError);
    return {};
}

QString RunResult::describeFailure() const {
    // With no quality looked at, the code shown is "-".
    const QString code = quality ? qualitySlots()[*quality].code : u"-"_s;
    switch (failure) {
    case RunFailure::None:
        return {};
    case RunFailure::PageFetch:
        return u"page fetch failed: "_s + fetchCause();
    case RunFailure::Key:
        return u"the time key could not be computed"_s;
    case RunFailure::AnswerFetch:
        return u"the play API gave no answer: "_s + fetchCause();
    case RunFailure::NoFirstQuality:
        return u"no 标清 address in the play-API answer"_s;
    case RunFailure::QualityMissing: {
        QStringList offered;
        // Only slots within filled that hold an address are listed, in slot order.
        for (int i = 0; i < std::min(filled, 5); ++i)
            if (!slotTexts[i].isEmpty())
                offered << qualitySlots()[i].code;
        return u"quality %1 is not offered (offered: %2)"_s.arg(
            code, offered.isEmpty() ? u"none"_s : offered.join(u", "_s));
    }
    case RunFailure::NotWebAddress:
        return u"the %1 address is not an http or https address"_s.arg(code);
    case RunFailure::TooLongForLink:
        return u"the address is too long for a Thunder link"_s;
    }
    return {};
}
