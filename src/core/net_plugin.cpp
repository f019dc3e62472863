#include "core/net_plugin.h"

#include <QString>

#include "core/plugins.h"

namespace {
const QString kName = QStringLiteral("tamsel_net");
} // namespace

NetPlugin* netPlugin() {
    // Looked for again after a failure: the next fetch may find it installed.
    static NetPlugin* plugin = nullptr;
    if (!plugin)
        plugin = qobject_cast<NetPlugin*>(loadPlugin(kName));
    return plugin;
}

void preloadNetPlugin() {
    preloadPlugin(kName);
}
