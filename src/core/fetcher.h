#pragma once
// Starts fetches over one network manager, shared by every run that uses this fetcher. A fetch
// that hits its time limit can leave the manager's network thread stuck in a server's endless
// head; the manager is then given up and a fresh one serves every later fetch, so one bad server
// never stalls the rest. A given-up manager goes once its thread answers again.
#include <vector>

#include <QHash>
#include <QObject>
#include <QString>

#include "core/fetch_limits.h"

class Fetch;
class QNetworkAccessManager;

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
    QNetworkAccessManager* makeManager();
    void retire(QNetworkAccessManager* manager);
    void maybeRelease(QNetworkAccessManager* manager);

    QNetworkAccessManager* mManager;
    QHash<QNetworkAccessManager*, int> mLive; // fetches in flight, per manager
    struct Retired {
        QNetworkAccessManager* manager;
        bool answered = false; // its thread served a request after it was given up
    };
    std::vector<Retired> mRetired;
};
