#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace platform {

// One running copy per program: a lock file in the user's runtime folder. The lock of a copy that
// crashed names a dead process and is taken over by the next start.
class SingleInstance {
public:
    explicit SingleInstance(const QString& programName);
    ~SingleInstance();

    // True when this process now holds the program's lock; false when another copy runs.
    bool acquire();
    bool held() const { return held_; }
    QString lockPath() const { return path_; }

    // The executable (a host path) of the live process that holds the program's lock; empty when no
    // copy runs. The lock is only looked at, never taken.
    static QString runningProgram(const QString& programName);
    // The user's runtime folder, where the locks (and the programs' request channels) live.
    static QString runtimeFolder();

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
    bool held_ = false;
};

} // namespace platform
