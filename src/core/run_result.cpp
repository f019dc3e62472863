#include "core/run_result.h"

QString RunResult::describeFailure() const {
    switch (failure) {
    case RunFailure::None:
        return {};
    case RunFailure::Key:
        return QStringLiteral("the time key could not be computed");
    case RunFailure::AnswerFetch:
        return QStringLiteral("the play API gave no answer: ") +
               (answerError ? answerError->describe() : QString());
    case RunFailure::NoFirstQuality:
        return QStringLiteral("the answer offers no first quality");
    }
    return {};
}
