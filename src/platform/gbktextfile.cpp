#include "gbktextfile.h"

#include "fileerror.h"
#include "files.h"
#include "gbk.h"
#include "paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace platform {

namespace {

QByteArray readBytes(const QString& path) {
    return files::readAll(path);
}

// Appending rewrites the whole file: a write cut short (a kill, a full disk) then leaves the old
// lines whole and no part of a new one.
void appendBytes(const QString& path, const QStringList& lines) {
    QByteArray bytes;
    try {
        bytes = files::readAll(path);
    } catch (const FileError& e) {
        if (e.number() != FileNotFound)
            throw;
    }
    for (const QString& line : lines)
        bytes += gbk::encode(line) + "\r\n";
    files::writeAll(path, bytes);
}

} // namespace

QString GbkTextFile::readAll(const QString& path) {
    return gbk::decode(readBytes(path));
}

QStringList GbkTextFile::readLines(const QString& path) {
    QString text = readAll(path);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final line break ends the last line; it does not start an empty one.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void GbkTextFile::writeLines(const QString& path, const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += gbk::encode(line) + "\r\n";
    files::writeAll(path, bytes);
}

void GbkTextFile::appendLines(const QString& path, const QStringList& lines) {
    appendBytes(path, lines);
}

} // namespace platform
