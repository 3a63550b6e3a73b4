/*
 * Translates between program paths, which use drive letters and backslashes, and host paths, using
 * the shared DriveTable to map drives to folders. hostPath replaces a drive letter or a leading
 * backslash with the mapped folder, normalises the separators and then fixes letter case through
 * resolveCase. programPath finds the drive that holds a cleaned host path and rebuilds the
 * "X:\rest" form. applicationFolder is programPath applied to the executable's folder.
 */
#include "paths.h"

#include "drivetable.h"
#include "fileerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {

// Only an ASCII letter followed by a colon counts: "C:" and "c:x" match, but "1:" or a non-ASCII
// letter does not.
bool hasDriveLetter(const QString& path) {
    return path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).unicode() < 128 && path.at(0).isLetter();
}

// Follows the components of a path that does not exist exactly, matching names without regard
// to case; components that match nothing are kept as given.
QString resolveCase(const QString& path) {
    // A path that exists costs one check; only missing paths are walked component by component.
    if (QFileInfo::exists(path))
        return path;
    const bool absolute = path.startsWith(QLatin1Char('/'));
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // current is the host path built so far and is used for the lookups, starting at / or at the
    // working folder "."; result is what gets returned, so a relative input stays relative.
    QString current = absolute ? QStringLiteral("/") : QStringLiteral(".");
    QString result = absolute ? QStringLiteral("") : QString();
    bool lost = false;
    for (const QString& part : parts) {
        QString name = part;
        // Once a component matches nothing, lost stops every later lookup, since nothing below a
        // missing folder can be listed. "." and ".." are kept as given.
        if (!lost && part != QLatin1String(".") && part != QLatin1String("..")) {
            const QString exact = current + QLatin1Char('/') + part;
            if (!QFileInfo::exists(exact)) {
                QDir dir(current);
                const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
                // The first listed entry equal to the part without regard to case is used, so when
                // several entries differ only in case, the listing order decides.
                auto it = std::find_if(entries.cbegin(), entries.cend(), [&](const QString& e) {
                    return e.compare(part, Qt::CaseInsensitive) == 0;
                });
                if (it != entries.cend())
                    name = *it;
                else
                    lost = true;
            }
        }
        current += QLatin1Char('/') + name;
        if (result.isEmpty() && !absolute)
            result = name;
        else
            result += QLatin1Char('/') + name;
    }
    // Each part adds its own leading slash, so an absolute path with no parts leaves result empty
    // and "/" is returned.
    if (absolute && result.isEmpty())
        return QStringLiteral("/");
    return result;
}

} // namespace

QString hostPath(const QString& path) {
    QString rest;
    QString base;
    const DriveTable& drives = DriveTable::instance();
    // For example, with E mapped to /mnt/e, "e:\orvane\x" upper-cases its letter, takes base
    // /mnt/e and rest "\orvane\x", and ends below as /mnt/e/orvane/x.
    if (hasDriveLetter(path)) {
        const QChar letter = path.at(0).toUpper();
        const auto folder = drives.folder(letter);
        if (!folder)
            throw FileError(DeviceUnavailable, path, QStringLiteral("drive %1: is not mapped").arg(letter));
        base = *folder;
        rest = path.mid(2);
    } else if (path.startsWith(QLatin1Char('\\'))) {
        const auto folder = drives.folder(drives.currentDrive());
        if (!folder)
            throw FileError(DeviceUnavailable, path);
        base = *folder;
        rest = path;
    } else {
        rest = path;
    }
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString joined;
    if (base.isEmpty())
        joined = rest;
    else if (rest.isEmpty())
        joined = base;
    else
        joined = base + (rest.startsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + rest;
    // Collapse doubled separators ("C:\\x" and the like) without resolving "..": that is the caller's call.
    while (joined.contains(QLatin1String("//")))
        joined.replace(QLatin1String("//"), QLatin1String("/"));
    // A trailing slash is dropped, except for the root "/" itself.
    if (joined.size() > 1 && joined.endsWith(QLatin1Char('/')))
        joined.chop(1);
    return resolveCase(joined);
}

QString programPath(const QString& host) {
    const QString clean = QDir::cleanPath(host);
    const DriveTable& drives = DriveTable::instance();
    // The drive is looked up on the cleaned path, and the rest is cut from that same cleaned path
    // so that the lengths agree.
    const auto letter = drives.driveOf(clean);
    if (!letter)
        return host;
    const QString folder = *drives.folder(*letter);
    // A drive mapped to / keeps the whole path as its rest; otherwise the folder's length is cut
    // off. With E at /mnt/e, /mnt/e/orvane gives "\orvane", so the result is "E:\orvane".
    QString rest = folder == QLatin1String("/") ? clean : clean.mid(folder.size());
    rest.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // The drive folder itself leaves an empty rest, which becomes "\" so that the result reads
    // "E:\".
    if (rest.isEmpty())
        rest = QStringLiteral("\\");
    return QString(*letter) + QLatin1Char(':') + rest;
}

QString applicationFolder() { return programPath(QCoreApplication::applicationDirPath()); }

} // namespace platform
