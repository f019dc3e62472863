#pragma once
// The outcome of one fetch: the whole body, or why there is none.
#include <optional>

#include <QByteArray>
#include <QString>

#include "core/fetch_error.h"

struct FetchResult {
    QString url;                    // the address as asked for
    std::optional<QByteArray> body; // the complete body (possibly empty); nothing on failure
    FetchError error;               // meaningful only when there is no body

    bool ok() const { return body.has_value(); }
};
