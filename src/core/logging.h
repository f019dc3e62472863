#pragma once
// The logging categories of the window-free core. Quiet by default: failures are logged at info
// level, which QT_LOGGING_RULES="tamsel.fetch.info=true;tamsel.run.info=true" turns on.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcFetch) // "tamsel.fetch": why a fetch gave no body
Q_DECLARE_LOGGING_CATEGORY(lcRun)   // "tamsel.run": why a run found no addresses, or was overtaken
