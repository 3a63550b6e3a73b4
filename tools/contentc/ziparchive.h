#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct zip;

namespace content {

// A zip archive opened for reading (libzip). Errors are std::runtime_error naming the archive and,
// for a single entry, the entry.
class ZipArchive {
public:
    explicit ZipArchive(const QString& path);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    QStringList names() const;
    bool contains(const QString& name) const;
    QByteArray read(const QString& name) const;

private:
    QString path_;
    zip* archive_ = nullptr;
};

} // namespace content
