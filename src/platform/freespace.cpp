/*
 * Measures free bytes with statvfs, or with an injected function held in one static slot that
 * every measurement checks first.
 */
#include "freespace.h"

#include "fileerror.h"
#include "paths.h"

#include <QDir>
#include <QFileInfo>

#include <sys/statvfs.h>

namespace platform {

namespace {
FreeSpaceFunction& override() {
    static FreeSpaceFunction function;
    return function;
}

qint64 measure(const QString& folder, const QString& programPath) {
    if (override())
        return override()(folder);
    struct statvfs info {};
    if (::statvfs(folder.toLocal8Bit().constData(), &info) != 0)
        throw FileError(DiskNotReady, programPath);
    // Blocks free to unprivileged callers times the fragment size: 1000 blocks of 4096 bytes give
    // 4096000.
    return qint64(info.f_bavail) * qint64(info.f_frsize);
}

} // namespace

qint64 freeSpace(const QString& driveRoot) {
    return measure(hostPath(driveRoot), driveRoot);
}

qint64 freeSpaceAt(const QString& folder) {
    QString host = QDir::cleanPath(hostPath(folder));
    // Climbs to the nearest existing folder, e.g. /home/me/new/sub to /home/me when neither lower
    // one exists; stops at a path that is its own parent.
    while (!QFileInfo(host).isDir()) {
        const QString parent = QFileInfo(host).path();
        if (parent == host)
            break;
        host = parent;
    }
    return measure(host, folder);
}

void setFreeSpaceFunction(FreeSpaceFunction function) {
    override() = std::move(function);
}

} // namespace platform
