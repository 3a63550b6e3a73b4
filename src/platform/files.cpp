/*
 * Carries out file operations on program paths by translating each path with hostPath and working
 * on the host path through std::filesystem or POSIX calls, turning failures into FileError.
 * copyFile and writeAll share one pattern: write a mkstemp file beside the target, fsync it, then
 * rename it over the target, unlinking it on failure; removeStaleTemporaries later deletes such
 * files left by a kill. exchange uses one renameat2 swap where possible and otherwise three
 * renames through exchangeAside. recoverExchange undoes an interrupted first step, and
 * useRenameExchange forces the fallback and hooks each rename for tests.
 */
#include "files.h"

#include "fileerror.h"
#include "paths.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform::files {

namespace {

// Every operation goes through hostPath first, so program paths are translated before the host
// file system is touched.
fs::path native(const QString& path) {
    return fs::path(hostPath(path).toStdString());
}

[[noreturn]] void fail(const std::error_code& ec, const QString& path, bool missingIsPath = false) {
    throw FileError::fromErrno(ec.value(), path, missingIsPath);
}

// Entries whose type cannot be read count as files, since is_directory then returns false; the
// names are sorted without regard to case, so "b" follows "A".
QStringList list(const QString& folder, bool wantFolders) {
    const fs::path dir = native(folder);
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        throw FileError(PathNotFound, folder);
    QStringList names;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        const bool isFolder = it->is_directory(typeError);
        if (isFolder == wantFolders)
            names << QString::fromStdString(it->path().filename().string());
    }
    // An error that ends the iteration partway fails the whole listing; true maps a missing folder
    // to 76.
    if (ec)
        fail(ec, folder, true);
    names.sort(Qt::CaseInsensitive);
    return names;
}

} // namespace

bool exists(const QString& path) {
    std::error_code ec;
    return fs::exists(native(path), ec);
}

bool folderExists(const QString& path) {
    std::error_code ec;
    return fs::is_directory(native(path), ec);
}

void copyFile(const QString& source, const QString& target) {
    const fs::path from = native(source);
    const fs::path to = native(target);
    std::error_code ec;
    // The checks run before anything is opened: a source that exists but is not a regular file (a
    // folder) gives 75, a missing one 53, a missing target folder 76, a target that is a folder
    // 75.
    if (!fs::is_regular_file(from, ec))
        throw FileError(fs::exists(from, ec) ? PathFileAccessError : FileNotFound, source);
    if (!fs::is_directory(to.parent_path(), ec))
        throw FileError(PathNotFound, target);
    if (fs::is_directory(to, ec))
        throw FileError(PathFileAccessError, target);
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        throw FileError::fromErrno(errno, source);
    struct stat info {};
    ::fstat(in, &info);
    // mkstemp replaces the six X's, so the copy is made in the target's own folder and the final
    // rename stays within one file system.
    std::string temporary = to.native() + ".XXXXXX";
    const int out = ::mkstemp(temporary.data());
    if (out < 0) {
        const int err = errno;
        ::close(in);
        throw FileError::fromErrno(err, target, true);
    }
    // Each failure after the temporary exists closes both descriptors and deletes the partial copy
    // before throwing.
    auto abandon = [&](int err) {
        ::close(in);
        ::close(out);
        ::unlink(temporary.c_str());
        throw FileError::fromErrno(err, target);
    };
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            abandon(errno);
        }
        // write may take fewer bytes than asked, so the inner loop continues from where the last
        // write stopped.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer + done, size_t(n - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                abandon(errno);
            }
            done += w;
        }
    }
    ::fchmod(out, info.st_mode & 07777);
    // The data reaches the disk before the rename, so a crash after the rename cannot leave the
    // target's name on an empty or partial file.
    if (::fsync(out) != 0)
        abandon(errno);
    ::close(in);
    if (::close(out) != 0 || ::rename(temporary.c_str(), to.c_str()) != 0) {
        const int err = errno;
        ::unlink(temporary.c_str());
        throw FileError::fromErrno(err, target);
    }
}

void rename(const QString& from, const QString& to) {
    const QByteArray source = hostPath(from).toLocal8Bit();
    const QByteArray target = hostPath(to).toLocal8Bit();
    if (::rename(source.constData(), target.constData()) != 0)
        throw FileError::fromErrno(errno, from, true);
}

namespace {

bool renamesOnly = false;
std::function<void(int)> afterExchangeRename;

void exchangeStep(int step) {
    if (afterExchangeRename)
        afterExchangeRename(step);
}

} // namespace

void useRenameExchange(bool on, std::function<void(int)> afterRename) {
    renamesOnly = on;
    afterExchangeRename = on ? std::move(afterRename) : std::function<void(int)>();
}

QString exchangeAside(const QString& second) {
    return second + QStringLiteral(".exchange");
}

bool recoverExchange(const QString& second) {
    const QString aside = exchangeAside(second);
    if (exists(second) || !exists(aside))
        return false;
    rename(aside, second);
    return true;
}

void exchange(const QString& first, const QString& second) {
    const QByteArray a = hostPath(first).toLocal8Bit();
    const QByteArray b = hostPath(second).toLocal8Bit();
    if (!renamesOnly) {
        // RENAME_EXCHANGE swaps both names in one step; EINVAL, ENOSYS or EOPNOTSUPP mean the file
        // system or kernel lacks it, and only those fall through to the renames.
        if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE) == 0)
            return;
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            throw FileError::fromErrno(errno, first, true);
    }
    // Between the first two renames only the third name holds `second`: recoverExchange() puts it back.
    const QByteArray aside = hostPath(exchangeAside(second)).toLocal8Bit();
    if (::rename(b.constData(), aside.constData()) != 0)
        throw FileError::fromErrno(errno, second, true);
    exchangeStep(1);
    // When the second rename fails, `second` is renamed back from its third name before the error
    // is thrown, leaving both as they were.
    if (::rename(a.constData(), b.constData()) != 0) {
        const int err = errno;
        ::rename(aside.constData(), b.constData());
        throw FileError::fromErrno(err, first, true);
    }
    exchangeStep(2);
    // A failure here leaves `first` under `second`'s name and `second` under its third name, the
    // case recoverExchange leaves alone.
    if (::rename(aside.constData(), a.constData()) != 0)
        throw FileError::fromErrno(errno, first, true);
    exchangeStep(3);
}

void copyFolder(const QString& source, const QString& targetParent) {
    const fs::path from = native(source);
    const fs::path parent = native(targetParent);
    std::error_code ec;
    if (!fs::is_directory(from, ec))
        throw FileError(PathNotFound, source);
    if (!fs::is_directory(parent, ec))
        throw FileError(PathNotFound, targetParent);
    // A source ending in a separator has an empty filename, e.g. "/a/b/" gives "", so the name
    // comes from its parent path instead: "b".
    fs::path name = from.filename();
    if (name.empty())
        name = from.parent_path().filename();
    const fs::path to = parent / name;
    fs::create_directories(to, ec);
    if (ec)
        fail(ec, targetParent);
    // Files already in the target are overwritten; entries found only in the target stay.
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec)
        fail(ec, source);
}

void createFolder(const QString& path) {
    const fs::path dir = native(path);
    std::error_code ec;
    if (fs::exists(dir, ec))
        throw FileError(FileAlreadyExists, path);
    if (!fs::is_directory(dir.parent_path(), ec))
        throw FileError(PathNotFound, path);
    fs::create_directory(dir, ec);
    if (ec)
        fail(ec, path, true);
}

void deleteFolder(const QString& path) {
    const fs::path dir = native(path);
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        throw FileError(PathNotFound, path);
    fs::remove_all(dir, ec);
    if (ec)
        fail(ec, path, true);
}

void deleteFile(const QString& path) {
    const fs::path file = native(path);
    std::error_code ec;
    // is_regular_file follows links, so a dangling link is caught by is_symlink; remove then
    // deletes the link itself, not what it points to.
    if (!fs::is_regular_file(file, ec) && !fs::is_symlink(file, ec))
        throw FileError(FileNotFound, path);
    fs::remove(file, ec);
    if (ec)
        fail(ec, path);
}

void writeAll(const QString& path, const QByteArray& bytes, bool executable) {
    const QByteArray target = hostPath(path).toLocal8Bit();
    QByteArray temporary = target + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        throw FileError::fromErrno(errno, path, true);
    auto abandon = [&](int err) {
        ::close(fd);
        ::unlink(temporary.constData());
        throw FileError::fromErrno(err, path);
    };
    // Worked modes: umask 022 gives a new file 0644, or 0755 with executable; an existing 0640
    // file becomes 0740 with executable.
    struct stat existing {};
    // An existing target must be a regular file; its permission bits carry over to the new
    // content.
    if (::stat(target.constData(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode))
            abandon(S_ISDIR(existing.st_mode) ? EISDIR : EINVAL);
        ::fchmod(fd, (existing.st_mode & 07777) | (executable ? S_IXUSR : 0));
    } else {
        // mkstemp makes the file private; a new file gets the mode any other new file would get.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, ((executable ? 0777 : 0666) & ~mask) | (executable ? S_IXUSR : 0));
    }
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            abandon(errno);
        }
        data += n;
        left -= n;
    }
    if (::fsync(fd) != 0)
        abandon(errno);
    // A close failure can report a delayed write error, so the temporary is discarded rather than
    // renamed.
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temporary.constData());
        throw FileError::fromErrno(err, path);
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int err = errno;
        ::unlink(temporary.constData());
        throw FileError::fromErrno(err, path);
    }
}

void setNormalAttributes(const QString& path) {
    const fs::path file = native(path);
    std::error_code ec;
    if (!fs::exists(file, ec))
        throw FileError(FileNotFound, path);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
    if (ec)
        fail(ec, path);
}

QByteArray readAll(const QString& path, qint64 limit) {
    const fs::path file = native(path);
    // Without O_NONBLOCK the opening of a FIFO waits for a writer that never comes.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        std::error_code ec;
        // The last argument picks 76 over 53 when the file's folder is missing too.
        throw FileError::fromErrno(err, path, !fs::is_directory(file.parent_path(), ec));
    }
    struct stat st {};
    // Only a regular file has an end: a FIFO, /dev/zero or a folder is no content.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw FileError(PathFileAccessError, path, QStringLiteral("not a regular file"));
    }
    const auto tooLarge = [&] {
        ::close(fd);
        return FileError(PathFileAccessError, path, QStringLiteral("larger than %1 bytes").arg(limit));
    };
    if (limit >= 0 && st.st_size > limit)
        throw tooLarge();
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    QByteArray bytes;
    // Reserving the reported size lets an unchanging file be read without reallocations; blocking
    // mode was restored just above, once the file was known to be regular.
    bytes.reserve(qsizetype(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            // A file that grows while it is read.
            if (limit >= 0 && bytes.size() + n > limit)
                throw tooLarge();
            bytes.append(buffer, qsizetype(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            const int err = errno;
            ::close(fd);
            throw FileError::fromErrno(err, path);
        }
    }
    ::close(fd);
    return bytes;
}

int removeStaleTemporaries(const QString& path, int minimumAgeSeconds) {
    const fs::path target = native(path);
    const std::string name = target.filename().string();
    std::error_code ec;
    int removed = 0;
    const auto now = fs::file_time_type::clock::now();
    // A failure to open or advance through the parent folder ends the scan quietly with the count
    // so far.
    for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string candidate = it->path().filename().string();
        // writeAll's names: the file's own name, a dot and the six characters mkstemp chose.
        if (candidate.size() != name.size() + 7 || candidate.compare(0, name.size() + 1, name + '.') != 0)
            continue;
        // The six trailing characters must be letters or digits; with the length and prefix
        // checks, "a.txt" matches "a.txt.Ab3x9Q" (12 characters) but not "a.txt.bak".
        const bool sixChars = std::all_of(candidate.end() - 6, candidate.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        });
        std::error_code e;
        // is_regular_file follows a link, so is_symlink is what keeps links to regular files from
        // being deleted.
        if (!sixChars || !it->is_regular_file(e) || it->is_symlink(e))
            continue;
        const auto written = fs::last_write_time(it->path(), e);
        // Files whose time cannot be read, or younger than the minimum, stay; a remove that
        // returns false (already gone) is not counted.
        if (e || now - written < std::chrono::seconds(minimumAgeSeconds))
            continue;
        if (fs::remove(it->path(), e))
            ++removed;
    }
    return removed;
}

QStringList listFiles(const QString& folder) {
    return list(folder, false);
}
QStringList listFolders(const QString& folder) {
    return list(folder, true);
}

} // namespace platform::files
