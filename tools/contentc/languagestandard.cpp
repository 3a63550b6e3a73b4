/*
 * Imports the language standard from a zip archive of clause XML files into numbered pages;
 * collect must run before write. collect reads each entry's number and title, sorts the clauses by
 * their number parts and drops repeated numbers. It then hangs each clause below its nearest
 * existing ancestor and gives it a page number (xxbh), registered as a link target under "clause:"
 * and its number. write emits a contents page for the branch and one page per clause, whose body
 * ClauseWriter turns into HTML paragraphs, code, grammar productions, lists, notes and tables. A
 * failing entry goes to the context's problem list and the rest carry on.
 */
#include "languagestandard.h"

#include "markup.h"
#include "store/layout.h"
#include "xmltree.h"
#include "ziparchive.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>

namespace content {

namespace {

const QString specBranchTitle = QStringLiteral("C# 语言规范");

// Splits "8.2.10" into {8, 2, 10} so clauses compare by number parts: 8.2.10 sorts after 8.2.9,
// which string order would not give. A non-numeric part becomes 0.
QList<int> parts(const QString& number) {
    QList<int> list;
    for (const QString& p : number.split(QLatin1Char('.')))
        list.append(p.toInt());
    return list;
}

// A character given by its number; numbers of the old Western code page's upper half stand for
// what that code page put there (dashes and quotes).
QString character(int code) {
    static const QHash<int, QChar> westernUpperHalf = {{145, QChar(0x2018)}, {146, QChar(0x2019)}, {147, QChar(0x201C)},
                                                       {148, QChar(0x201D)}, {150, QChar(0x2013)}, {151, QChar(0x2014)},
                                                       {133, QChar(0x2026)}, {149, QChar(0x2022)}};
    // A table entry takes precedence over the plain code point of the same number.
    if (westernUpperHalf.contains(code))
        return QString(westernUpperHalf[code]);
    // Zero, negative and out-of-range numbers give an empty string, so the element leaves no text.
    if (code <= 0 || code > 0x10FFFF)
        return {};
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
}

class ClauseWriter {
public:
    // self is the page number of the clause being written; references to that same page are
    // written as plain text.
    ClauseWriter(const ReferenceContext& c, const QString& self) : c_(c), self_(self) {}

    void children(const xmlNode* node, PageText& out) {
        for (xmlNode* n = node ? node->children : nullptr; n; n = n->next)
            write(n, out);
    }

private:
    void clauseLink(const QString& number, const QString& label, PageText& out) {
        const LinkTarget* to = c_.target(QStringLiteral("clause:") + number);
        // An unknown clause number, or one that resolves to the page being written, gives the
        // label without a link.
        if (to && to->xxbh != self_)
            out.link(*to, label);
        else
            out.text(label);
    }

    void write(const xmlNode* n, PageText& out) {
        // The archive marks no table end, so any node other than a table line or whitespace-only
        // text closes an open table; whitespace between table lines keeps it open.
        if (inTable_ && !xml::is(n, "table_line") &&
            !(n->type == XML_TEXT_NODE &&
              QString::fromUtf8(reinterpret_cast<const char*>(n->content)).trimmed().isEmpty()))
            flushTable(out);
        if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
            out.text(QString::fromUtf8(reinterpret_cast<const char*>(n->content)));
            return;
        }
        // Comments, processing instructions and other non-element nodes are skipped.
        if (n->type != XML_ELEMENT_NODE)
            return;
        const QString tag = xml::name(n);
        if (tag == QLatin1String("paragraph")) {
            out.tag(QStringLiteral("<p>"));
            children(n, out);
            // A table that began inside the paragraph is closed before the </p>, so the markup
            // nests.
            flushTable(out);
            out.tag(QStringLiteral("</p>\r\n"));
            out.block();
        } else if (tag == QLatin1String("code_example")) {
            // Code cannot sit inside a paragraph: the current <p> is closed, the highlighted block
            // written, and a new <p> opened for what follows. Grammar, list, note and table
            // elements use the same close-and-reopen pattern, so between elements the writer is
            // inside an open <p>.
            flushTable(out);
            out.tag(QStringLiteral("</p>\r\n"));
            out.code(QStringLiteral("csharp"), xml::text(n), c_.highlighter);
            out.tag(QStringLiteral("<p>"));
        } else if (tag == QLatin1String("keyword") || tag == QLatin1String("terminal") ||
                   tag == QLatin1String("symbol")) {
            out.tag(QStringLiteral("<code>"));
            children(n, out);
            out.tag(QStringLiteral("</code>"));
        } else if (tag == QLatin1String("hyperlink")) {
            const QString number = xml::text(n).trimmed();
            // A hyperlink's text is the clause number; "8.2" becomes a link labelled "§8.2" to
            // that clause's page.
            clauseLink(number, QStringLiteral("§") + number, out);
        } else if (tag == QLatin1String("non_terminal")) {
            out.tag(QStringLiteral("<i>"));
            // The where attribute names the clause that defines the symbol; the symbol's own text
            // is the label.
            clauseLink(xml::attribute(n, "where"), xml::text(n), out);
            out.tag(QStringLiteral("</i>"));
        } else if (tag == QLatin1String("grammar_production")) {
            flushTable(out);
            // A production is its own a7 paragraph: the name, " :", then each rhs on a new
            // indented line.
            out.tag(QStringLiteral("</p>\r\n<p class=a7>"));
            children(xml::child(n, "name"), out);
            out.text(QStringLiteral(" :"));
            for (xmlNode* c = n->children; c; c = c->next) {
                if (xml::is(c, "rhs")) {
                    out.tag(QStringLiteral("<br>&nbsp;&nbsp;&nbsp;&nbsp;"));
                    out.text(QStringLiteral(" "));
                    children(c, out);
                } else if (c->type == XML_TEXT_NODE) {
                    const QString t = QString::fromUtf8(reinterpret_cast<const char*>(c->content)).trimmed();
                    // Loose text between the parts is kept unless it is only a ":" or "::"
                    // separator; a leading "::" is stripped, so ":: foo" is written as " foo".
                    if (!t.isEmpty() && t != QLatin1String("::") && t != QLatin1String(":"))
                        out.text(QLatin1Char(' ') + t.mid(t.startsWith(QLatin1String("::")) ? 2 : 0).trimmed());
                }
            }
            out.tag(QStringLiteral("</p>\r\n<p>"));
            out.block();
        } else if (tag == QLatin1String("opt")) {
            out.tag(QStringLiteral("<sub>"));
            out.text(QStringLiteral("opt"));
            out.tag(QStringLiteral("</sub>"));
        } else if (tag == QLatin1String("list")) {
            flushTable(out);
            out.tag(QStringLiteral("</p>\r\n<ul>\r\n"));
            // Only list_item children become items; other children of the list are not written.
            for (xmlNode* item : xml::children(n, "list_item")) {
                out.tag(QStringLiteral("<li>"));
                children(item, out);
                out.tag(QStringLiteral("</li>\r\n"));
                out.block();
            }
            out.tag(QStringLiteral("</ul>\r\n<p>"));
        } else if (tag == QLatin1String("note") || tag == QLatin1String("example")) {
            // Notes and examples carry their own "[Note: … end note]" words.
            out.tag(tag == QLatin1String("note") ? QStringLiteral("</p>\r\n<p class=a4>")
                                                 : QStringLiteral("</p>\r\n<p>"));
            children(n, out);
            out.tag(QStringLiteral("</p>\r\n<p>"));
            out.block();
        } else if (tag == QLatin1String("table_line")) {
            // The archive keeps a table as its lines with the cells run together: a line is a row, the
            // first the heading.
            const bool first = !inTable_;
            // A table line with no table open starts the table and becomes its heading row; later
            // lines are data rows until a flush closes the table.
            if (first)
                out.tag(QStringLiteral("</p>\r\n<table class=a8>\r\n"));
            // The line's own text does not end the table.
            inTable_ = false;
            out.tag(first ? QStringLiteral("<tr><th>") : QStringLiteral("<tr><td>"));
            children(n, out);
            out.tag(first ? QStringLiteral("</th></tr>\r\n") : QStringLiteral("</td></tr>\r\n"));
            // Set only after the row is written, so the next node that is neither a table line nor
            // blank text closes the table.
            inTable_ = true;
            out.block();
        } else if (tag == QLatin1String("unicode")) {
            // The element holds a decimal number; toInt gives 0 for anything else, and
            // character(0) is empty.
            out.text(character(xml::text(n).trimmed().toInt()));
        } else if (tag == QLatin1String("infinity")) {
            out.text(QStringLiteral("∞"));
        } else if (tag == QLatin1String("super") || tag == QLatin1String("sub")) {
            // The archive's super maps to the HTML sup tag; sub keeps its name.
            const QString t = tag == QLatin1String("super") ? QStringLiteral("sup") : QStringLiteral("sub");
            out.tag(QLatin1Char('<') + t + QLatin1Char('>'));
            children(n, out);
            out.tag(QStringLiteral("</") + t + QLatin1Char('>'));
        } else if (tag == QLatin1String("term_definition")) {
            out.tag(QStringLiteral("<b>"));
            children(n, out);
            out.tag(QStringLiteral("</b>"));
        } else {
            // Unknown elements are transparent: only their children are written.
            children(n, out);
        }
    }

    void flushTable(PageText& out) {
        if (!inTable_)
            return;
        // Closes the table and reopens a paragraph, matching the </p> written when the table
        // opened.
        inTable_ = false;
        out.tag(QStringLiteral("</table>\r\n<p>"));
    }

    const ReferenceContext& c_;
    QString self_;
    bool inTable_ = false;
};

} // namespace

LanguageStandard::LanguageStandard(ReferenceContext& context, const QString& archiveName, const QString& number)
    : c_(context), archiveName_(archiveName), number_(number) {}

// Entries that fail to parse, lack a clause root or have a number not of the form "8.2.1" are
// reported and skipped; the progress step counts every entry either way.
void LanguageStandard::collect(const ZipArchive& archive) {
    static const QRegularExpression numberForm(QStringLiteral("^\\d+(\\.\\d+)*$"));
    const QStringList names = archive.names();
    int done = 0;
    for (const QString& entry : names) {
        c_.step(QStringLiteral("语言规范"), ++done, int(names.size()));
        try {
            const xml::Tree tree(archive.read(entry), entry);
            const xmlNode* root = tree.root();
            if (!xml::is(root, "clause"))
                throw std::runtime_error("not a clause");
            Clause clause;
            clause.entry = entry;
            clause.number = xml::attribute(root, "number").trimmed();
            clause.title = xml::attribute(root, "title").simplified();
            if (!numberForm.match(clause.number).hasMatch())
                throw std::runtime_error("clause without a number");
            clauses_.append(clause);
        } catch (const std::exception& e) {
            c_.problem(archiveName_, entry, QString::fromUtf8(e.what()));
        }
    }
    // Sorting first puts each clause after its ancestors and lower-numbered siblings, so children
    // lists fill in number order and repeated numbers end up adjacent.
    std::sort(clauses_.begin(), clauses_.end(),
              [](const Clause& a, const Clause& b) { return parts(a.number) < parts(b.number); });
    QHash<QString, int> byNumber;
    for (int i = 0; i < clauses_.size(); ++i) {
        if (byNumber.contains(clauses_[i].number)) {
            c_.problem(archiveName_, clauses_[i].entry, QStringLiteral("clause given twice"));
            // removeAt with i-- re-examines the index that now holds the next clause; the indexes
            // in byNumber stay valid because only later entries shift.
            clauses_.removeAt(i--);
            continue;
        }
        byNumber.insert(clauses_[i].number, i);
    }
    // A clause whose parent is missing hangs below the nearest clause above it that exists.
    QList<int> topLevel;
    for (int i = 0; i < clauses_.size(); ++i) {
        QString up = clauses_[i].number;
        int parent = -1;
        // Walks up one number part at a time: for 8.2.1 with no 8.2 it tries 8.2, then 8; if
        // neither exists the clause is top-level.
        while (up.contains(QLatin1Char('.')) && parent < 0) {
            up = up.section(QLatin1Char('.'), 0, -2);
            parent = byNumber.value(up, -1);
        }
        clauses_[i].parent = parent;
        if (parent >= 0)
            clauses_[parent].children.append(i);
        else
            topLevel.append(i);
    }
    // Recursive numbering: each clause's xxbh comes from its parent's xxbh and its ordinal among
    // siblings; top-level clauses start from the branch number. Registering the target here is
    // what lets ClauseWriter link § references and non-terminals.
    const std::function<void(int, const QString&)> number = [&](int i, const QString& xxbh) {
        clauses_[i].xxbh = xxbh;
        c_.targets.insert(QStringLiteral("clause:") + clauses_[i].number,
                          {xxbh, store::layout::chapterFolder(number_), QStringLiteral("§") + clauses_[i].number});
        int ordinal = 0;
        for (int child : std::as_const(clauses_[i].children)) {
            const QString n = store::layout::childNumber(xxbh, ordinal++);
            // An empty child number leaves that clause and its whole subtree without an xxbh;
            // write reports each one and skips it, and contents lists leave it out.
            if (!n.isEmpty())
                number(child, n);
        }
    };
    int ordinal = 0;
    for (int i : std::as_const(topLevel)) {
        const QString n = store::layout::childNumber(number_, ordinal++);
        if (!n.isEmpty())
            number(i, n);
    }
}

void LanguageStandard::write(const ZipArchive& archive) {
    // With no clauses collected nothing is written, not even the branch's contents page.
    if (clauses_.isEmpty())
        return;
    const QString folder = store::layout::chapterFolder(number_);
    // The licence line has two placeholders: the escaped archive name, then the clause number, or
    // the contents heading on the root page.
    const QString licence =
        QStringLiteral("<p class=a6>来源：Debian 软件包 monodoc-manual 的 %1（第 %2 节）。许可：MIT；"
                       "详见 /usr/share/doc/monodoc-manual/copyright。</p>\r\n");
    // Lists the given clauses as links labelled number and title, skipping those that got no page
    // number.
    const auto contents = [&](PageText& page, const QList<int>& list) {
        page.tag(QStringLiteral("<ul>\r\n"));
        for (int i : list) {
            if (clauses_[i].xxbh.isEmpty())
                continue;
            page.tag(QStringLiteral("<li>"));
            page.link({clauses_[i].xxbh, folder, clauses_[i].number},
                      clauses_[i].number + QLatin1Char(' ') + clauses_[i].title);
            page.tag(QStringLiteral("</li>\r\n"));
            page.block();
        }
        page.tag(QStringLiteral("</ul>\r\n"));
    };
    PageText root;
    root.tag(QStringLiteral("<h1>") + Markup::escape(specBranchTitle) + QStringLiteral("</h1>\r\n<p>"));
    root.text(QStringLiteral("C# 语言的标准规范（ECMA-334）。各节按编号排列，文中的节号和语法符号都可点击打开。"));
    root.tag(QStringLiteral("</p>\r\n<p class=a4><b>"));
    root.text(QStringLiteral("版本："));
    root.tag(QStringLiteral("</b>"));
    root.text(QStringLiteral("文档包收录的是 C# 1.x 版的标准：没有泛型、匿名方法、迭代器、分部类型、可空类型，"
                             "也没有 C# 3.0 起的 LINQ、lambda 表达式、扩展方法等。这些特性请看类库参考中的相应类型。"));
    root.tag(QStringLiteral("</p>\r\n<h2>目录</h2>\r\n"));
    QList<int> top;
    for (int i = 0; i < clauses_.size(); ++i)
        if (clauses_[i].parent < 0)
            top.append(i);
    contents(root, top);
    root.tag(licence.arg(Markup::escape(archiveName_), QStringLiteral("目录")));
    // The contents page takes the branch number itself as its page number, in the same chapter
    // folder as the clauses.
    c_.sink.addDocument(number_, specBranchTitle, folder, root, {QStringLiteral("语言规范")});

    int done = 0;
    for (const Clause& clause : std::as_const(clauses_)) {
        c_.step(QStringLiteral("语言规范：写出页面"), ++done, int(clauses_.size()));
        // Each clause entry is parsed again here; collect kept only its number, title and place in
        // the tree.
        if (clause.xxbh.isEmpty()) {
            c_.problem(archiveName_, clause.entry, QStringLiteral("no number left for this clause"));
            continue;
        }
        try {
            const xml::Tree tree(archive.read(clause.entry), clause.entry);
            const QString title = clause.number + QLatin1Char(' ') + clause.title;
            PageText page;
            page.tag(QStringLiteral("<h1>"));
            page.text(title);
            page.tag(QStringLiteral("</h1>\r\n"));
            page.block();
            // Only clauses with a parent get an up link; top-level clauses have none.
            if (clause.parent >= 0) {
                const Clause& up = clauses_[clause.parent];
                page.tag(QStringLiteral("<p class=a5>上一级："));
                page.link({up.xxbh, folder, up.number}, up.number + QLatin1Char(' ') + up.title);
                page.tag(QStringLiteral("</p>\r\n"));
            }
            // Each page gets its own writer, so table state cannot carry over from one clause to
            // the next.
            ClauseWriter writer(c_, clause.xxbh);
            writer.children(tree.root(), page);
            if (!clause.children.isEmpty()) {
                page.tag(QStringLiteral("<h2>本节内容</h2>\r\n"));
                contents(page, clause.children);
            }
            page.tag(licence.arg(Markup::escape(archiveName_), Markup::escape(clause.number)));
            c_.sink.addDocument(clause.xxbh, title, folder, page, {clause.title});
        } catch (const std::exception& e) {
            c_.problem(archiveName_, clause.entry, QString::fromUtf8(e.what()));
        }
    }
}

} // namespace content
