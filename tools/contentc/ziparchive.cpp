#include "ziparchive.h"

#include <QFile>
#include <stdexcept>
#include <zip.h>

namespace content {

ZipArchive::ZipArchive(const QString& path) : path_(path) {
    int error = 0;
    archive_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive_) {
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        const std::string message = zip_error_strerror(&e);
        zip_error_fini(&e);
        throw std::runtime_error(path.toStdString() + ": " + message);
    }
}

ZipArchive::~ZipArchive() {
    if (archive_)
        zip_discard(archive_);
}

QStringList ZipArchive::names() const {
    QStringList list;
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < count; ++i)
        if (const char* name = zip_get_name(archive_, zip_uint64_t(i), ZIP_FL_ENC_GUESS))
            list.append(QString::fromUtf8(name));
    return list;
}

bool ZipArchive::contains(const QString& name) const {
    return zip_name_locate(archive_, name.toUtf8().constData(), 0) >= 0;
}

QByteArray ZipArchive::read(const QString& name) const {
    const auto fail = [&](const std::string& why) {
        return std::runtime_error(path_.toStdString() + ": " + name.toStdString() + ": " + why);
    };
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(archive_, name.toUtf8().constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        throw fail(zip_strerror(archive_));
    zip_file_t* file = zip_fopen(archive_, name.toUtf8().constData(), 0);
    if (!file)
        throw fail(zip_strerror(archive_));
    QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
    const zip_int64_t got = zip_fread(file, bytes.data(), st.size);
    // Closing checks the entry's CRC: a damaged entry fails here if not before.
    const std::string readError = got < 0 ? zip_file_strerror(file) : std::string();
    const int closed = zip_fclose(file);
    if (got < 0)
        throw fail(readError);
    if (zip_uint64_t(got) != st.size)
        throw fail("entry is shorter than its header says");
    if (closed != 0)
        throw fail("damaged entry (checksum)");
    return bytes;
}

} // namespace content
