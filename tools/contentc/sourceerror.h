#pragma once

#include <QList>
#include <QString>
#include <stdexcept>

namespace content {

// One problem in the content sources: the source file (relative to the source folder), its line
// (1-based, 0 when the problem concerns the file as a whole) and what is wrong.
struct Diagnostic {
    QString file;
    int line = 0;
    QString message;

    // "centres/jszx.txt:12: message"
    QString toString() const;
};

// Thrown when the sources hold errors; carries every error found, not only the first.
class SourceError : public std::runtime_error {
public:
    explicit SourceError(QList<Diagnostic> diagnostics);
    const QList<Diagnostic>& diagnostics() const { return diagnostics_; }

private:
    QList<Diagnostic> diagnostics_;
};

// Collects diagnostics while the sources are read, so that one run reports every error.
class Diagnostics {
public:
    void error(const QString& file, int line, const QString& message) { list_.append({file, line, message}); }
    bool empty() const { return list_.isEmpty(); }
    const QList<Diagnostic>& list() const { return list_; }
    // Throws SourceError when anything was collected.
    void throwIfAny() const;

private:
    QList<Diagnostic> list_;
};

} // namespace content
