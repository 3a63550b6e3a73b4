#pragma once

#include <QString>
#include <QStringView>

namespace html {

// The classes the content compiler gives coloured runs of code (<span class=k>) and their colours:
// a calm palette on which the search marks' red, blue and green backgrounds stay legible. The
// browser colours code by these classes itself, so a page without the style sheet (the extracted
// source) shows the same colours.
class CodePalette {
public:
    // "#rrggbb" for k keyword, t type, s string, c comment, n number, p directive; empty otherwise.
    static QString colour(QStringView codeClass);
    // The rules "span.k { color: #...; }", each followed by lineEnd, for a page's style sheet.
    static QString styleRules(const QString& lineEnd);
};

} // namespace html
