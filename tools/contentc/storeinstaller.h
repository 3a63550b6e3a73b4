#pragma once

#include <QString>
#include <QStringList>

namespace content {

// Puts a freshly written store in place without ever leaving half a store and without touching
// files it does not own. The store is first written into a staging folder beside the target;
// install() then moves each file into the target, replacing older versions, and removes the files
// that the previous store (recorded in the target's manifest) had and this one lacks. Everything
// else in the target (the reader, its settings files, the user's own files) stays.
class StoreInstaller {
public:
    // Creates the target (when missing) and the staging folder beside it.
    explicit StoreInstaller(const QString& target);
    // Removes the staging folder if it is still there (a failed compile).
    ~StoreInstaller();
    StoreInstaller(const StoreInstaller&) = delete;
    StoreInstaller& operator=(const StoreInstaller&) = delete;

    QString stagingFolder() const { return staging_; }
    void install();

    // The manifest below the target: the store's files, one relative path a line.
    static QString manifestName();
    static QStringList readManifest(const QString& target);

private:
    QString target_;
    QString staging_;
};

} // namespace content
