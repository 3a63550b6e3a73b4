// The content compiler's source parsers: catalogue files, document files and the document markup.
#include "contentc/catalogueparser.h"
#include "contentc/documentsource.h"
#include "contentc/markup.h"

#include <QString>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString file = QStringLiteral("fuzz.txt");
    content::Diagnostics diagnostics;
    // The same input text goes through every parser in turn, and all of them report into one
    // Diagnostics.
    content::CatalogueParser::parse(QStringLiteral("1012"), text, file, diagnostics);
    // Each document the file parser finds is rendered from its own body, as the compiler would.
    for (const content::DocumentSource& d : content::DocumentSource::parseFile(text, file, diagnostics))
        content::Markup::render(d.name, d.body, file, diagnostics);
    // The whole input is also numbered from 1 as markup lines, so the renderer sees text no
    // document file would yield.
    QList<content::SourceLine> lines;
    int number = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        lines.append({++number, line});
    content::Markup::render(QStringLiteral("t"), lines, file, diagnostics);
    return 0;
}
