#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace content {

// Syntax colouring of code blocks with GNU source-highlight's library. Each code line becomes one
// HTML line whose coloured runs are <span class=X> elements closed on that line, so the documents
// keep one code line per file line; the text itself (escaped) is exactly the code's. Classes: k
// keyword, t type, s string, c comment, n number, p directive; the page's style sheet colours them.
class CodeHighlighter {
public:
    CodeHighlighter();
    ~CodeHighlighter();
    CodeHighlighter(const CodeHighlighter&) = delete;
    CodeHighlighter& operator=(const CodeHighlighter&) = delete;

    // The language tags that are coloured (others are shown plain).
    static QStringList languages();
    static bool colours(const QString& language);

    // The lines as HTML, escaped; plain escaped lines for a language without colours.
    QStringList highlight(const QString& language, const QStringList& lines);

private:
    struct Languages;
    std::unique_ptr<Languages> languages_;
};

} // namespace content
