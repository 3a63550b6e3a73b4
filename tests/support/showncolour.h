#pragma once

#include <QColor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace testsupport {

// The colour a character of a shown document is drawn in: its own format's, unless a format laid
// over its line (as syntax colouring lays them) sets one.
inline QColor shownColour(QTextDocument* doc, int position) {
    QTextCursor cursor(doc);
    cursor.setPosition(position + 1);
    QColor colour = cursor.charFormat().foreground().color();
    const QTextBlock block = doc->findBlock(position);
    const int column = position - block.position();
    for (const QTextLayout::FormatRange& r : block.layout()->formats())
        if (column >= r.start && column < r.start + r.length && r.format.hasProperty(QTextFormat::ForegroundBrush))
            colour = r.format.foreground().color();
    return colour;
}

} // namespace testsupport
