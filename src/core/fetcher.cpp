#include "core/fetcher.h"

#include <algorithm>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

#include "core/fetch.h"
#include "core/logging.h"

namespace {
// A port nothing listens on: a request to it comes back refused as soon as the manager's network
// thread gets to it, which is the sign that the thread is free again.
const QString kCanaryAddress = QStringLiteral("http://127.0.0.1:1/");
} // namespace

Fetcher::Fetcher(QObject* parent) : QObject(parent), mManager(makeManager()) {}

Fetcher::~Fetcher() = default;

QNetworkAccessManager* Fetcher::makeManager() {
    return new QNetworkAccessManager(this);
}

Fetch* Fetcher::get(const QString& url, const FetchLimits& limits) {
    const QUrl target(url);
    QNetworkReply* reply = nullptr;
    if (target.isValid() && !target.scheme().isEmpty() && !target.host().isEmpty()) {
        QNetworkRequest request(target);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::NoLessSafeRedirectPolicy);
        request.setMaximumRedirectsAllowed(limits.maxRedirects);
        request.setTransferTimeout(0); // the fetch's own limit covers the whole transfer
        reply = mManager->get(request);
    }
    auto* fetch = new Fetch(url, reply, limits, this);
    QNetworkAccessManager* manager = mManager;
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

void Fetcher::retire(QNetworkAccessManager* manager) {
    if (manager != mManager)
        return; // given up already
    qCDebug(lcFetch) << "a fetch hit its time limit: later fetches use a fresh network manager";
    mManager = makeManager();
    mRetired.push_back({manager});
    QNetworkRequest request{QUrl(kCanaryAddress)};
    request.setTransferTimeout(0); // a timer would answer for a thread that is still stuck
    QNetworkReply* canary = manager->get(request);
    connect(canary, &QNetworkReply::finished, this, [this, manager, canary] {
        canary->deleteLater();
        const auto it = std::find_if(mRetired.begin(), mRetired.end(),
                                     [manager](const Retired& r) { return r.manager == manager; });
        if (it != mRetired.end())
            it->answered = true;
        maybeRelease(manager);
    });
}

void Fetcher::maybeRelease(QNetworkAccessManager* manager) {
    const auto it = std::find_if(mRetired.begin(), mRetired.end(),
                                 [manager](const Retired& r) { return r.manager == manager; });
    // Fetches still running on it keep it: deleting it would take their replies along.
    if (it == mRetired.end() || !it->answered || mLive.contains(manager))
        return;
    mRetired.erase(it);
    manager->deleteLater();
}
