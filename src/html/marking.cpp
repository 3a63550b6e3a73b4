#include "marking.h"

#include "escaping.h"
#include "markingpass.h"

namespace html {

QString countLine(int n, const QString& words) {
    return QStringLiteral("   共找到 ") + QString::number(n) + QStringLiteral(" 个") + words;
}

QString markedText(const QString& found, const QString& openTag) {
    // The found text goes back as text: a '<' or '&' in it must not turn into markup.
    return openTag + escaped(found) + markClose;
}

NextMark markNext(TextRange& range, const QString& word, const QString& openTag) {
    while (range.findText(word)) {
        // A mark is one span: it cannot hold a line break between blocks or cells, and pasting
        // one over it would join them.
        if (range.coversBreak()) {
            range.collapse(false);
            continue;
        }
        const int found = range.start();
        range.select();
        range.pasteHTML(markedText(range.rawText(), openTag));
        range.collapse(false);
        // Marks leave the text as it was, so the next find starts past this one; should a paste
        // ever end before it, stop rather than mark the same place for ever.
        return range.start() <= found ? NextMark::Last : NextMark::Marked;
    }
    return NextMark::None;
}

int markWord(const Document& document, const QString& word, const QString& openTag,
             const std::function<void(int)>& onMatch) {
    if (word.isEmpty())
        return 0;
    int count = 0;
    TextRange range = document.bodyRange();
    for (NextMark next = markNext(range, word, openTag); next != NextMark::None;
         next = markNext(range, word, openTag)) {
        ++count;
        if (next == NextMark::Last)
            break;
        if (onMatch)
            onMatch(count);
    }
    return count;
}

HighlightResult highlightWords(const Document& document, const QString& first, const QString& second,
                               const QString& third) {
    MarkingPass pass(document, first, second, third);
    pass.run();
    return {pass.count(), pass.label()};
}

} // namespace html
