#pragma once

#include "document.h"

#include <QString>
#include <functional>
#include <optional>

// Marking words in a shown document: the highlighting pass after each routing, the toolbar's
// find and the keyword explanation all insert coloured spans through text ranges.
namespace html {

inline const QString markRed = QStringLiteral("<span style='background:RED'>");
inline const QString markBlue = QStringLiteral("<span style='background:blue'>");
inline const QString markGreen = QStringLiteral("<span style='background:green'>");
inline const QString markClose = QStringLiteral("</span>");

// Marks every occurrence of word in the body (not case-sensitive): find it, paste openTag + the
// text as found + markClose in its place, collapse to the end, go on. onMatch runs after each
// mark with the count so far. Returns the count. An empty word marks nothing.
int markWord(const Document& document, const QString& word, const QString& openTag,
             const std::function<void(int)>& onMatch = {});

enum class NextMark {
    None,   // no occurrence left
    Marked, // one more marked
    Last,   // one more marked, and the range could not move past it: stop here
};
// Marks the next occurrence of word from the range's start (see markWord), leaving the range
// collapsed after the mark.
NextMark markNext(TextRange& range, const QString& word, const QString& openTag);

// The marked form of a found text: openTag + the text (as text, not markup) + markClose.
QString markedText(const QString& found, const QString& openTag);
// The count line of the search-count strip: "   共找到 " + n + " 个" + words.
QString countLine(int n, const QString& words);

struct HighlightResult {
    int count = 0;
    // The count line for the search-count strip; none when no word gave one.
    std::optional<QString> label;
};

// The highlighting pass: the first word red, the second blue, the third green, and the count line
// as it stands at the end ("   共找到 " + n + " 个" + the words joined by "或").
HighlightResult highlightWords(const Document& document, const QString& first, const QString& second,
                               const QString& third);

} // namespace html
