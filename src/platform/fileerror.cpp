/*
 * Turns host failures into FileError exceptions that carry the program's error number and path,
 * with a readable message built by describe.
 */
#include "fileerror.h"

#include <cerrno>
#include <cstring>

namespace platform {

namespace {
// Builds the message text: number 53, path "D:\a.txt" and what "No such file or directory" give
// "error 53: D:\a.txt (No such file or directory)"; an empty what leaves off the brackets.
std::string describe(int number, const QString& path, const QString& what) {
    QString text = QStringLiteral("error %1: %2").arg(number).arg(path);
    if (!what.isEmpty())
        text += QStringLiteral(" (") + what + QLatin1Char(')');
    return text.toStdString();
}
} // namespace

FileError::FileError(int number, const QString& path, const QString& what)
    : std::runtime_error(describe(number, path, what)), number_(number), path_(path) {}

// Several errno values share one number; ENOENT alone depends on missingIsPath, and any errno not
// listed becomes 75.
int FileError::numberForErrno(int err, bool missingIsPath) {
    switch (err) {
    case ENOENT:
        return missingIsPath ? PathNotFound : FileNotFound;
    case ENOTDIR:
        return PathNotFound;
    case EEXIST:
        return FileAlreadyExists;
    case ENOSPC:
    case EDQUOT:
        return DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return PermissionDenied;
    case EIO:
        return DeviceIoError;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
        return BadFileName;
    case ENXIO:
    case ENODEV:
        return DeviceUnavailable;
    case ENOMEDIUM:
    case EAGAIN:
        return DiskNotReady;
    default:
        return PathFileAccessError;
    }
}

FileError FileError::fromErrno(int err, const QString& path, bool missingIsPath) {
    return FileError(numberForErrno(err, missingIsPath), path, QString::fromLocal8Bit(std::strerror(err)));
}

} // namespace platform
