#pragma once

#include <QString>
#include <stdexcept>

namespace platform {

// Error numbers the programs were written against; callers compare these, so keep the values.
enum ErrorNumber : int {
    BadFileName = 52,
    FileNotFound = 53,
    DeviceIoError = 57,
    FileAlreadyExists = 58,
    DiskFull = 61,
    DeviceUnavailable = 68,
    PermissionDenied = 70,
    DiskNotReady = 71,
    PathFileAccessError = 75,
    PathNotFound = 76,
};

class FileError : public std::runtime_error {
public:
    FileError(int number, const QString& path, const QString& what = {});

    int number() const { return number_; }
    const QString& path() const { return path_; }

    // Maps a host errno to the matching error number. missingIsPath picks 76 over 53 for ENOENT.
    static FileError fromErrno(int err, const QString& path, bool missingIsPath = false);
    static int numberForErrno(int err, bool missingIsPath = false);

private:
    int number_;
    QString path_;
};

} // namespace platform
