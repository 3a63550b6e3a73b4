#pragma once

#include <QString>
#include <functional>

namespace platform {

using FreeSpaceFunction = std::function<qint64(const QString& hostFolder)>;

// Bytes available to the caller on the drive of a program path such as "D:\" (statvfs of the
// drive's folder). Throws FileError 68 for an unmapped drive, 71 when the folder cannot be read.
qint64 freeSpace(const QString& driveRoot);

// Replaces the measurement (tests inject their own figures); an empty function restores statvfs.
void setFreeSpaceFunction(FreeSpaceFunction function);

} // namespace platform
