#pragma once

#include "referencelinks.h"
#include "sources.h"
#include "storemodel.h"

#include <QString>

namespace content {

// Turns content sources into the model of a store: catalogue files ("centres/TABLE.txt"),
// documents ("documents/**.txt"), fixed pages ("pages/*.txt": home, welcome, report), index terms
// ("index.txt") and the personal code catalogue ("personal/"). Checks everything and throws
// SourceError with the file and line of every problem. Draws pictures, so it needs (or creates)
// a QGuiApplication.
class SourceCompiler {
public:
    // highlightCode false writes code blocks without colours. With links, the documents and the
    // home and report pages link the names of the imported reference they mention.
    static StoreModel compile(const Sources& sources, bool highlightCode = true, const ReferenceLinks* links = nullptr);
    // The language of a code block without a tag, by centre table ("" for the fixed pages).
    static QString defaultCodeLanguage(const QString& table);
};

} // namespace content
