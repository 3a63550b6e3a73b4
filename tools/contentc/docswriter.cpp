/*
 * Renders XML documentation nodes into a PageText made of HTML tags and text. write dispatches on
 * node kind and tag name and recurses through children, blocks and inlineChildren, which decide
 * how paragraphs nest. Cross-references go through see and type, which look up a LinkTarget with
 * c_.target; link then chooses between a link to another page, an in-page anchor or plain text by
 * comparing the target with pageNumber_. labelOf builds a readable label when a cref has no
 * target. plainText runs the same walk on a throwaway writer and keeps only the page's plain text.
 */
#include "docswriter.h"

#include "classlibrary.h"
#include "markup.h"
#include "xmltree.h"

#include <QHash>
#include <QRegularExpression>

namespace content {

namespace {

// Elements that write their own block markup. blocks() checks for them so it does not wrap them in
// a further <p>.
bool isBlock(const xmlNode* n) {
    return xml::is(n, "para") || xml::is(n, "list") || xml::is(n, "code") || xml::is(n, "block") ||
           xml::is(n, "format") || xml::is(n, "example");
}

// A row of a table list: its cells, looking through the <item> some lists put around them.
QList<xmlNode*> cellsOf(const xmlNode* row) {
    // A row whose only child is <item> is looked through, and that item's children become the
    // cells.
    QList<xmlNode*> cells = xml::children(row);
    if (cells.size() == 1 && xml::is(cells.first(), "item"))
        return xml::children(cells.first());
    return cells;
}

} // namespace

bool DocsWriter::stub(const QString& text) {
    // Whitespace is collapsed first, so "  To be\n added." counts as a stub.
    return text.simplified().startsWith(QLatin1String("To be added"));
}

bool DocsWriter::placeholder(const QString& text) {
    // Empty or whitespace-only text counts as a placeholder, as does a stub.
    return text.simplified().isEmpty() || stub(text);
}

QString DocsWriter::plainText(const ReferenceContext& c, const xmlNode* node) {
    // A null node or placeholder text gives an empty string without any rendering.
    if (!node || placeholder(xml::text(node)))
        return {};
    // A writer used only for this call: its HTML is discarded, and only the collapsed plain text
    // is returned.
    DocsWriter docs(c, {}, {});
    PageText page;
    docs.children(node, page);
    return page.plain.simplified();
}

void DocsWriter::children(const xmlNode* node, PageText& out) {
    // A null node writes nothing.
    for (xmlNode* n = node ? node->children : nullptr; n; n = n->next)
        write(n, out);
}

void DocsWriter::blocks(const xmlNode* node, PageText& out) {
    bool hasBlocks = false;
    // The scan stops at the first block child. One block is enough to write all children
    // unwrapped, so bare text is never wrapped together with a nested <p>.
    for (xmlNode* n = node ? node->children : nullptr; n && !hasBlocks; n = n->next)
        hasBlocks = isBlock(n);
    if (hasBlocks) {
        children(node, out);
        return;
    }
    out.tag(QStringLiteral("<p>"));
    children(node, out);
    out.tag(QStringLiteral("</p>\r\n"));
}

// Flattens paragraphs into the surrounding element. Stub paragraphs are dropped, and the rest are
// separated by <br>, with first staying true until one is actually written so that no leading <br>
// appears. A space is added to the plain text so adjacent paragraphs do not run together.
void DocsWriter::inlineChildren(const xmlNode* node, PageText& out) {
    bool first = true;
    for (xmlNode* n = node ? node->children : nullptr; n; n = n->next) {
        if (xml::is(n, "para")) {
            if (stub(xml::text(n)))
                continue;
            if (!first)
                out.tag(QStringLiteral("<br>"));
            children(n, out);
            out.plain += QLatin1Char(' ');
            first = false;
        } else {
            write(n, out);
        }
    }
}

void DocsWriter::link(const LinkTarget& to, const QString& label, PageText& out) {
    // A target on another page gets a real link. On this page it becomes a #anchor link, or plain
    // text when there is no anchor, so a page never links to itself.
    if (to.xxbh != pageNumber_) {
        out.link(to, label);
    } else if (!to.anchor.isEmpty()) {
        out.tag(QStringLiteral("<a href=\"#") + to.anchor + QStringLiteral("\">"));
        out.text(label);
        out.tag(QStringLiteral("</a>"));
    } else {
        out.text(label);
    }
}

// Builds the type-and-member key plus its parameter list.
// "M:System.String.Join(System.String,System.String[])" becomes crefKey("M:System.String.Join")
// followed by "(System.String,System.String[])", and anything after the last ')' is dropped.
// Without '(' or a "X:" prefix, the result is empty.
QString DocsWriter::overloadKey(const QString& cref) {
    const int paren = int(cref.indexOf(QLatin1Char('(')));
    if (paren < 0 || cref.size() < 3 || cref[1] != QLatin1Char(':'))
        return {};
    QString parameters = cref.mid(paren);
    const int close = int(parameters.lastIndexOf(QLatin1Char(')')));
    if (close >= 0)
        parameters.truncate(close + 1);
    return ClassLibrary::crefKey(cref.left(paren)) + parameters;
}

// Tries, in order: an overload group (the first of M:, P:, E: or F: that resolves), then the exact
// overload with parameters, then a C#-written generic type via its definition, and finally the
// plain crefKey.
void DocsWriter::see(const QString& cref, const QString& fallback, PageText& out) {
    QString key = ClassLibrary::crefKey(cref);
    const LinkTarget* to = nullptr;
    // "Overload:A.B.C" (and "O:") names the overloads together: the member's page lists them.
    const bool overloads = cref.startsWith(QLatin1String("Overload:")) || cref.startsWith(QLatin1String("O:"));
    if (overloads) {
        const QString name = cref.section(QLatin1Char(':'), 1);
        for (const char* kind : {"M:", "P:", "E:", "F:"})
            if ((to = c_.target(ClassLibrary::crefKey(QLatin1String(kind) + name))))
                break;
        // The key becomes "M:name" when a group member was found, so the own-type check below can
        // test it; otherwise the key is emptied.
        key = to ? QStringLiteral("M:") + name : QString();
    } else if (const QString exact = overloadKey(cref); !exact.isEmpty()) {
        to = c_.target(exact);
    }
    if (!to && cref.startsWith(QLatin1String("T:")) && cref.contains(QLatin1Char('<')))
        to = c_.target(QStringLiteral("T:") + TypeName::parse(cref.mid(2).trimmed()).definition());
    if (!to)
        to = c_.target(key);
    QString label =
        to ? to->label : labelOf(overloads ? QStringLiteral("M:") + cref.section(QLatin1Char(':'), 1) : cref);
    // Non-blank element text replaces the computed label, with its whitespace collapsed.
    if (!fallback.trimmed().isEmpty())
        label = fallback.simplified();
    // Within its own type a member is named without the type.
    if (to && !typeCref_.isEmpty() && key.size() > 2 && key.mid(2).startsWith(typeCref_ + QLatin1Char('.')) &&
        fallback.trimmed().isEmpty()) {
        const qsizetype paren = label.indexOf(QLatin1Char('('));
        const QString name = paren < 0 ? label : label.left(paren);
        if (name.contains(QLatin1Char('.')))
            label = name.section(QLatin1Char('.'), -1) + (paren < 0 ? QString() : label.mid(paren));
    }
    if (to)
        link(*to, label, out);
    else
        out.text(label);
}

void DocsWriter::type(const TypeName& t, PageText& out) {
    // An empty type name writes nothing at all.
    if (t.isEmpty())
        return;
    const LinkTarget* to = c_.target(QStringLiteral("T:") + t.definition());
    const auto& segments = t.segments();
    // A single segment shows its last dotted name, then its generic arguments in angle brackets,
    // each written recursively and separated by commas. Several segments are shown as one label
    // from shortName(false). The suffix is appended in both cases.
    if (segments.size() == 1) {
        const QString name = segments[0].name.section(QLatin1Char('.'), -1);
        if (to)
            link(*to, name, out);
        else
            out.text(name);
        if (!segments[0].arguments.isEmpty()) {
            out.text(QStringLiteral("<"));
            bool first = true;
            for (const TypeName& a : segments[0].arguments) {
                if (!first)
                    out.text(QStringLiteral(","));
                first = false;
                type(a, out);
            }
            out.text(QStringLiteral(">"));
        }
    } else if (to) {
        link(*to, t.shortName(false), out);
    } else {
        out.text(t.shortName(false));
    }
    out.text(t.suffix());
}

// Makes a label without a target. "M:System.Collections.Generic.List`1.Add(`0)" loses its
// parameters and becomes "List<…>.Add", and "T:System.Collections.Generic.List`1" becomes
// "List<…>".
QString DocsWriter::labelOf(const QString& cref) {
    // Text that is not in "X:" form is returned unchanged.
    if (cref.size() < 2 || cref[1] != QLatin1Char(':'))
        return cref;
    const QChar kind = cref[0];
    QString body = cref.mid(2);
    const int paren = int(body.indexOf(QLatin1Char('(')));
    if (paren >= 0)
        body = body.left(paren);
    static const QRegularExpression arity(QStringLiteral("`+(\\d+)"));
    static const QRegularExpression braces(QStringLiteral("\\{[^{}]*\\}"));
    // Removes the innermost braces first, so "A{B{C}}" becomes "A{B}" and then "A".
    while (body.contains(braces))
        body.remove(braces);
    if (kind == QLatin1Char('N'))
        return body;
    // Some crefs are written as C# ("IEnumerable<System.Char>").
    if (kind == QLatin1Char('T') && body.contains(QLatin1Char('<')))
        return TypeName::parse(body.trimmed()).shortName();
    // Generic arity reads as the arguments' place: "List`1" is "List<…>".
    const auto readable = [](QString name) {
        name.replace(arity, QStringLiteral("<…>"));
        return name;
    };
    QStringList parts = body.split(QLatin1Char('.'));
    if (kind == QLatin1Char('T') || parts.size() < 2)
        return readable(parts.last());
    QString member = parts.takeLast();
    QString type = parts.last();
    member.remove(arity);
    member.replace(QLatin1Char('#'), QLatin1Char('.'));
    if (member == QLatin1String("ctor") || member.endsWith(QLatin1String("#ctor")) || member.isEmpty())
        return readable(type);
    return readable(type) + QLatin1Char('.') + member;
}

void DocsWriter::write(const xmlNode* n, PageText& out) {
    // One kind letter, a colon, an identifier start and then no whitespace. It is used to
    // recognise element text that is itself a cref.
    static const QRegularExpression crefForm(QStringLiteral("^[TMPFEN]:[A-Za-z_][^\\s]*$"));
    // Text is dropped if it is a stub. Sample references inside it are replaced by a note, and
    // inline crefs become links through see, with the text between them passed through unchanged.
    if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
        QString text = QString::fromUtf8(reinterpret_cast<const char*>(n->content));
        if (stub(text))
            return;
        // The archive names samples it does not hold, also within a paragraph.
        static const QRegularExpression sample(QStringLiteral("code reference:\\s*\\S+#\\d+"));
        text.replace(sample, QStringLiteral("（此处的示例代码没有收录在文档包中。）"));
        // Some text names a cref in its own words ("The T:System.Globalization.CultureInfo to use").
        static const QRegularExpression inlineCref(
            QStringLiteral("(?<![A-Za-z0-9_:])[TMPFEN]:[A-Za-z_][A-Za-z0-9_.`#]*[A-Za-z0-9_`]"));
        qsizetype last = 0;
        for (auto it = inlineCref.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            out.text(text.mid(last, m.capturedStart() - last));
            see(m.captured(0), {}, out);
            last = m.capturedEnd();
        }
        out.text(text.mid(last));
        return;
    }
    if (n->type != XML_ELEMENT_NODE)
        return;
    const QString tag = xml::name(n);
    if (tag == QLatin1String("para")) {
        if (stub(xml::text(n)))
            return;
        // The archive names a sample it does not hold ("code reference: System.Predicate`1#3").
        if (xml::text(n).simplified().startsWith(QLatin1String("code reference:"))) {
            out.tag(QStringLiteral("<p class=a5>"));
            out.text(QStringLiteral("（此处的示例代码没有收录在文档包中。）"));
            out.tag(QStringLiteral("</p>\r\n"));
            return;
        }
        out.tag(QStringLiteral("<p>"));
        children(n, out);
        out.tag(QStringLiteral("</p>\r\n"));
        out.block();
    } else if (tag == QLatin1String("see") || tag == QLatin1String("seealso")) {
        const QString langword = xml::attribute(n, "langword");
        if (!langword.isEmpty()) {
            out.tag(QStringLiteral("<code>"));
            out.text(langword);
            out.tag(QStringLiteral("</code>"));
        } else {
            const QString cref = xml::attribute(n, "cref").trimmed();
            const QString inner = xml::text(n).trimmed();
            // A link of the original site whose text is a cref ("<see cref=\"ms-help://…\">T:System.Xml.Xsl.X</see>").
            if ((cref.isEmpty() || cref.contains(QLatin1String("://"))) && crefForm.match(inner).hasMatch())
                see(inner, {}, out);
            else
                see(cref, xml::text(n), out);
        }
    } else if (tag == QLatin1String("paramref") || tag == QLatin1String("typeparamref")) {
        out.tag(QStringLiteral("<i>"));
        out.text(xml::attribute(n, "name"));
        out.tag(QStringLiteral("</i>"));
    } else if (tag == QLatin1String("attribution")) {
        // Recorded as "from|license" in attributions; nothing is written to the page.
        attributions.insert(xml::attribute(n, "from") + QLatin1Char('|') + xml::attribute(n, "license"));
    } else if (tag == QLatin1String("code")) {
        // Lower-cased first, so "C#" maps to csharp. Anything containing "vb" maps to vb, and
        // every other language becomes text.
        const QString lang = xml::attribute(n, "lang").toLower();
        const QString language = lang.isEmpty() || lang == QLatin1String("c#") ? QStringLiteral("csharp")
                                 : lang.contains(QLatin1String("vb"))          ? QStringLiteral("vb")
                                                                               : QStringLiteral("text");
        out.code(language, xml::text(n), c_.highlighter);
    } else if (tag == QLatin1String("unmanagedCodeEntityReference") &&
               crefForm.match(xml::text(n).trimmed()).hasMatch()) {
        // A cref written as the element's text ("T:System.Linq.IQueryable`1").
        see(xml::text(n).trimmed(), {}, out);
    } else if (tag == QLatin1String("c") || tag == QLatin1String("unmanagedCodeEntityReference") ||
               tag == QLatin1String("codeInline")) {
        out.tag(QStringLiteral("<code>"));
        children(n, out);
        out.tag(QStringLiteral("</code>"));
    } else if (tag == QLatin1String("list")) {
        list(n, out);
    } else if (tag == QLatin1String("block")) {
        static const QHash<QString, QString> labels = {
            {QStringLiteral("note"), QStringLiteral("注意：")},
            {QStringLiteral("behaviors"), QStringLiteral("行为：")},
            {QStringLiteral("overrides"), QStringLiteral("给继承者的说明：")},
            {QStringLiteral("usage"), QStringLiteral("用法：")},
            {QStringLiteral("default"), QStringLiteral("默认值：")}};
        out.tag(QStringLiteral("<p class=a4><b>"));
        // Any type attribute not listed in the table gets the default label.
        out.text(labels.value(xml::attribute(n, "type"), QStringLiteral("说明：")));
        out.tag(QStringLiteral("</b>"));
        // Inline rendering keeps the block's paragraphs inside this single <p>, since a <p> cannot
        // contain another <p>.
        inlineChildren(n, out);
        out.tag(QStringLiteral("</p>\r\n"));
        out.block();
    } else if (tag == QLatin1String("h2") || tag == QLatin1String("h3")) {
        // Headings move down one level: h2 is written as h3, and h3 as h4.
        out.tag(tag == QLatin1String("h2") ? QStringLiteral("<h3>") : QStringLiteral("<h4>"));
        children(n, out);
        out.tag(tag == QLatin1String("h2") ? QStringLiteral("</h3>\r\n") : QStringLiteral("</h4>\r\n"));
        out.block();
    } else if (tag == QLatin1String("a")) {
        // Links of the original site lead nowhere here; their text stays.
        children(n, out);
    } else if (tag == QLatin1String("ui") || tag == QLatin1String("b") || tag == QLatin1String("strong") ||
               tag == QLatin1String("codeFeaturedElement")) {
        out.tag(QStringLiteral("<b>"));
        children(n, out);
        out.tag(QStringLiteral("</b>"));
    } else if (tag == QLatin1String("i") || tag == QLatin1String("em") || tag == QLatin1String("newTerm") ||
               tag == QLatin1String("legacyItalic") || tag == QLatin1String("userInput") ||
               tag == QLatin1String("userInputLocalizable")) {
        out.tag(QStringLiteral("<i>"));
        children(n, out);
        out.tag(QStringLiteral("</i>"));
    } else if (tag == QLatin1String("sub") || tag == QLatin1String("subscript")) {
        out.tag(QStringLiteral("<sub>"));
        children(n, out);
        out.tag(QStringLiteral("</sub>"));
    } else if (tag == QLatin1String("sup") || tag == QLatin1String("superscript")) {
        out.tag(QStringLiteral("<sup>"));
        children(n, out);
        out.tag(QStringLiteral("</sup>"));
    } else if (tag == QLatin1String("br")) {
        out.tag(QStringLiteral("<br>"));
        // The space text keeps a word break in the plain text where the HTML has only <br>.
        out.text(QStringLiteral(" "));
    } else if (tag == QLatin1String("onequarter")) {
        out.text(QStringLiteral("¼"));
    } else if (tag == QLatin1String("image") || tag == QLatin1String("mediaLink") ||
               tag == QLatin1String("mediaLinkInline") || tag == QLatin1String("since")) {
        // Pictures are not part of the archive; versions have a section of their own.
    } else {
        // Unknown elements lose their tags but keep their content.
        children(n, out);
    }
}

void DocsWriter::list(const xmlNode* n, PageText& out) {
    const QString type = xml::attribute(n, "type");
    // In table lists, only listheader and item children become rows, and a listheader gives <th>
    // cells. Each cell is followed by a space text so the plain text keeps cells apart.
    if (type == QLatin1String("table")) {
        out.tag(QStringLiteral("<table>\r\n"));
        for (xmlNode* row : xml::children(n)) {
            const bool header = xml::is(row, "listheader");
            if (!header && !xml::is(row, "item"))
                continue;
            out.tag(QStringLiteral("<tr>"));
            for (xmlNode* cell : cellsOf(row)) {
                out.tag(header ? QStringLiteral("<th>") : QStringLiteral("<td>"));
                inlineChildren(cell, out);
                out.tag(header ? QStringLiteral("</th>") : QStringLiteral("</td>"));
                out.text(QStringLiteral(" "));
            }
            out.tag(QStringLiteral("</tr>\r\n"));
            out.block();
        }
        out.tag(QStringLiteral("</table>\r\n"));
        return;
    }
    // Only "number" and "ordered" give <ol>; every other type, including a missing one, gives
    // <ul>.
    const bool ordered = type == QLatin1String("number") || type == QLatin1String("ordered");
    out.tag(ordered ? QStringLiteral("<ol>\r\n") : QStringLiteral("<ul>\r\n"));
    // Only item children are rendered here, so a listheader is ignored outside table lists.
    for (xmlNode* item : xml::children(n, "item")) {
        out.tag(QStringLiteral("<li>"));
        const xmlNode* term = xml::child(item, "term");
        const xmlNode* description = xml::child(item, "description");
        // An item with both term and description shows the term in bold before the description.
        // Otherwise the whole item is rendered inline.
        if (term && description) {
            out.tag(QStringLiteral("<b>"));
            inlineChildren(term, out);
            out.tag(QStringLiteral("</b> "));
            inlineChildren(description, out);
        } else {
            inlineChildren(item, out);
        }
        out.tag(QStringLiteral("</li>\r\n"));
        out.block();
    }
    out.tag(ordered ? QStringLiteral("</ol>\r\n") : QStringLiteral("</ul>\r\n"));
}

} // namespace content
