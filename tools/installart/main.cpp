// Draws the installer's pictures into a distribution medium: installart OUT_DIR
#include "install/installpictures.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: installart OUT_DIR\n");
        return 2;
    }
    // Unless the caller has chosen a platform, Qt is set to offscreen. This must happen before the
    // QGuiApplication is constructed, because the application reads the variable.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // A failed write exits with status 1, a usage error with 2.
    if (!install::InstallPictures::writeMedium(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "installart: cannot write the pictures into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
