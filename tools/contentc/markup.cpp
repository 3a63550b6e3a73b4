/*
 * Renders the light markup of document bodies into complete HTML pages and a plain-text copy.
 * render walks the body lines once and keeps one open block at a time: a paragraph, a list or a
 * table. closeBlocks ends that block whenever a blank line, heading, quote, code fence or block of
 * another kind comes. Fenced code goes through codeBlock, which expands tabs, highlights and links
 * names. Inline text is escaped first and then gets backtick code and double-star bold, and page
 * and linkedPage wrap a body with a head that inlines or links the style sheet.
 */
#include "markup.h"

#include "codehighlighter.h"
#include "html/codepalette.h"
#include "referencelinks.h"

#include <QRegularExpression>

namespace content {

namespace {

const QString crlf = QStringLiteral("\r\n");

// Escaping comes first, so the inserted code and b tags are the only markup: "`x<y`" becomes
// <code>x&lt;y</code>. Code is replaced before bold, so "**" inside backticks still turns bold.
QString inlineMarkup(const QString& text) {
    QString escaped = Markup::escape(text);
    static const QRegularExpression code(QStringLiteral("`([^`]+)`"));
    static const QRegularExpression bold(QStringLiteral("\\*\\*([^*]+)\\*\\*"));
    escaped.replace(code, QStringLiteral("<code>\\1</code>"));
    escaped.replace(bold, QStringLiteral("<b>\\1</b>"));
    return escaped;
}

// The plain-text counterpart: removes every backtick and every "**", leaving only the words.
QString inlinePlain(const QString& text) {
    QString plain = text;
    plain.remove(QLatin1Char('`'));
    plain.remove(QStringLiteral("**"));
    return plain;
}

// Chinese lines join without a blank, Latin ones with one.
void joinLine(QString& paragraph, const QString& line) {
    // Characters below 0x2E80 count as Latin here; a space is added unless both the paragraph's
    // last character and the line's first are at or above it. "foo" then "bar" gives "foo bar".
    // The line must not be empty; render only passes trimmed non-empty lines.
    if (!paragraph.isEmpty() && (paragraph.back().unicode() < 0x2e80 || line.front().unicode() < 0x2e80))
        paragraph += QLatin1Char(' ');
    paragraph += line;
}

bool isMarkupLanguage(const QString& language) {
    static const QStringList list = {"aspx", "ascx", "html", "xml", "config", "output"};
    // These languages get block class a3 instead of a2.
    return list.contains(language);
}

QString expandTabs(QString line) {
    line.replace(QLatin1Char('\t'), QStringLiteral("    "));
    // Trailing spaces are dropped, including those left by a tab at the end of the line.
    while (line.endsWith(QLatin1Char(' ')))
        line.chop(1);
    return line;
}

} // namespace

// Escapes the four characters that matter in HTML text and double-quoted attributes; single quotes
// and everything else pass through.
QString Markup::escape(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QStringLiteral("&amp;");
            break;
        case '<':
            out += QStringLiteral("&lt;");
            break;
        case '>':
            out += QStringLiteral("&gt;");
            break;
        case '"':
            out += QStringLiteral("&quot;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString Markup::styleSheet() {
    return QStringLiteral("body { font-family: \"宋体\", \"SimSun\", serif; font-size: 10.5pt; margin: 12px 18px; }\r\n"
                          "h1 { font-size: 16pt; color: #1f4e79; border-bottom: 1px solid #9db7d5; }\r\n"
                          "h2 { font-size: 13pt; color: #1f4e79; }\r\n"
                          "h3 { font-size: 11pt; color: #2e75b6; }\r\n"
                          "p.a1 { line-height: 160%; text-indent: 2em; }\r\n"
                          "p.a2, p.a3 { white-space: pre; font-family: \"DejaVu Sans Mono\", \"WenQuanYi Micro Hei "
                          "Mono\", \"Courier New\", monospace; background: #f3f4f6; border: 1px solid #d5d9de; "
                          "padding: 10px; }\r\n") +
           html::CodePalette::styleRules(crlf) +
           QStringLiteral(
               "p.a4 { color: #7a5c00; background: #fff8e1; padding: 4px; }\r\n"
               "p.a5 { color: #555555; }\r\n"
               "p.a6 { color: #777777; font-size: 9pt; border-top: 1px solid #d5d9de; padding-top: 4px; }\r\n"
               "p.a7 { font-family: \"DejaVu Sans Mono\", monospace; margin-left: 2em; }\r\n"
               "table { border-collapse: collapse; }\r\n"
               "th, td { border: 1px solid #b0b0b0; padding: 3px 8px; }\r\n"
               "th { background: #e8eef6; }\r\n");
}

namespace {
QString pageHead(const QString& title) {
    return QStringLiteral("<html>\r\n<head>\r\n"
                          "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\r\n"
                          "<title>%1</title>\r\n")
        .arg(Markup::escape(title));
}
} // namespace

QString Markup::page(const QString& title, const QString& bodyHtml) {
    return pageHead(title) + QStringLiteral("<style type=\"text/css\">\r\n") + styleSheet() +
           QStringLiteral("</style>\r\n</head>\r\n<body>\r\n") + bodyHtml + QStringLiteral("</body>\r\n</html>\r\n");
}

// Same head as page, but the style sheet is linked by href instead of being inlined.
QString Markup::linkedPage(const QString& title, const QString& bodyHtml, const QString& styleSheetHref) {
    return pageHead(title) + QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"") +
           escape(styleSheetHref) + QStringLiteral("\">\r\n</head>\r\n<body>\r\n") + bodyHtml +
           QStringLiteral("</body>\r\n</html>\r\n");
}

// Each code line becomes one output line, with the block's <p> prepended to the first and </p>
// appended to the last. The list must hold at least one line; render checks for an empty block
// before calling.
QString Markup::codeBlock(const QString& language, const QStringList& code, CodeHighlighter* highlighter,
                          const PageLinks* links) {
    QStringList plain;
    for (const QString& c : code)
        plain.append(expandTabs(c));
    const QString cls = isMarkupLanguage(language) ? QStringLiteral("a3") : QStringLiteral("a2");
    QStringList lines;
    if (highlighter)
        lines = highlighter->highlight(language, plain);
    else
        for (const QString& c : std::as_const(plain))
            lines.append(escape(c));
    // Only coloured code tells strings and comments from names.
    const auto block = ReferenceLinks::codeBlock(language);
    if (links && highlighter && block) {
        // One linked set serves the whole block, so each name is linked only at its first use in
        // it.
        QSet<QString> linked;
        for (QString& line : lines)
            line = links->links.link(line, *block, links->folder, linked);
    }
    lines.first().prepend(QStringLiteral("<p class=") + cls + QLatin1Char('>'));
    lines.last().append(QStringLiteral("</p>"));
    return lines.join(crlf) + crlf;
}

RenderedDocument Markup::render(const QString& title, const QList<SourceLine>& body, const QString& file,
                                Diagnostics& diagnostics, const CodeOptions& codeOptions, const PageLinks* links) {
    RenderedDocument doc;
    // Inline markup of one block, its names linked (each once in the block).
    const auto blockMarkup = [links](const QString& text) {
        QString html = inlineMarkup(text);
        if (links) {
            QSet<QString> linked;
            html = links->links.link(html, ReferenceLinks::Block::Text, links->folder, linked);
        }
        return html;
    };
    // The title opens both the HTML and the plain text.
    QString html = QStringLiteral("<h1>") + escape(title) + QStringLiteral("</h1>") + crlf;
    QStringList plain{title};

    QString paragraph;
    QString listTag; // "ul" or "ol" while a list is open
    bool inTable = false;
    bool firstTableRow = false;

    // Ends whatever block is open; at most one of paragraph, list and table is open, since each
    // block calls this before opening itself.
    auto closeBlocks = [&] {
        if (!paragraph.isEmpty()) {
            html += QStringLiteral("<p class=a1>") + blockMarkup(paragraph) + QStringLiteral("</p>") + crlf;
            plain.append(inlinePlain(paragraph));
            paragraph.clear();
        }
        if (!listTag.isEmpty()) {
            html += QStringLiteral("</") + listTag + QStringLiteral(">") + crlf;
            listTag.clear();
        }
        if (inTable) {
            html += QStringLiteral("</table>") + crlf;
            inTable = false;
        }
    };

    // A numbered item is digits, a dot and whitespace: "2. Step" becomes an ol item with the text
    // "Step".
    static const QRegularExpression ordered(QStringLiteral("^\\d+\\.\\s+(.*)$"));
    static const QRegularExpression fileName(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    // Matches the separator row under a table heading, such as "|---|:--:|", which is skipped.
    static const QRegularExpression tableRule(QStringLiteral("^\\|[\\s:|-]+\\|?$"));

    for (qsizetype i = 0; i < body.size(); ++i) {
        const SourceLine& source = body[i];
        const QString line = source.text.trimmed();

        // A fence line such as "```cpp file=a.cpp" gives the language and an optional output file
        // name; a bare fence uses the configured default language.
        if (line.startsWith(QLatin1String("```"))) {
            closeBlocks();
            const QStringList info = line.mid(3).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const QString language = info.isEmpty() ? codeOptions.defaultLanguage : info[0].toLower();
            QString codeFile;
            for (qsizetype k = 1; k < info.size(); ++k) {
                if (info[k].startsWith(QLatin1String("file=")) && fileName.match(info[k].mid(5)).hasMatch())
                    codeFile = info[k].mid(5);
                else
                    diagnostics.error(file, source.number,
                                      QStringLiteral("unknown code block option \"%1\" (use file=NAME)").arg(info[k]));
            }
            QStringList code;
            qsizetype end = i + 1;
            // Code lines keep their indentation; only tabs and trailing spaces change. The closing
            // fence is compared trimmed.
            while (end < body.size() && body[end].text.trimmed() != QLatin1String("```"))
                code.append(expandTabs(body[end++].text));
            // An unclosed fence is an error and ends the walk, so nothing after it is rendered;
            // the open block is still closed after the loop.
            if (end >= body.size()) {
                diagnostics.error(file, source.number, QStringLiteral("code block is not closed with ```"));
                break;
            }
            // Trailing blank code lines are dropped, so a block of only blank lines is reported as
            // empty.
            while (!code.isEmpty() && code.back().isEmpty())
                code.removeLast();
            if (code.isEmpty()) {
                diagnostics.error(file, source.number, QStringLiteral("empty code block"));
            } else {
                html += codeBlock(language, code, codeOptions.highlighter, links);
                plain.append(code.join(QLatin1Char('\n')));
                doc.hasCode = true;
                if (!codeFile.isEmpty())
                    doc.codeFiles.append({codeFile, code.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")});
            }
            // Jumps to the closing fence; the loop's ++i then moves to the line after it.
            i = end;
            continue;
        }

        if (line.isEmpty()) {
            closeBlocks();
            continue;
        }
        if (line.startsWith(QLatin1String("### ")) || line.startsWith(QLatin1String("## "))) {
            closeBlocks();
            const bool h3 = line.startsWith(QLatin1String("### "));
            const QString text = line.mid(h3 ? 4 : 3).trimmed();
            const QString tag = h3 ? QStringLiteral("h3") : QStringLiteral("h2");
            html += QStringLiteral("<%1>%2</%1>").arg(tag, inlineMarkup(text)) + crlf;
            plain.append(inlinePlain(text));
            continue;
        }
        // Any other line starting with "#", such as "# Title" or "#### x", is an error and is not
        // rendered.
        if (line.startsWith(QLatin1Char('#'))) {
            diagnostics.error(file, source.number, QStringLiteral("headings are \"## \" or \"### \""));
            continue;
        }
        const auto orderedMatch = ordered.match(line);
        // Switching between "- " and numbered items closes one list and opens the other;
        // consecutive items of the same kind share one list.
        if (line.startsWith(QLatin1String("- ")) || orderedMatch.hasMatch()) {
            const QString tag = orderedMatch.hasMatch() ? QStringLiteral("ol") : QStringLiteral("ul");
            if (listTag != tag) {
                closeBlocks();
                html += QStringLiteral("<") + tag + QStringLiteral(">") + crlf;
                listTag = tag;
            }
            const QString text = orderedMatch.hasMatch() ? orderedMatch.captured(1) : line.mid(2).trimmed();
            html += QStringLiteral("<li>") + blockMarkup(text) + QStringLiteral("</li>") + crlf;
            plain.append(inlinePlain(text));
            continue;
        }
        if (line.startsWith(QLatin1String("> "))) {
            closeBlocks();
            html += QStringLiteral("<p class=a4>") + blockMarkup(line.mid(2).trimmed()) + QStringLiteral("</p>") + crlf;
            plain.append(inlinePlain(line.mid(2).trimmed()));
            continue;
        }
        if (line.startsWith(QLatin1Char('|'))) {
            // A table's first row is its heading row; a separator row that opens the table is
            // skipped and leaves the next row as the heading.
            if (!inTable) {
                closeBlocks();
                html += QStringLiteral("<table>") + crlf;
                inTable = true;
                firstTableRow = true;
            }
            if (tableRule.match(line).hasMatch())
                continue;
            // "| a | b |" splits into "", " a ", " b ", ""; the empty first and last pieces are
            // dropped, leaving two cells. A row without a closing bar keeps its last cell.
            QStringList cells = line.split(QLatin1Char('|'));
            cells.removeFirst();
            if (!cells.isEmpty() && cells.last().trimmed().isEmpty())
                cells.removeLast();
            const QString cellTag = firstTableRow ? QStringLiteral("th") : QStringLiteral("td");
            QString row = QStringLiteral("<tr>");
            for (const QString& cell : cells) {
                row += QStringLiteral("<%1>%2</%1>").arg(cellTag, blockMarkup(cell.trimmed()));
                plain.append(inlinePlain(cell.trimmed()));
            }
            html += row + QStringLiteral("</tr>") + crlf;
            firstTableRow = false;
            continue;
        }
        // A text line after a list or table ends it and starts a paragraph.
        if (!listTag.isEmpty() || inTable)
            closeBlocks();
        // Consecutive text lines join into one paragraph until a blank line or another kind of
        // block.
        joinLine(paragraph, line);
    }
    closeBlocks();

    doc.html = page(title, html);
    // The plain text holds the title, headings, paragraphs, items, cells and code, each on its own
    // line and without markup.
    doc.plainText = plain.join(QLatin1Char('\n'));
    return doc;
}

} // namespace content
