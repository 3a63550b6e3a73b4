#include "singleinstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace platform {

SingleInstance::SingleInstance(const QString& programName) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    path_ = folder + QStringLiteral("/dexlore-") + programName + QStringLiteral(".lock");
    lock_ = std::make_unique<QLockFile>(path_);
    // A running copy may hold the lock for days: only a dead owner makes it stale.
    lock_->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire() {
    if (!held_)
        held_ = lock_->tryLock(0);
    return held_;
}

} // namespace platform
