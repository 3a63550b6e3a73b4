#include "displayhtml.h"

#include "codefont.h"
#include "html/codepalette.h"
#include "searchmarks.h"

#include <QHash>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <libxml/HTMLtree.h>

namespace widgets {

namespace {

// Code paragraphs are found again in Qt's document by their first block's user state.
constexpr int firstParagraphState = 1 << 28;

bool isInline(const xmlNode* node) {
    static const QSet<QByteArray> inlineNames = {"a",    "abbr",  "b",    "big",    "cite",   "code",   "em",
                                                 "font", "i",     "img",  "kbd",    "label",  "q",      "s",
                                                 "samp", "small", "span", "strike", "strong", "sub",    "sup",
                                                 "tt",   "u",     "var",  "br",     "input",  "select", "textarea"};
    if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE)
        return true;
    return node->type == XML_ELEMENT_NODE &&
           inlineNames.contains(QByteArray(reinterpret_cast<const char*>(node->name)));
}

bool isText(const xmlNode* node) {
    return node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE;
}

void dump(xmlOutputBuffer* out, xmlDoc* doc, xmlNode* node) {
    htmlNodeDumpFormatOutput(out, doc, node, nullptr, 0);
}

void write(xmlOutputBuffer* out, const char* text) {
    xmlOutputBufferWriteString(out, text);
}

void write(xmlOutputBuffer* out, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    xmlOutputBufferWrite(out, int(utf8.size()), utf8.constData());
}

bool named(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && xmlStrcasecmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

QString attribute(const xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    const QString text = value ? QString::fromUtf8(reinterpret_cast<const char*>(value)) : QString();
    xmlFree(value);
    return text;
}

bool isCodeParagraph(const xmlNode* node) {
    if (!named(node, "p"))
        return false;
    const QString cls = attribute(node, "class").toLower();
    return cls == QLatin1String("a2") || cls == QLatin1String("a3");
}

// Only text and spans below: then the text Qt shows is the text of the nodes, character for character.
bool holdsOnlyTextAndSpans(const xmlNode* node) {
    for (const xmlNode* n = node->children; n; n = n->next) {
        if (isText(n))
            continue;
        if (!named(n, "span") || !holdsOnlyTextAndSpans(n))
            return false;
    }
    return true;
}

// Every element that holds a code paragraph (or, with marks, a search mark) somewhere below it.
void collectCodeAncestors(xmlNode* node, QSet<const xmlNode*>& ancestors, bool marks) {
    for (xmlNode* n = node->children; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (isCodeParagraph(n) || (marks && SearchMarks::markColour(n) >= 0)) {
            for (const xmlNode* a = n->parent; a && a->type == XML_ELEMENT_NODE && !ancestors.contains(a);
                 a = a->parent)
                ancestors.insert(a);
        } else {
            collectCodeAncestors(n, ancestors, marks);
        }
    }
}

// A start tag with its attributes; extraStyle goes after the element's own style, so it wins.
void writeStartTag(xmlOutputBuffer* out, const xmlNode* node, const QString& extraStyle = {}) {
    QString tag = QLatin1Char('<') + QString::fromUtf8(reinterpret_cast<const char*>(node->name));
    QString style = extraStyle;
    for (xmlAttr* a = node->properties; a; a = a->next) {
        xmlChar* raw = xmlNodeGetContent(reinterpret_cast<xmlNode*>(a));
        QString value = QString::fromUtf8(reinterpret_cast<const char*>(raw));
        xmlFree(raw);
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(a->name));
        if (!extraStyle.isEmpty() && name.compare(QLatin1String("style"), Qt::CaseInsensitive) == 0) {
            style = value + QLatin1Char(';') + extraStyle;
            continue;
        }
        tag += QLatin1Char(' ') + name + QStringLiteral("=\"") + value.toHtmlEscaped() + QLatin1Char('"');
    }
    if (!style.isEmpty())
        tag += QStringLiteral(" style=\"") + style.toHtmlEscaped() + QLatin1Char('"');
    write(out, tag + QLatin1Char('>'));
}

void writeEndTag(xmlOutputBuffer* out, const xmlNode* node) {
    static const QSet<QByteArray> voidNames = {"br", "img", "hr", "input", "wbr", "col", "area", "meta", "link"};
    const QByteArray name(reinterpret_cast<const char*>(node->name));
    if (voidNames.contains(name.toLower()))
        return;
    write(out, "</");
    write(out, name.constData());
    write(out, ">");
}

// Code is drawn in a box of its own: a one-cell table gives it an inner margin, a border and one
// background painted behind all its lines (the table's, drawn only with separate borders: a cell
// takes its paragraph's background).
// The paragraph itself must stay transparent, or Qt copies its background onto every run of text
// and each line paints over the descenders of the line above.
const char* const codeBoxOpen =
    "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"10\" border=\"1\" bgcolor=\"#f3f4f6\" "
    "style=\"border-color: #d5d9de; border-style: solid; border-collapse: separate; margin-top: 4px; "
    "margin-bottom: 4px;\"><tr><td style=\"border: none; padding: 10px 12px;\">";
const char* const codeBoxClose = "</td></tr></table>";

QString codeParagraphStyle() {
    return QStringLiteral("margin: 0px; background-color: transparent; white-space: pre; font-family: ") +
           widgets::CodeFont::cssFamilies();
}

// Search marks keep their background; on code their text turns white, so that no syntax colour
// sits on a background of its own hue.
const QString markOnCodeStyle = QStringLiteral("color: #ffffff");

bool isMark(const xmlNode* node) {
    return attribute(node, "style").contains(QLatin1String("background"), Qt::CaseInsensitive);
}

// The visible text of a subtree dumped whole; Qt shows nothing of these elements.
void addVisible(SearchMarks& marks, const xmlNode* node) {
    if (isText(node)) {
        marks.addText(reinterpret_cast<const char*>(node->content));
        return;
    }
    if (node->type != XML_ELEMENT_NODE || named(node, "script") || named(node, "style") || named(node, "title"))
        return;
    for (const xmlNode* n = node->children; n; n = n->next)
        addVisible(marks, n);
}

// Where each character of a code paragraph's text lies in Qt's document, the paragraph starting at
// block: its line (a block of lines) and its column, or line -1 for a line break Qt dropped.
struct Places {
    QList<QTextBlock> lines;
    QList<std::pair<int, int>> at;
};

// Empty lines when Qt's text differs from the paragraph's.
Places placesOf(const QString& text, QTextBlock block) {
    Places places;
    places.at.resize(text.size(), {-1, 0});
    places.lines.append(block);
    QString line = block.text();
    int j = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool lineBreak = c == u'\r' || c == u'\n';
        const int lineIndex = int(places.lines.size()) - 1;
        if (j < line.size()) {
            const QChar d = line[j];
            const bool same = d == c || (c == u'\n' && d == QChar::LineSeparator) || (c == QChar::Nbsp && d == u' ') ||
                              (c == u' ' && d == QChar::Nbsp);
            if (same)
                places.at[i] = {lineIndex, j++};
            else if (!lineBreak)
                return {};
            continue;
        }
        if (c == u'\r')
            continue;
        if (c != u'\n')
            return {};
        places.at[i] = {lineIndex, j}; // the block's end
        block = block.next();
        if (!block.isValid())
            return {};
        places.lines.append(block);
        line = block.text();
        j = 0;
    }
    return places;
}

} // namespace

QString DisplayHtml::write(xmlDoc* doc, SearchMarks* marks) {
    doc_ = doc;
    marks_ = marks;
    out_ = xmlAllocOutputBuffer(nullptr);
    paragraphs_.clear();
    codeAncestors_.clear();
    xmlNode* root = xmlDocGetRootElement(doc);
    widgets::write(out_, "<html>");
    xmlNode* body = nullptr;
    for (xmlNode* n = root ? root->children : nullptr; n; n = n->next) {
        if (n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, reinterpret_cast<const xmlChar*>("body")) == 0)
            body = n;
        else if (n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, reinterpret_cast<const xmlChar*>("head")) == 0)
            dump(out_, doc, n);
    }
    if (body) {
        writeStartTag(out_, body);
        collectCodeAncestors(body, codeAncestors_, marks_ != nullptr);
        bool inRun = false;
        for (xmlNode* n = body->children; n; n = n->next) {
            const bool wrap = isInline(n);
            if (wrap && !inRun)
                widgets::write(out_, "<div>");
            else if (!wrap && inRun)
                widgets::write(out_, "</div>");
            inRun = wrap;
            writeNode(n);
        }
        if (inRun)
            widgets::write(out_, "</div>");
        widgets::write(out_, "</body>");
    }
    widgets::write(out_, "</html>");
    xmlOutputBufferFlush(out_);
    const QString html = QString::fromUtf8(reinterpret_cast<const char*>(xmlOutputBufferGetContent(out_)),
                                           qsizetype(xmlOutputBufferGetSize(out_)));
    xmlOutputBufferClose(out_);
    out_ = nullptr;
    marks_ = nullptr;
    codeAncestors_.clear();
    return html;
}

bool DisplayHtml::isSearchMark(const xmlNode* node) const {
    return marks_ && SearchMarks::markColour(node) >= 0;
}

void DisplayHtml::writeNode(xmlNode* node) {
    if (isCodeParagraph(node)) {
        writeCodeParagraph(node);
    } else if (isSearchMark(node)) {
        writeMark(node);
    } else if (codeAncestors_.contains(node)) {
        writeStartTag(out_, node);
        for (xmlNode* n = node->children; n; n = n->next)
            writeNode(n);
        writeEndTag(out_, node);
    } else {
        dump(out_, doc_, node);
        if (marks_)
            addVisible(*marks_, node);
    }
}

// A search mark outside code as its text alone; its colour goes to the marks.
void DisplayHtml::writeMark(xmlNode* node) {
    const int index = marks_->open(SearchMarks::markColour(node), false);
    for (xmlNode* n = node->children; n; n = n->next) {
        if (isText(n)) {
            widgets::write(out_, QString::fromUtf8(reinterpret_cast<const char*>(n->content)).toHtmlEscaped());
            marks_->addText(reinterpret_cast<const char*>(n->content));
        } else {
            writeMark(n);
        }
    }
    marks_->close(index);
}

void DisplayHtml::writeCodeParagraph(xmlNode* node) {
    widgets::write(out_, codeBoxOpen);
    // Anything but text and spans (a <br>, an entity) is left to Qt, colours included.
    if (holdsOnlyTextAndSpans(node)) {
        const int state = firstParagraphState + int(paragraphs_.size());
        paragraphs_.append(Paragraph{});
        writeStartTag(out_, node, codeParagraphStyle() + QStringLiteral("; -qt-user-state: ") + QString::number(state));
        writeCodeContent(node, &paragraphs_.last());
    } else {
        writeStartTag(out_, node, codeParagraphStyle());
        writeCodeContent(node, nullptr);
    }
    writeEndTag(out_, node);
    widgets::write(out_, codeBoxClose);
}

void DisplayHtml::writeCodeContent(xmlNode* node, Paragraph* paragraph) {
    for (xmlNode* n = node->children; n; n = n->next) {
        if (isText(n)) {
            const QString text = QString::fromUtf8(reinterpret_cast<const char*>(n->content));
            if (marks_)
                marks_->addText(reinterpret_cast<const char*>(n->content));
            if (paragraph) {
                paragraph->text += text;
                QString lines = text.toHtmlEscaped();
                lines.remove(u'\r');
                lines.replace(u'\n', QChar::LineSeparator);
                widgets::write(out_, lines);
            } else {
                widgets::write(out_, text.toHtmlEscaped());
            }
        } else if (isSearchMark(n)) {
            // Written as its text, and kept out of the code colours like any mark.
            const qsizetype start = paragraph ? paragraph->text.size() : 0;
            const int index = marks_->open(SearchMarks::markColour(n), true);
            writeCodeContent(n, paragraph);
            marks_->close(index);
            if (paragraph)
                paragraph->marks.append({start, paragraph->text.size(), {}});
        } else if (n->type == XML_ELEMENT_NODE) {
            const bool mark = isMark(n);
            const QString colour =
                named(n, "span") && !mark ? html::CodePalette::colour(attribute(n, "class")) : QString();
            if (paragraph && !colour.isEmpty()) {
                const qsizetype index = paragraph->runs.size();
                paragraph->runs.append({paragraph->text.size(), 0, colour});
                writeCodeContent(n, paragraph);
                paragraph->runs[index].end = paragraph->text.size();
                continue;
            }
            const qsizetype start = paragraph ? paragraph->text.size() : 0;
            writeStartTag(out_, n, mark ? markOnCodeStyle : colour.isEmpty() ? QString() : "color: " + colour);
            writeCodeContent(n, paragraph);
            writeEndTag(out_, n);
            if (paragraph && mark)
                paragraph->marks.append({start, paragraph->text.size(), {}});
        } else if (n->type == XML_ENTITY_REF_NODE) {
            dump(out_, doc_, n);
        }
    }
}

void DisplayHtml::paint(QTextDocument* document) const {
    if (paragraphs_.isEmpty())
        return;
    QHash<QString, QTextCharFormat> formats;
    const auto formatOf = [&](const QString& colour) {
        auto format = formats.find(colour);
        if (format == formats.end()) {
            QTextCharFormat f;
            f.setForeground(QColor(colour));
            format = formats.insert(colour, f);
        }
        return *format;
    };
    int first = -1;
    int last = -1;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const int index = block.userState() - firstParagraphState;
        if (index < 0 || index >= paragraphs_.size())
            continue;
        const Paragraph& paragraph = paragraphs_[index];
        const Places places = placesOf(paragraph.text, block);
        if (places.lines.isEmpty())
            continue;
        // Formats laid over each line, as Qt's own syntax colouring does it: the document's text
        // and its character formats stay as they are.
        QList<QList<QTextLayout::FormatRange>> ranges(places.lines.size());
        const auto colourRange = [&](qsizetype from, qsizetype to, const QString& colour) {
            while (from < to && places.at[from].first < 0)
                ++from;
            while (to > from && places.at[to - 1].first < 0)
                --to;
            if (from >= to)
                return;
            const auto [firstLine, firstColumn] = places.at[from];
            const auto [lastLine, lastColumn] = places.at[to - 1];
            const QTextCharFormat format = formatOf(colour);
            for (int l = firstLine; l <= lastLine; ++l) {
                const int start = l == firstLine ? firstColumn : 0;
                const int end = l == lastLine ? lastColumn + 1 : places.lines[l].length();
                ranges[l].append({start, end - start, format});
            }
        };
        // A mark's text stays white: the runs are coloured around the marks.
        for (const Run& run : paragraph.runs) {
            qsizetype from = run.start;
            for (const Run& mark : paragraph.marks) {
                if (mark.end <= from || mark.start >= run.end)
                    continue;
                colourRange(from, std::min(mark.start, run.end), run.colour);
                from = std::max(from, mark.end);
            }
            colourRange(from, run.end, run.colour);
        }
        // Every line's formats are set, so that painting again drops colours a new mark covers.
        for (qsizetype l = 0; l < ranges.size(); ++l)
            places.lines[l].layout()->setFormats(ranges[l]);
        if (first < 0)
            first = block.position();
        last = places.lines.last().position() + places.lines.last().length();
    }
    // Setting formats drops a block's lines: lay the coloured part out again.
    if (first >= 0)
        document->markContentsDirty(first, last - first);
}

} // namespace widgets
