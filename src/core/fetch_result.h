#pragma once
// The outcome of one fetch: the whole body, or why there is none.
#include <optional>

#include <QByteArray>
#include <QString>

#include "core/fetch_error.h"

struct FetchResult {
    QString url;                    // the address as asked for
    std::optional<QByteArray> body; // the complete body (possibly empty); nothing on failure
    // The body as UTF-8 text, for a fetch asked to decode it; nothing for an empty body.
    std::optional<QString> text;
    FetchError error;               // meaningful only when there is no body

    bool ok() const { return body.has_value(); }
};
