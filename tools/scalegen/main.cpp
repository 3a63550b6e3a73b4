// scalegen [--centre TABLE] [--no-documents] [N] OUT_DIR: a synthetic content store of N records.
#include "jet/error.h"
#include "scalegenerator.h"
#include "store/layout.h"

#include <QGuiApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    scalegen::Options options;
    // Returns 2 so each failing check can simply return usage().
    const auto usage = [] {
        std::fprintf(stderr,
                     "usage: scalegen [--centre TABLE] [--no-documents] [N] OUT_DIR   (N defaults to 100000)\n");
        return 2;
    };
    // Options must come first; the loop stops at the first argument not starting with "--".
    // "--centre" consumes the following argument, and any other option is a usage error.
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        const QString option = args.takeFirst();
        if (option == QLatin1String("--no-documents"))
            options.documents = false;
        else if (option == QLatin1String("--centre") && !args.isEmpty())
            options.onlyTable = args.takeFirst();
        else
            return usage();
    }
    // With two arguments left they are N and OUT_DIR, and N must parse as a whole number of at
    // least 1; with one left, records keeps its default.
    if (args.size() == 2) {
        bool ok = false;
        options.records = args.takeFirst().toLongLong(&ok);
        if (!ok || options.records < 1)
            return usage();
    }
    if (args.size() != 1)
        return usage();
    // A --centre table must be one that the store layout knows.
    if (!options.onlyTable.isEmpty() && !store::layout::centre(options.onlyTable))
        return usage();
    try {
        scalegen::generate(options, args.first());
    } catch (const jet::Error& e) {
        std::fprintf(stderr, "scalegen: %s\n", qPrintable(e.message()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "scalegen: %s\n", e.what());
        return 1;
    }
    return 0;
}
