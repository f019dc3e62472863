// The command line exactly as the tamsel program runs it, against the site named by
// TAMSEL_PROBE_SITE (an authority, "127.0.0.1:<port>"): the tests' tamsel built for the loopback
// site, whose port is known only at run time.
#include <optional>

#include <QString>

#include "app/command_line_tool.h"

int main(int argc, char** argv) {
    const SiteConfig config = SiteConfig::loopback(qEnvironmentVariable("TAMSEL_PROBE_SITE"));
    if (const std::optional<int> status =
            runCommandLine(argc, argv, config, QStringLiteral("0.0.0-probe")))
        return *status;
    return 99; // the windows are not this program's
}
