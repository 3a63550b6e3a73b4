#include "ziparchive.h"

#include <QFile>
#include <stdexcept>
#include <zip.h>

namespace content {

ZipArchive::ZipArchive(const QString& path) {
    int error = 0;
    // No ZIP_CHECKCONS: it turns one inconsistent or duplicated entry into an error for the whole
    // archive. Each entry is checked when it is read instead (local header, size, checksum).
    archive_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive_) {
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        const std::string message = zip_error_strerror(&e);
        zip_error_fini(&e);
        throw std::runtime_error(message);
    }
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(archive_, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!raw)
            continue;
        const QString name = QString::fromUtf8(raw);
        const auto it = index_.find(name);
        if (it == index_.end()) {
            index_.insert(name, i);
            names_.append(name);
        } else {
            it.value() = -1;
        }
    }
}

ZipArchive::~ZipArchive() {
    if (archive_)
        zip_discard(archive_);
}

QStringList ZipArchive::names() const {
    return names_;
}

bool ZipArchive::contains(const QString& name) const {
    return index_.contains(name);
}

QByteArray ZipArchive::read(const QString& name) const {
    const auto fail = [](const std::string& why) { return std::runtime_error(why); };
    const qint64 index = index_.value(name, -2);
    if (index == -2)
        throw fail("no such entry");
    // Which of the entries is the real one cannot be told.
    if (index == -1)
        throw fail("several entries have this name");
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive_, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        throw fail(zip_strerror(archive_));
    if (st.size > zip_uint64_t(entryLimit))
        throw fail("entry of " + std::to_string(st.size) + " bytes is larger than the " +
                   std::to_string(entryLimit / (1024 * 1024)) + " MiB an entry may take");
    zip_file_t* file = zip_fopen_index(archive_, zip_uint64_t(index), 0);
    if (!file)
        throw fail(zip_strerror(archive_));
    QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
    const zip_int64_t got = zip_fread(file, bytes.data(), st.size);
    // The data must end where the header says: a stream that unpacks to more is refused unread.
    char extra = 0;
    const zip_int64_t more = got >= 0 && zip_uint64_t(got) == st.size ? zip_fread(file, &extra, 1) : 0;
    // Closing checks the entry's CRC: a damaged entry fails here if not before.
    const std::string readError = got < 0 || more < 0 ? zip_file_strerror(file) : std::string();
    const int closed = zip_fclose(file);
    if (got < 0 || more < 0)
        throw fail(readError);
    if (zip_uint64_t(got) != st.size)
        throw fail("entry is shorter than its header says");
    if (more > 0)
        throw fail("entry is longer than its header says");
    if (closed != 0)
        throw fail("damaged entry (checksum)");
    return bytes;
}

} // namespace content
