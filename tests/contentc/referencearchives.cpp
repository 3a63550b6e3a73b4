/*
 * Builds the reference fixture's zip archives in a temporary folder, one archive for each fixture
 * folder. netdocs and cs-errors are always built; ecma334 is built only on request. Any netdocs
 * file named as damaged is stored uncompressed and then has one byte altered on disk, so its
 * checksum fails when it is read. Further entries can be added to a built archive, and a minimal
 * type document can be made for such an entry.
 */
#include "referencearchives.h"

#include <QDir>
#include <QFile>
#include <stdexcept>
#include <zip.h>

QString ReferenceArchives::fixture() {
    return qEnvironmentVariable("DEX_SOURCE_DIR") + QStringLiteral("/tests/contentc/reference");
}

ReferenceArchives::ReferenceArchives(bool withSpec, const QStringList& damaged) {
    // Only netdocs takes the damaged names. The && stops at the first archive that fails, and the
    // constructor then throws.
    bool ok = zipFolder(fixture() + "/netdocs", dir_.file("netdocs.zip"), damaged) &&
              zipFolder(fixture() + "/cs-errors", dir_.file("cs-errors.zip"));
    if (withSpec)
        ok = ok && zipFolder(fixture() + "/ecma334", dir_.file("ecma334.zip"));
    if (!ok)
        throw std::runtime_error("cannot zip the reference fixture");
}

bool ReferenceArchives::zipFolder(const QString& folder, const QString& target, const QStringList& damaged) {
    int error = 0;
    // ZIP_TRUNCATE starts from an empty archive even when the target already exists.
    zip_t* z = zip_open(QFile::encodeName(target).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z)
        return false;
    // libzip reads these buffers only at zip_close, so every file's bytes are held here until
    // then.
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
        // Storing the entry uncompressed leaves its original bytes verbatim in the archive, so the
        // search below can find them.
        if (damaged.contains(names[i]))
            zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    if (zip_close(z) != 0)
        return false;
    // For each damaged name, the file is read, that entry's bytes are found, and bit 0x20 of its
    // middle byte is flipped. Example: a 100-byte entry found at offset 40 has byte 90 changed.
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

bool ReferenceArchives::addEntries(const QString& archive, const QList<std::pair<QString, QByteArray>>& entries) {
    int error = 0;
    // Without ZIP_TRUNCATE, the entries already in the archive are kept.
    zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE, &error);
    if (!z)
        return false;
    for (const auto& [name, bytes] : entries) {
        zip_source_t* source = zip_source_buffer(z, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        // With flags 0, a name that is already in the archive fails. The archive is then discarded
        // unchanged.
        if (zip_file_add(z, name.toUtf8().constData(), source, 0) < 0) {
            zip_source_free(source);
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;
}

// Splits the name at its last dot: "Demo.Web.Widget" gives the type name "Widget" and the assembly
// "Demo.Web". The prolog goes between the XML declaration and the Type element, and the summary is
// inserted as given, without escaping.
QByteArray ReferenceArchives::typeEntry(const QString& fullName, const QByteArray& summary, const QByteArray& prolog) {
    const QByteArray full = fullName.toUtf8();
    const QByteArray name = full.mid(full.lastIndexOf('.') + 1);
    const QByteArray assembly = full.left(full.lastIndexOf('.'));
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + prolog + "<Type Name=\"" + name + "\" FullName=\"" + full +
           "\"><TypeSignature Language=\"C#\" Value=\"public class " + name + "\" /><AssemblyInfo><AssemblyName>" +
           assembly + "</AssemblyName></AssemblyInfo><Docs><summary>" + summary + "</summary></Docs><Members /></Type>";
}
