#pragma once
// What every run shares and what outlives a run: the site's hosts, the fetcher and the script
// engine. A window, the command line or a series exporter each make one and start runs on it;
// several runs may be in flight on one resolver at once.
#include <optional>
#include <utility>

#include <QObject>

#include "core/fetch_limits.h"
#include "core/site_config.h"

class Fetcher;
class ScriptControl;

class Resolver final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Resolver)
public:
    explicit Resolver(const SiteConfig& config, QObject* parent = nullptr);
    ~Resolver() override;

    const SiteConfig& config() const { return mConfig; }
    Fetcher& fetcher() { return *mFetcher; }
    ScriptControl& script() { return *mScript; }

    // The limits of every fetch of the runs made from now on (a run may set its own).
    const FetchLimits& fetchLimits() const { return mLimits; }
    void setFetchTimeoutMs(int ms) { mLimits.timeoutMs = ms; }

    // The play query's key for the time value t, worked out by the key script in the script
    // engine; nothing when the script gives no number. A second's key never changes: the last
    // one is kept for the runs of the same second (series export at 50 ms, 4 at once).
    std::optional<int> keyFor(qint32 t);

private:
    SiteConfig mConfig;
    FetchLimits mLimits;
    Fetcher* mFetcher;
    ScriptControl* mScript;
    std::optional<std::pair<qint32, int>> mLastKey;
};
