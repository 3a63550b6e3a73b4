#pragma once

#include <QString>
#include <functional>

namespace platform {

using FreeSpaceFunction = std::function<qint64(const QString& hostFolder)>;

// Bytes available to the caller on the drive of a program path such as "D:\" (statvfs of the
// drive's folder). Throws FileError 68 for an unmapped drive, 71 when the folder cannot be read.
qint64 freeSpace(const QString& driveRoot);

// Bytes available to the caller where a folder is or would be made: measured at its deepest
// existing folder, which may lie on another file system than its drive's folder.
qint64 freeSpaceAt(const QString& folder);

// Replaces the measurement (tests inject their own figures); an empty function restores statvfs.
void setFreeSpaceFunction(FreeSpaceFunction function);

} // namespace platform
