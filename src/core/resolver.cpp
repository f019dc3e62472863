#include "core/resolver.h"

#include "core/fetcher.h"
#include "core/script_control.h"

Resolver::Resolver(const SiteConfig& config, QObject* parent)
    : QObject(parent), mConfig(config), mFetcher(new Fetcher(this)),
      mScript(new ScriptControl(this)) {}

Resolver::~Resolver() = default;

bool Resolver::isSiteAddress(const QString& input) const {
    return input.contains(mConfig.pageHost);
}
