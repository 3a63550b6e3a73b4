/*
 * Loads a source folder into Sources: every file below it is read as UTF-8 and stored under its
 * "/"-separated path relative to the folder, except the build script, Markdown notes and hidden
 * files. paths() then lists the stored paths, all or those under a prefix, in key order.
 */
#include "sources.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace content {

Sources Sources::fromFolder(const QString& folder) {
    // Made absolute so that relativeFilePath gives paths like "documents/a.txt" whichever working
    // folder the tool runs in.
    const QDir root(QFileInfo(folder).absoluteFilePath());
    if (!root.exists())
        throw std::runtime_error("no such source folder: " + folder.toStdString());
    Sources sources;
    QDirIterator it(root.path(), QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = root.relativeFilePath(path);
        // Build scripts and notes for authors are not content.
        if (relative == QLatin1String("CMakeLists.txt") || relative.endsWith(QLatin1String(".md")) ||
            QFileInfo(relative).fileName().startsWith(QLatin1Char('.')))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + path.toStdString());
        QString text = QString::fromUtf8(file.readAll());
        // Editors on some systems start UTF-8 files with a byte-order mark.
        if (text.startsWith(QChar(0xfeff)))
            text.remove(0, 1);
        // The iterator visits files in no set order, but the map keeps paths sorted, so paths() is
        // still in name order.
        sources.set(relative, text);
    }
    return sources;
}

// "under" is a plain text prefix, so "documents/" selects every file at any depth below that
// folder.
QStringList Sources::paths(const QString& under) const {
    QStringList list;
    for (auto it = files_.cbegin(); it != files_.cend(); ++it)
        if (under.isEmpty() || it.key().startsWith(under))
            list.append(it.key());
    return list;
}

} // namespace content
