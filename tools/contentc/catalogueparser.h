#pragma once

#include "sourceerror.h"

#include <QList>
#include <QString>

namespace content {

// One line of a catalogue file: an entry with its information number.
struct CatalogueEntry {
    int line = 0;
    int level = 1; // 1 for the top level
    QString xxbh;  // prefix + 2 digits at level 1, + 4 digits a level below
    QString title;
    QString document; // name of its document, empty for a chapter without one
};

// Catalogue files: one entry a line, two blanks of indentation a level, "#" comments.
//   [SEG] TITLE -> DOCUMENT
// SEG (optional) is the entry's own part of its number: 2 digits at level 1, 4 below; without it
// the entry takes the number after its previous sibling's (11 and 1001 for a first child).
// Numbers of siblings must ascend, so the file order is the catalogue order.
class CatalogueParser {
public:
    static constexpr int maxLevel = 7;

    static QList<CatalogueEntry> parse(const QString& prefix, const QString& text, const QString& file,
                                       Diagnostics& diagnostics);
};

} // namespace content
