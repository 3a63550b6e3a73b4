#pragma once

#include <QLoggingCategory>

namespace jet {

// The data layer's log ("dexview.jet"): what it works around instead of failing. Off unless
// QT_LOGGING_RULES turns it on ("dexview.*=true").
Q_DECLARE_LOGGING_CATEGORY(jetLog)

} // namespace jet
