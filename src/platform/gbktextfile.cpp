#include "gbktextfile.h"

#include "fileerror.h"
#include "gbk.h"
#include "paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace platform {

namespace {

QByteArray readBytes(const QString& path) {
    const QString host = hostPath(path);
    QFile file(host);
    if (!file.open(QIODevice::ReadOnly)) {
        const QFileInfo info(host);
        if (!info.exists())
            throw FileError(info.absoluteDir().exists() ? FileNotFound : PathNotFound, path);
        throw FileError(info.isDir() ? PathFileAccessError : PermissionDenied, path);
    }
    return file.readAll();
}

void writeBytes(const QString& path, const QStringList& lines, QIODevice::OpenMode mode) {
    const QString host = hostPath(path);
    QFile file(host);
    if (!file.open(mode)) {
        const QFileInfo info(host);
        throw FileError(info.absoluteDir().exists() ? PermissionDenied : PathNotFound, path);
    }
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += gbk::encode(line) + "\r\n";
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw FileError(FileError::numberForErrno(errno), path);
}

} // namespace

QString GbkTextFile::readAll(const QString& path) { return gbk::decode(readBytes(path)); }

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
    writeBytes(path, lines, QIODevice::WriteOnly | QIODevice::Truncate);
}

void GbkTextFile::appendLines(const QString& path, const QStringList& lines) {
    writeBytes(path, lines, QIODevice::WriteOnly | QIODevice::Append);
}

} // namespace platform
