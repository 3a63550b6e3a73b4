// The whole-store check of the imported class library: reference_check STORE_DIR [ARCHIVE_DIR]
// prints each count as a table row (the archive folder defaults to the documentation package's).
#include "contentc/referenceimporter.h"
#include "referencecheck.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: reference_check STORE_DIR [ARCHIVE_DIR]\n");
        return 2;
    }
    const QString archives = argc > 2 ? QString::fromLocal8Bit(argv[2]) : content::ReferenceImporter::defaultFolder();
    QElapsedTimer t;
    t.start();
    try {
        for (const ReferenceFigure& f : checkReferenceStore(QString::fromLocal8Bit(argv[1]), archives))
            std::printf("| %s | %lld | %s | %s |\n", qPrintable(f.name), f.value, f.fault ? "0" : "-",
                        qPrintable(f.note));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "reference_check: %s\n", e.what());
        return 1;
    }
    std::printf("| check_seconds | %.1f | - | |\n", t.nsecsElapsed() / 1e9);
    return 0;
}
