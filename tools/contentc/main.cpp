// contentc SOURCE_DIR OUT_DIR: compiles content sources into a content store.
#include "compiler.h"
#include "jet/error.h"
#include "sourceerror.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: contentc SOURCE_DIR OUT_DIR\n");
        return 2;
    }
    // Pictures are drawn with Qt's painter; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString sourceDir = QString::fromLocal8Bit(argv[1]);
    const QString outDir = QString::fromLocal8Bit(argv[2]);
    try {
        content::Compiler::compileFolder(sourceDir, outDir);
    } catch (const content::SourceError& e) {
        for (const content::Diagnostic& d : e.diagnostics()) {
            content::Diagnostic shown = d;
            shown.file = QDir(sourceDir).filePath(d.file);
            std::fprintf(stderr, "%s\n", qPrintable(shown.toString()));
        }
        std::fprintf(stderr, "contentc: %lld error(s); %s is unchanged\n", qlonglong(e.diagnostics().size()), argv[2]);
        return 1;
    } catch (const jet::Error& e) {
        std::fprintf(stderr, "contentc: %s\n", qPrintable(e.message()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "contentc: %s\n", e.what());
        return 1;
    }
    return 0;
}
