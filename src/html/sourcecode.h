#pragma once

#include <QString>

namespace html {

// The source-code paragraphs of a document as the viewer collects them for its source view.
struct SourceCode {
    QString text;       // every collected line preceded by CR LF
    bool found = false; // at least one paragraph of class a2 or a3
};

// Goes through the document's lines: a line whose first 11 characters are "<p class=a2" or
// "<p class=a3" opens a block that runs to the first line ending in "/p>". Each line of a block
// is collected; a line that continues one block and opens the next is collected twice.
SourceCode extractSourceCode(const QString& documentText);

// Reads a document file at a program path in the GBK code page and extracts from it; FileError
// when it cannot be read.
SourceCode readSourceCode(const QString& path);

} // namespace html
