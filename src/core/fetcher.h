#pragma once
// Starts fetches for the runs of one resolver (or a test, or a benchmark). Each fetch has a
// connection of its own, so one that is given up or stuck on a bad server never holds another.
#include <QObject>
#include <QString>

#include "core/fetch_limits.h"

class Fetch;

class Fetcher final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Fetcher)
public:
    explicit Fetcher(QObject* parent = nullptr);
    ~Fetcher() override;

    // Starts a GET of url under limits. The fetch reports through Fetch::finished(), never
    // before control returns to the event loop, and deletes itself after it.
    Fetch* get(const QString& url, const FetchLimits& limits = {});
};
