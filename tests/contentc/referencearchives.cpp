#include "referencearchives.h"

#include <QDir>
#include <QFile>
#include <stdexcept>
#include <zip.h>

QString ReferenceArchives::fixture() {
    return qEnvironmentVariable("DEX_SOURCE_DIR") + QStringLiteral("/tests/contentc/reference");
}

ReferenceArchives::ReferenceArchives(bool withSpec, const QStringList& damaged) {
    bool ok = zipFolder(fixture() + "/netdocs", dir_.file("netdocs.zip"), damaged) &&
              zipFolder(fixture() + "/cs-errors", dir_.file("cs-errors.zip"));
    if (withSpec)
        ok = ok && zipFolder(fixture() + "/ecma334", dir_.file("ecma334.zip"));
    if (!ok)
        throw std::runtime_error("cannot zip the reference fixture");
}

bool ReferenceArchives::zipFolder(const QString& folder, const QString& target, const QStringList& damaged) {
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(target).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z)
        return false;
    QList<QByteArray> keep;
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    for (const QString& name : names) {
        QFile f(folder + QLatin1Char('/') + name);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        keep.append(f.readAll());
    }
    for (int i = 0; i < names.size(); ++i) {
        zip_source_t* source = zip_source_buffer(z, keep[i].constData(), zip_uint64_t(keep[i].size()), 0);
        const zip_int64_t index = zip_file_add(z, names[i].toUtf8().constData(), source, ZIP_FL_OVERWRITE);
        if (index < 0)
            return false;
        if (damaged.contains(names[i]))
            zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    if (zip_close(z) != 0)
        return false;
    for (const QString& name : damaged) {
        QFile f(target);
        if (!f.open(QIODevice::ReadWrite))
            return false;
        QByteArray bytes = f.readAll();
        const QByteArray original = keep[names.indexOf(name)];
        const qsizetype at = bytes.indexOf(original);
        if (at < 0)
            return false;
        bytes[at + original.size() / 2] = char(bytes[at + original.size() / 2] ^ 0x20);
        f.seek(0);
        f.write(bytes);
    }
    return true;
}
