/*
 * Creates each Fetch as a child of the fetcher; the fetch then deletes itself.
 */
#include "core/fetcher.h"

#include "core/fetch.h"

Fetcher::Fetcher(QObject* parent) : QObject(parent) {}

Fetcher::~Fetcher() = default;

Fetch* Fetcher::get(const QString& url, const FetchLimits& limits) {
    return new Fetch(url, limits, this);
}
