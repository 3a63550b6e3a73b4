/*
 * Defines the jet log category; only warnings and worse are on by default.
 */
#include "logging.h"

namespace jet {

Q_LOGGING_CATEGORY(jetLog, "dexview.jet", QtWarningMsg)

} // namespace jet
