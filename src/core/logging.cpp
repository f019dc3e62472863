/*
 * Defines the two core logging categories, both silent below warning level.
 */
#include "core/logging.h"

Q_LOGGING_CATEGORY(lcFetch, "tamsel.fetch", QtWarningMsg)
Q_LOGGING_CATEGORY(lcRun, "tamsel.run", QtWarningMsg)
