#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// File operations on program paths (see hostPath). Every failure is a FileError with the
// platform's error number.
namespace platform::files {

bool exists(const QString& path);
bool folderExists(const QString& path);

// Copies one file, replacing the target: the bytes go to a new file beside the target, which then
// takes its name, so a program that has the old file open or mapped keeps reading the old bytes and
// a kill leaves the old file or the new one. The copy has the source's permissions.
void copyFile(const QString& source, const QString& target);

// Gives a file or folder another name in the same file system, replacing a file of that name.
void rename(const QString& from, const QString& to);

// Swaps two existing files or folders in one step where the file system can (no moment without
// either); elsewhere through a third name (exchangeAside), each step a rename.
void exchange(const QString& first, const QString& second);
QString exchangeAside(const QString& second);
// After an exchange stopped between its renames: when `second` is missing and its third name holds
// it, it gets its name back (true). When both are there, the swap had put `first` in place and the
// third name holds what `second` was.
bool recoverExchange(const QString& second);
// For tests: with on, exchange() swaps through renames as on a file system without the one-step
// exchange, calling afterRename(n) after its n-th rename (1 to 3) of each swap.
void useRenameExchange(bool on, std::function<void(int)> afterRename = {});

// Copies a folder with its contents into targetParent, where it arrives under its own name;
// existing files are overwritten.
void copyFolder(const QString& source, const QString& targetParent);

// Creates one folder; 58 when it exists already, 76 when its parent is missing.
void createFolder(const QString& path);

// Deletes a folder with everything in it; 76 when it is missing.
void deleteFolder(const QString& path);

void deleteFile(const QString& path);

// The whole content of a regular file; anything else in its place (a folder, a FIFO, a device) fails
// with 75 rather than being read. A file longer than limit bytes (when limit is not negative) fails
// with 75 too, without reading more than that.
QByteArray readAll(const QString& path, qint64 limit = -1);

// Replaces a file's whole content: the bytes go to a temporary file in the same folder, which is
// then renamed over the file, so a kill at any moment leaves the old content or the new one,
// never a part. An existing file keeps its permissions; executable makes the file executable by
// its owner before it takes its name (a launcher is never seen without its mark).
void writeAll(const QString& path, const QByteArray& bytes, bool executable = false);

// Deletes the temporary files writeAll leaves beside `path` when it is killed between making one and
// renaming it, those older than minimumAgeSeconds (a younger one may be a write in progress).
// Returns how many went.
int removeStaleTemporaries(const QString& path, int minimumAgeSeconds = 60);

// Clears read-only and similar attributes: the file becomes readable and writable by its owner.
void setNormalAttributes(const QString& path);

// Names (not paths) of the files and of the subfolders of a folder, in name order.
QStringList listFiles(const QString& folder);
QStringList listFolders(const QString& folder);

} // namespace platform::files
