/*
 * Validates and normalises a destination typed as "X:\...", and creates or removes its folder
 * levels. folder and onUnknownDrive share the same drive pattern and DriveTable lookup.
 * fileInTheWay walks the path from the drive down. createAll first collects the missing levels
 * from the inside out, then creates them outermost first and undoes its own work through
 * removeIfEmpty on failure.
 */
#include "destinationpath.h"

#include "platform/drivetable.h"
#include "platform/fileerror.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <QDir>
#include <QRegularExpression>

namespace install {

std::optional<QString> DestinationPath::folder(const QString& typed) {
    QString text = typed.trimmed();
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:\\\\"));
    if (!drive.match(text).hasMatch())
        return std::nullopt;
    if (!platform::DriveTable::instance().folder(text.at(0).toUpper()))
        return std::nullopt;
    // Trailing backslashes are dropped, but the root keeps its own: "C:\a\\" becomes "C:\a".
    while (text.length() > 3 && text.endsWith(QLatin1Char('\\')))
        text.chop(1);
    // Each name after "X:\" must be non-empty, so a doubled backslash or a bare root fails.
    const QStringList names = text.mid(3).split(QLatin1Char('\\'));
    static const QRegularExpression forbidden(QStringLiteral("[<>:\"/|?*\\x00-\\x1f]"));
    for (const QString& name : names) {
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(forbidden) ||
            name.trimmed() != name)
            return std::nullopt;
    }
    // Only the drive letter is upper-cased; names keep their case, so "c:\Dex" gives "C:\Dex".
    return text.left(2).toUpper() + text.mid(2);
}

bool DestinationPath::onUnknownDrive(const QString& typed) {
    const QString text = typed.trimmed();
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:\\\\"));
    return drive.match(text).hasMatch() && !platform::DriveTable::instance().folder(text.at(0).toUpper());
}

QString DestinationPath::fileInTheWay(const QString& folder) {
    // Starting at 2 skips the root's backslash, so for "C:\a\b" the levels checked are "C:\a" and
    // then "C:\a\b". The first level that is not a folder decides: a file there is returned, and
    // nothing there yields empty.
    qsizetype at = 2;
    while (at >= 0 && at < folder.length()) {
        at = folder.indexOf(QLatin1Char('\\'), at + 1);
        const QString level = at < 0 ? folder : folder.left(at);
        if (platform::files::folderExists(level))
            continue;
        return platform::files::exists(level) ? level : QString();
    }
    return {};
}

QStringList DestinationPath::createAll(const QString& folder) {
    QStringList missing;
    QString level = folder;
    // Walks up until a level exists or only the root remains. "C:\a" cut at its last backslash
    // gives "C:", which gets its backslash back so the root is tested as "C:\".
    while (level.length() > 3 && !platform::files::folderExists(level)) {
        // An existing non-folder level fails the whole request before anything is created.
        if (platform::files::exists(level))
            throw platform::FileError(platform::PathFileAccessError, level);
        missing.prepend(level);
        level = level.left(level.lastIndexOf(QLatin1Char('\\')));
        if (level.length() == 2)
            level += QLatin1Char('\\');
    }
    QStringList created;
    try {
        for (const QString& path : missing) {
            platform::files::createFolder(path);
            created << path;
        }
    } catch (...) {
        // Only the levels this call made are removed, and only when empty. The original error is
        // then rethrown.
        removeIfEmpty(created);
        throw;
    }
    return created;
}

void DestinationPath::removeIfEmpty(const QStringList& created) {
    for (auto it = created.crbegin(); it != created.crend(); ++it) {
        try {
            // Each on its own: a level already gone or still holding something leaves its parent to
            // its own check.
            QDir dir(platform::hostPath(*it));
            if (dir.exists() && dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
                dir.rmdir(dir.absolutePath());
        } catch (...) {
        }
    }
}

} // namespace install
