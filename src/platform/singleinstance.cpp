#include "singleinstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <cerrno>
#include <csignal>

namespace platform {

namespace {

QString lockFileOf(const QString& programName) {
    return SingleInstance::runtimeFolder() + QStringLiteral("/dexlore-") + programName + QStringLiteral(".lock");
}

} // namespace

SingleInstance::SingleInstance(const QString& programName) {
    path_ = lockFileOf(programName);
    lock_ = std::make_unique<QLockFile>(path_);
    // A running copy may hold the lock for days: only a dead owner makes it stale.
    lock_->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::runtimeFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? QDir::tempPath() : folder;
}

bool SingleInstance::acquire() {
    if (!held_)
        held_ = lock_->tryLock(0);
    return held_;
}

QString SingleInstance::runningProgram(const QString& programName) {
    QLockFile lock(lockFileOf(programName));
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock.getLockInfo(&pid, &host, &application) || pid <= 0)
        return {};
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return {};
    // A replaced executable still names its old path, marked as deleted.
    QString program = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    if (program.endsWith(QLatin1String(" (deleted)")))
        program.chop(10);
    return program;
}

} // namespace platform
