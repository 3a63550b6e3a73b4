#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Line-oriented GBK text files at program paths. Lines are read with CR LF or LF endings and
// written with CR LF. Failures are FileError.
class GbkTextFile {
public:
    static QStringList readLines(const QString& path);
    static QString readAll(const QString& path);
    // Replaces the file whole, as files::writeAll does.
    static void writeLines(const QString& path, const QStringList& lines);
    // Adds lines at the end, as a whole rewrite too.
    static void appendLines(const QString& path, const QStringList& lines);
};

} // namespace platform
