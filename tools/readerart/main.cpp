// Draws the reader's numbered pictures into the pack the reader is built with: readerart OUT_FILE
#include "reader/readerpictures.h"
#include "widgets/pictures.h"

#include <QFile>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: readerart OUT_FILE\n");
        return 2;
    }
    // Selects offscreen before QGuiApplication is built, unless the caller has set a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Registration must come before ids() and pack(), so that the pack holds every registered
    // picture.
    reader::registerPictures();
    const QByteArray pack = widgets::Pictures::pack(widgets::Pictures::ids());
    QFile out(QString::fromLocal8Bit(argv[1]));
    // A failed open, a short write or a failed flush each exit with status 1; a usage error exits
    // with 2.
    if (!out.open(QIODevice::WriteOnly) || out.write(pack) != pack.size() || !out.flush()) {
        std::fprintf(stderr, "readerart: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
