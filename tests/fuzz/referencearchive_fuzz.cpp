// The reference importer over one archive in the documentation format: the input is the class
// library's netdocs.zip (libzip, libxml2, the entity count, the class library pages).
#include "contentc/referenceimporter.h"
#include "contentc/sourcecompiler.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    static const content::StoreModel empty = content::SourceCompiler::compile(content::Sources());
    QFile archive(dir.filePath(QStringLiteral("netdocs.zip")));
    if (!archive.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    archive.write(reinterpret_cast<const char*>(data), qint64(size));
    archive.close();
    content::StoreModel model = empty;
    content::ReferenceImporter importer(dir.path());
    importer.import(model, [](const content::StoreFile&) {});
    return 0;
}
