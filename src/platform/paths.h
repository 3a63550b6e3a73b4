#pragma once

#include <QString>

namespace platform {

// Maps a program path ("E:\orvane\x.mdb", "\orvane\x.mdb") to the host file system.
// Host paths ("/tmp/x") pass through with backslashes turned into slashes.
// Throws FileError 68 for a drive that is not in the drive table.
// Letter case is ignored the way the original file system ignores it: where the exact name is
// missing, an entry that differs only in case is used.
QString hostPath(const QString& path);

// The inverse for a host path: "X:\rest" when a drive holds it ("X:\" for the drive folder itself),
// otherwise the host path unchanged.
QString programPath(const QString& hostPath);

// The executable's folder as a program path.
QString applicationFolder();

} // namespace platform
