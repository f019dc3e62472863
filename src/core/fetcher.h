#pragma once
// Starts fetches over one network manager, shared by every run that uses this fetcher. A fetch
// that hits its time limit can leave the manager's network thread stuck in a server's endless
// head; the manager is then given up and a fresh one serves every later fetch, so one bad server
// never stalls the rest. A given-up manager goes once its thread answers again.
#include <memory>
#include <vector>

#include <QHash>
#include <QObject>
#include <QString>

#include "core/fetch_limits.h"

class Fetch;
class HttpClient;

class Fetcher final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Fetcher)
public:
    explicit Fetcher(QObject* parent = nullptr);
    ~Fetcher() override;

    // Starts a GET of url under limits. The fetch reports through Fetch::finished(), never
    // before control returns to the event loop, and deletes itself after it.
    Fetch* get(const QString& url, const FetchLimits& limits = {});

    // Managers given up after a time limit and not yet gone; for tests and diagnostics.
    int retiredManagers() const { return static_cast<int>(mRetired.size()); }

private:
    // The manager the next fetch goes to, made at the first fetch: the network plugin loads
    // then, unless it was preloaded. Null when the plugin cannot be loaded.
    HttpClient* manager();
    void retire(HttpClient* manager);
    void maybeRelease(HttpClient* manager);

    std::unique_ptr<HttpClient> mManager;
    QHash<HttpClient*, int> mLive; // fetches in flight, per manager
    struct Retired {
        std::unique_ptr<HttpClient> manager;
        bool answered = false; // its thread served a request after it was given up
    };
    std::vector<Retired> mRetired;
    // The given-up manager's entry, or the end.
    std::vector<Retired>::iterator retired(HttpClient* manager);
};
