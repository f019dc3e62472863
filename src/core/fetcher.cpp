#include "core/fetcher.h"

#include <algorithm>
#include <limits>

#include "core/fetch.h"
#include "core/logging.h"
#include "core/net_plugin.h"

namespace {
// A port nothing listens on: a request to it comes back refused as soon as the manager's network
// thread gets to it, which is the sign that the thread is free again.
const QString kCanaryAddress = QStringLiteral("http://127.0.0.1:1/");
} // namespace

Fetcher::Fetcher(QObject* parent) : QObject(parent) {}

Fetcher::~Fetcher() = default;

HttpClient* Fetcher::manager() {
    if (!mManager)
        if (NetPlugin* plugin = netPlugin())
            mManager = plugin->createClient();
    return mManager.get();
}

Fetch* Fetcher::get(const QString& url, const FetchLimits& limits) {
    HttpClient* manager = this->manager();
    auto* fetch = new Fetch(url, manager, limits, this);
    ++mLive[manager];
    connect(fetch, &Fetch::finished, this, [this, manager](const FetchResult& result) {
        if (!result.ok() && result.error.kind == FetchError::Kind::Timeout)
            retire(manager);
    });
    connect(fetch, &QObject::destroyed, this, [this, manager] {
        if (--mLive[manager] == 0)
            mLive.remove(manager);
        maybeRelease(manager);
    });
    return fetch;
}

void Fetcher::retire(HttpClient* manager) {
    if (manager != mManager.get())
        return; // given up already
    qCDebug(lcFetch) << "a fetch hit its time limit: later fetches use a fresh network manager";
    mRetired.push_back({std::move(mManager)});
    // No time limit: a timer would answer for a thread that is still stuck.
    FetchLimits unlimited;
    unlimited.timeoutMs = std::numeric_limits<int>::max();
    auto* canary = new Fetch(kCanaryAddress, manager, unlimited, this);
    connect(canary, &Fetch::finished, this, [this, manager] {
        if (const auto it = retired(manager); it != mRetired.end())
            it->answered = true;
        maybeRelease(manager);
    });
}

std::vector<Fetcher::Retired>::iterator Fetcher::retired(HttpClient* manager) {
    return std::find_if(mRetired.begin(), mRetired.end(),
                        [manager](const Retired& r) { return r.manager.get() == manager; });
}

void Fetcher::maybeRelease(HttpClient* manager) {
    const auto it = retired(manager);
    // Fetches still running on it keep it: deleting it would take their replies along.
    if (it == mRetired.end() || !it->answered || mLive.contains(manager))
        return;
    // It goes once the event loop is back: this may be one of its own requests' reports.
    std::shared_ptr<HttpClient> going(std::move(it->manager));
    mRetired.erase(it);
    QMetaObject::invokeMethod(
        this, [going] {}, Qt::QueuedConnection);
}
