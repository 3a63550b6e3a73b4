#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace content {

// The content sources: text files by their path relative to the source folder ("/" separated),
// either read from a folder or put together in memory (tests build small stores this way).
class Sources {
public:
    // Reads every file below the folder as UTF-8. Throws std::runtime_error when it cannot.
    static Sources fromFolder(const QString& folder);

    void set(const QString& path, const QString& text) { files_.insert(path, text); }
    bool contains(const QString& path) const { return files_.contains(path); }
    QString text(const QString& path) const { return files_.value(path); }
    // Paths in name order, optionally only those below a folder ("documents/").
    QStringList paths(const QString& under = {}) const;

private:
    QMap<QString, QString> files_;
};

} // namespace content
