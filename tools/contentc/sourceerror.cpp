/*
 * Formats each diagnostic as a "file:line: message" text and joins them, one a line, into the
 * what() text of SourceError, which Diagnostics throws once reading is done.
 */
#include "sourceerror.h"

namespace content {

QString Diagnostic::toString() const {
    if (line > 0)
        return QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(message);
    return QStringLiteral("%1: %2").arg(file, message);
}

namespace {
std::string summary(const QList<Diagnostic>& diagnostics) {
    QString text;
    for (const Diagnostic& d : diagnostics)
        text += d.toString() + QLatin1Char('\n');
    return text.toStdString();
}
} // namespace

SourceError::SourceError(QList<Diagnostic> diagnostics)
    : std::runtime_error(summary(diagnostics)), diagnostics_(std::move(diagnostics)) {}

void Diagnostics::throwIfAny() const {
    if (!list_.isEmpty())
        throw SourceError(list_);
}

} // namespace content
