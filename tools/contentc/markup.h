#pragma once

#include "sourceerror.h"

#include <QList>
#include <QString>

namespace content {

struct SourceLine {
    int number = 0; // line number in its source file
    QString text;
};

// A code sample that also goes into the entry's source-code folder.
struct CodeFile {
    QString name;
    QString text;
};

// A document body rendered from the authors' markup.
struct RenderedDocument {
    QString html;      // the whole HTML file, lines ending in CR LF
    QString plainText; // the text a reader sees, for the searched keyword column
    QList<CodeFile> codeFiles;
    bool hasCode = false;
};

class CodeHighlighter;
struct PageLinks;

// How code blocks are written: the language of a block without a tag, and the highlighter that
// colours them (none: plain code).
struct CodeOptions {
    QString defaultLanguage = QStringLiteral("csharp");
    CodeHighlighter* highlighter = nullptr;
};

// The document markup: "## " and "### " headings, paragraphs separated by blank lines, "- " and
// "1. " lists, "> " notes, "|" table rows, ``` fenced code (``` LANG [file=NAME]), and inline
// `code` and **bold**. Code becomes <p class=a2> paragraphs (markup languages <p class=a3>) that
// keep one source line per file line, so the reader's line-based code extraction finds them.
class Markup {
public:
    // With links, names of the imported reference in paragraphs, lists, notes, table cells and
    // coloured code become links to their pages (headings stay as they are).
    static RenderedDocument render(const QString& title, const QList<SourceLine>& body, const QString& file,
                                   Diagnostics& diagnostics, const CodeOptions& code = {},
                                   const PageLinks* links = nullptr);

    // The HTML file around a rendered body (also used for the fixed pages).
    static QString page(const QString& title, const QString& bodyHtml);
    // The same page with its style sheet in a file of its own (large stores share one a folder).
    static QString linkedPage(const QString& title, const QString& bodyHtml, const QString& styleSheetHref);
    static QString styleSheet();
    static QString escape(const QString& text);
    // A code paragraph of these lines (not empty), coloured when a highlighter is given; tabs become
    // four blanks. Keeps the line rule the reader's source view relies on.
    static QString codeBlock(const QString& language, const QStringList& code, CodeHighlighter* highlighter,
                             const PageLinks* links = nullptr);
};

} // namespace content
