/*
 * Owns the fetcher and script engine made in its constructor, parented to it, and works out the
 * play query's key, keeping the key of the last time value so a repeat skips the script.
 */
#include "core/resolver.h"

#include "core/fetcher.h"
#include "core/script_control.h"
#include "resolve/play_api.h"

Resolver::Resolver(const SiteConfig& config, QObject* parent)
    : QObject(parent), mConfig(config), mFetcher(new Fetcher(this)),
      mScript(new ScriptControl(this)) {}

Resolver::~Resolver() = default;

std::optional<int> Resolver::keyFor(qint32 t) {
    if (mLastKey && mLastKey->first == t)
        return mLastKey->second;
    // On a miss the engine is reset and the key script added anew, so no code from an earlier call
    // lingers.
    mScript->setLanguage(QStringLiteral("JScript"));
    mScript->Reset();
    mScript->AddCode(kKeyFunction);
    const std::optional<QJSValue> key = mScript->Run(QStringLiteral("getKey"), {t});
    if (!key || !key->isNumber())
        return std::nullopt;
    mLastKey = {t, key->toInt()};
    return mLastKey->second;
}
