#include "freespace.h"

#include "fileerror.h"
#include "paths.h"

#include <sys/statvfs.h>

namespace platform {

namespace {
FreeSpaceFunction& override() {
    static FreeSpaceFunction function;
    return function;
}
} // namespace

qint64 freeSpace(const QString& driveRoot) {
    const QString folder = hostPath(driveRoot);
    if (override())
        return override()(folder);
    struct statvfs info {};
    if (::statvfs(folder.toLocal8Bit().constData(), &info) != 0)
        throw FileError(DiskNotReady, driveRoot);
    return qint64(info.f_bavail) * qint64(info.f_frsize);
}

void setFreeSpaceFunction(FreeSpaceFunction function) { override() = std::move(function); }

} // namespace platform
