/*
 * Builds the what() text of jet::Error: the message, followed by the failing statement in square
 * brackets when one is given.
 */
#include "error.h"

namespace jet {

namespace {
std::string describe(const QString& message, const QString& statement) {
    if (statement.isEmpty())
        return message.toStdString();
    return (message + QStringLiteral(" [") + statement + QLatin1Char(']')).toStdString();
}
} // namespace

Error::Error(const QString& message, const QString& statement)
    : std::runtime_error(describe(message, statement)), message_(message), statement_(statement) {}

} // namespace jet
