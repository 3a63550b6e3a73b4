#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

struct zip;

namespace content {

// A zip archive opened for reading (libzip). Errors are std::runtime_error saying why; the caller
// names the archive and the entry. One bad entry never makes the whole archive unreadable: an entry
// that is damaged, too large or whose name is not unique is refused when it is read.
class ZipArchive {
public:
    // What one entry may take, unpacked. The largest real entry is 1.7 MB; this leaves a wide margin
    // and still bounds the memory of a hostile archive (a zip bomb declaring or unpacking to gigabytes).
    static constexpr qint64 entryLimit = 16 * 1024 * 1024;

    explicit ZipArchive(const QString& path);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Each name once, in the archive's order.
    QStringList names() const;
    bool contains(const QString& name) const;
    QByteArray read(const QString& name) const;

private:
    zip* archive_ = nullptr;
    QStringList names_;
    QHash<QString, qint64> index_; // -1 for a name that several entries share
};

} // namespace content
