/*
 * Installs a store that was written into a staging folder. The constructor creates the target and
 * a hidden staging folder beside it; the caller fills the staging folder; install() then checks
 * every file and folder clash, moves each staged file over its target path, deletes the files the
 * old manifest lists and the new store lacks, writes the new manifest and removes the staging
 * folder. If install() is never reached, the destructor removes the staging folder and the target
 * keeps its previous files.
 */
#include "storeinstaller.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace content {

namespace fs = std::filesystem;

namespace {

fs::path toPath(const QString& path) {
    return fs::path(path.toStdString());
}

// Adds the operating system's error text to the message, so a failed move or mkdir says why.
[[noreturn]] void fail(const QString& what, const std::error_code& ec) {
    throw std::runtime_error(what.toStdString() + ": " + ec.message());
}

// Moves one file into place; across file systems it copies beside the target first, so that
// the replacement itself is still a rename.
void moveInto(const QString& from, const QString& to) {
    std::error_code ec;
    fs::create_directories(toPath(to).parent_path(), ec);
    if (ec)
        fail(QStringLiteral("cannot create the folder of ") + to, ec);
    if (fs::is_directory(toPath(to)))
        throw std::runtime_error(to.toStdString() + " is a folder; the store needs a file there");
    // A rename replaces an existing file in one step; only the cross-device error falls through to
    // the copy below.
    fs::rename(toPath(from), toPath(to), ec);
    if (!ec)
        return;
    if (ec != std::errc::cross_device_link)
        fail(QStringLiteral("cannot move ") + from + QStringLiteral(" to ") + to, ec);
    // The copy lands beside the target, on its file system, so that the final rename still
    // replaces the old file in one step; overwrite_existing lets a leftover ".contentc-new" file
    // be reused.
    const QString beside = to + QStringLiteral(".contentc-new");
    fs::copy_file(toPath(from), toPath(beside), fs::copy_options::overwrite_existing, ec);
    if (!ec)
        fs::rename(toPath(beside), toPath(to), ec);
    if (ec)
        fail(QStringLiteral("cannot move ") + from + QStringLiteral(" to ") + to, ec);
}

// Removes the folders a deleted file leaves empty, up to (not including) the target.
void removeEmptyParents(const QString& target, QString relative) {
    for (;;) {
        const qsizetype slash = relative.lastIndexOf(QLatin1Char('/'));
        // Climbs one folder at a time: for "a/b/c.txt" it tries rmdir "a/b", then "a". rmdir fails
        // on a folder that still holds anything, which ends the climb; a path with no slash stops
        // at once.
        if (slash <= 0)
            return;
        relative.truncate(slash);
        if (!QDir(target).rmdir(relative))
            return;
    }
}

} // namespace

QString StoreInstaller::manifestName() {
    return QStringLiteral(".contentc-store");
}

QStringList StoreInstaller::readManifest(const QString& target) {
    QFile file(target + QLatin1Char('/') + manifestName());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList list;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            list.append(QString::fromUtf8(line.trimmed()));
    return list;
}

StoreInstaller::StoreInstaller(const QString& target) : target_(QDir(target).absolutePath()) {
    if (!QDir().mkpath(target_))
        throw std::runtime_error("cannot create " + target_.toStdString());
    const QFileInfo info(target_);
    // The staging folder shares the target's parent, so the moves are normally plain renames:
    // target "/x/store" gives "/x/.store.contentc-" followed by six random characters.
    QTemporaryDir staging(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                          QStringLiteral(".contentc-XXXXXX"));
    if (!staging.isValid())
        throw std::runtime_error("cannot create a staging folder beside " + target_.toStdString() + ": " +
                                 staging.errorString().toStdString());
    // The QTemporaryDir is a local and would delete the folder when it goes out of scope;
    // install() and the destructor remove it instead.
    staging.setAutoRemove(false);
    staging_ = staging.path();
}

StoreInstaller::~StoreInstaller() {
    if (!staging_.isEmpty())
        QDir(staging_).removeRecursively();
}

void StoreInstaller::install() {
    QStringList files;
    const QDir staging(staging_);
    // Hidden files are included so that staged dotfiles are installed too.
    QDirIterator it(staging_, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(staging.relativeFilePath(it.next()));
    // Sorted so that the manifest lists the files in name order.
    files.sort();

    // Everything that could stop the moves is checked before the first one.
    QSet<QString> checkedFolders;
    // For "a/b/c.txt" the target must not hold a folder named "a/b/c.txt" nor files named "a/b" or
    // "a". A folder already checked for an earlier file ends the climb, so shared parents are
    // looked at once.
    for (const QString& relative : std::as_const(files)) {
        QString ancestor = relative;
        for (;;) {
            if (ancestor != relative && checkedFolders.contains(ancestor))
                break;
            if (ancestor != relative)
                checkedFolders.insert(ancestor);
            const QFileInfo info(target_ + QLatin1Char('/') + ancestor);
            if (ancestor == relative ? info.isDir() : (info.exists() && !info.isDir()))
                throw std::runtime_error((target_ + QLatin1Char('/') + ancestor).toStdString() +
                                         (ancestor == relative ? " is a folder; the store needs a file there"
                                                               : " is a file; the store needs a folder there"));
            const qsizetype slash = ancestor.lastIndexOf(QLatin1Char('/'));
            if (slash <= 0)
                break;
            ancestor.truncate(slash);
        }
    }

    // Read before anything moves; only files it names are ever deleted, so the reader's and the
    // user's own files stay.
    const QStringList previous = readManifest(target_);
    for (const QString& relative : std::as_const(files))
        moveInto(staging_ + QLatin1Char('/') + relative, target_ + QLatin1Char('/') + relative);

    const QSet<QString> current(files.cbegin(), files.cend());
    for (const QString& relative : previous) {
        // Only plain relative paths below the target: a damaged manifest must not reach outside.
        if (current.contains(relative) || relative.startsWith(QLatin1Char('/')) ||
            relative.contains(QLatin1String("..")))
            continue;
        const QString path = target_ + QLatin1Char('/') + relative;
        // Only regular files are deleted; a removal that fails is left as it is and its folders
        // are kept.
        if (QFileInfo(path).isFile() && QFile::remove(path))
            removeEmptyParents(target_, relative);
    }

    // QSaveFile writes a temporary file and renames it on commit, so the manifest holds either the
    // old list or the whole new one.
    QSaveFile manifest(target_ + QLatin1Char('/') + manifestName());
    if (!manifest.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the store manifest in " + target_.toStdString());
    // An empty store writes just "\n", which readManifest reads back as an empty list because it
    // skips blank lines.
    manifest.write(files.join(QLatin1Char('\n')).toUtf8() + '\n');
    if (!manifest.commit())
        throw std::runtime_error("cannot write the store manifest in " + target_.toStdString());

    QDir(staging_).removeRecursively();
    // Cleared so that the destructor finds nothing left to remove.
    staging_.clear();
}

} // namespace content
