#include "classlibrary.h"

#include "layout.h"
#include "markup.h"
#include "referencesources.h"
#include "xmltree.h"
#include "ziparchive.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace content {

namespace {

const char* const groupTitles[] = {"构造函数", "属性", "方法", "事件", "字段"};

int groupOf(const QString& memberType) {
    if (memberType == QLatin1String("Constructor"))
        return ClassLibrary::Constructors;
    if (memberType == QLatin1String("Property"))
        return ClassLibrary::Properties;
    if (memberType == QLatin1String("Method"))
        return ClassLibrary::Methods;
    if (memberType == QLatin1String("Event"))
        return ClassLibrary::Events;
    if (memberType == QLatin1String("Field"))
        return ClassLibrary::Fields;
    return -1;
}

QChar crefLetter(int group) {
    switch (group) {
    case ClassLibrary::Properties:
        return QLatin1Char('P');
    case ClassLibrary::Events:
        return QLatin1Char('E');
    case ClassLibrary::Fields:
        return QLatin1Char('F');
    default:
        return QLatin1Char('M');
    }
}

QString groupTitle(int group, const QString& kind) {
    if (group == ClassLibrary::Fields && kind == QStringLiteral("枚举"))
        return QStringLiteral("成员");
    return QString::fromUtf8(groupTitles[group]);
}

// A member's name as its page knows it: generic arguments and interface qualifiers' "#" removed.
QString memberKeyName(QString name) {
    static const QRegularExpression generic(QStringLiteral("<[^<>]*>|\\{[^{}]*\\}"));
    QString previous;
    while (previous != name) {
        previous = name;
        name.remove(generic);
    }
    name.replace(QLatin1Char('#'), QLatin1Char('.'));
    static const QRegularExpression arity(QStringLiteral("``?\\d+"));
    name.remove(arity);
    return name;
}

QString kindOf(const QString& signature) {
    static const QList<std::pair<QString, QString>> kinds = {
        {QStringLiteral(" enum "), QStringLiteral("枚举")},
        {QStringLiteral(" delegate "), QStringLiteral("委托")},
        {QStringLiteral(" interface "), QStringLiteral("接口")},
        {QStringLiteral(" struct "), QStringLiteral("结构")},
    };
    const QString padded = QLatin1Char(' ') + signature + QLatin1Char(' ');
    for (const auto& [word, kind] : kinds)
        if (padded.contains(word))
            return kind;
    return QStringLiteral("类");
}

QString csharpSignature(const xmlNode* node, const char* element) {
    for (xmlNode* s : xml::children(node, element))
        if (xml::attribute(s, "Language") == QLatin1String("C#"))
            return xml::attribute(s, "Value");
    return {};
}

// Long signatures break after the opening parenthesis or the colon and at each top-level comma.
QString wrapSignature(const QString& signature) {
    if (signature.size() <= 96)
        return signature;
    int open = int(signature.indexOf(QLatin1Char('(')));
    const int colon = int(signature.indexOf(QStringLiteral(" : ")));
    const bool baseList = open < 0 && colon > 0;
    if (open < 0 && !baseList)
        return signature;
    QString out = baseList ? signature.left(colon + 2) : signature.left(open + 1);
    int depth = 0;
    QString current;
    const int from = baseList ? colon + 3 : open + 1;
    for (int i = from; i < signature.size(); ++i) {
        const QChar ch = signature[i];
        if (ch == QLatin1Char('<') || ch == QLatin1Char('(') || ch == QLatin1Char('['))
            ++depth;
        if (ch == QLatin1Char('>') || ch == QLatin1Char(']'))
            --depth;
        if (ch == QLatin1Char(')')) {
            if (depth == 0 && !baseList) {
                out += QStringLiteral("\n    ") + current.trimmed() + signature.mid(i);
                return out;
            }
            --depth;
        }
        if (ch == QLatin1Char(',') && depth == 0) {
            out += QStringLiteral("\n    ") + current.trimmed() + QLatin1Char(',');
            current.clear();
            continue;
        }
        current += ch;
    }
    if (!current.trimmed().isEmpty())
        out += QStringLiteral("\n    ") + current.trimmed();
    return out;
}

bool toBeAdded(const QString& text) {
    const QString t = text.simplified();
    return t.isEmpty() || t == QLatin1String("To be added.") || t == QLatin1String("To be added");
}

// The short name of a type for display: namespace gone, generic arity as <T>.
QString shortTypeName(QString cref) {
    const int paren = int(cref.indexOf(QLatin1Char('(')));
    if (paren >= 0)
        cref = cref.left(paren);
    static const QRegularExpression arity(QStringLiteral("`(\\d+)$"));
    const auto m = arity.match(cref);
    QString name = cref;
    if (m.hasMatch())
        name = cref.left(m.capturedStart());
    name = name.section(QLatin1Char('.'), -1);
    return m.hasMatch() ? name + QStringLiteral("<…>") : name;
}

// Writes the documentation elements of the ECMA format as HTML: paragraphs, lists and tables, code,
// notes, crefs as links to the pages they name (plain text where the import has none).
class DocsWriter {
public:
    DocsWriter(const ReferenceContext& c, const QString& pageNumber, const QString& typeCref)
        : c_(c), pageNumber_(pageNumber), typeCref_(typeCref) {}

    QSet<QString> attributions; // "from|licence"

    void children(const xmlNode* node, PageText& out) {
        for (xmlNode* n = node ? node->children : nullptr; n; n = n->next)
            write(n, out);
    }

    // Children that stand as a block of their own: bare text gets a paragraph around it.
    void blocks(const xmlNode* node, PageText& out) {
        bool hasBlocks = false;
        for (xmlNode* n = node ? node->children : nullptr; n && !hasBlocks; n = n->next)
            hasBlocks = xml::is(n, "para") || xml::is(n, "list") || xml::is(n, "code") || xml::is(n, "block") ||
                        xml::is(n, "format") || xml::is(n, "example");
        if (hasBlocks) {
            children(node, out);
            return;
        }
        out.tag(QStringLiteral("<p>"));
        children(node, out);
        out.tag(QStringLiteral("</p>\r\n"));
    }

    void see(const QString& cref, const QString& fallback, PageText& out) {
        const QString key = ClassLibrary::crefKey(cref);
        const LinkTarget* to = c_.target(key);
        QString label = to ? to->label : labelOf(cref);
        if (!fallback.trimmed().isEmpty())
            label = fallback.simplified();
        // Within its own type a member is named without the type.
        if (to && !typeCref_.isEmpty() && key.size() > 2 && key.mid(2).startsWith(typeCref_ + QLatin1Char('.')) &&
            label.contains(QLatin1Char('.')) && fallback.trimmed().isEmpty())
            label = label.section(QLatin1Char('.'), -1);
        if (to && to->xxbh != pageNumber_)
            out.link(*to, label);
        else
            out.text(label);
    }

    static QString labelOf(const QString& cref) {
        if (cref.size() < 2 || cref[1] != QLatin1Char(':'))
            return cref;
        const QChar kind = cref[0];
        QString body = cref.mid(2);
        if (kind == QLatin1Char('N'))
            return body;
        if (kind == QLatin1Char('T'))
            return shortTypeName(body);
        const int paren = int(body.indexOf(QLatin1Char('(')));
        if (paren >= 0)
            body = body.left(paren);
        QStringList parts = body.split(QLatin1Char('.'));
        if (parts.size() >= 2) {
            QString member = parts.takeLast();
            QString type = parts.last();
            type.remove(QRegularExpression(QStringLiteral("`\\d+$")));
            member.remove(QRegularExpression(QStringLiteral("``\\d+$")));
            if (member == QLatin1String("#ctor"))
                return type;
            return type + QLatin1Char('.') + member;
        }
        return body;
    }

private:
    void write(const xmlNode* n, PageText& out) {
        if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
            out.text(QString::fromUtf8(reinterpret_cast<const char*>(n->content)));
            return;
        }
        if (n->type != XML_ELEMENT_NODE)
            return;
        const QString tag = xml::name(n);
        if (tag == QLatin1String("para")) {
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
                see(xml::attribute(n, "cref"), xml::text(n), out);
            }
        } else if (tag == QLatin1String("paramref") || tag == QLatin1String("typeparamref")) {
            out.tag(QStringLiteral("<i>"));
            out.text(xml::attribute(n, "name"));
            out.tag(QStringLiteral("</i>"));
        } else if (tag == QLatin1String("attribution")) {
            attributions.insert(xml::attribute(n, "from") + QLatin1Char('|') + xml::attribute(n, "license"));
        } else if (tag == QLatin1String("code")) {
            const QString lang = xml::attribute(n, "lang").toLower();
            const QString language = lang.isEmpty() || lang == QLatin1String("c#") ? QStringLiteral("csharp")
                                     : lang.contains(QLatin1String("vb"))          ? QStringLiteral("vb")
                                                                                   : QStringLiteral("text");
            out.code(language, xml::text(n), c_.highlighter);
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
            out.text(labels.value(xml::attribute(n, "type"), QStringLiteral("说明：")));
            out.tag(QStringLiteral("</b>"));
            inlineChildren(n, out);
            out.tag(QStringLiteral("</p>\r\n"));
            out.block();
        } else if (tag == QLatin1String("h2") || tag == QLatin1String("h3")) {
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
            out.text(QStringLiteral(" "));
        } else if (tag == QLatin1String("onequarter")) {
            out.text(QStringLiteral("¼"));
        } else if (tag == QLatin1String("image") || tag == QLatin1String("mediaLink") ||
                   tag == QLatin1String("mediaLinkInline") || tag == QLatin1String("since")) {
            // Pictures are not part of the archive.
        } else {
            children(n, out);
        }
    }

    // Children whose paragraphs run on inside an enclosing block.
    void inlineChildren(const xmlNode* node, PageText& out) {
        bool first = true;
        for (xmlNode* n = node->children; n; n = n->next) {
            if (xml::is(n, "para")) {
                if (!first)
                    out.tag(QStringLiteral("<br>"));
                children(n, out);
                out.text(QStringLiteral(" "));
                first = false;
            } else {
                write(n, out);
            }
        }
    }

    void list(const xmlNode* n, PageText& out) {
        const QString type = xml::attribute(n, "type");
        if (type == QLatin1String("table")) {
            out.tag(QStringLiteral("<table>\r\n"));
            for (xmlNode* row : xml::children(n)) {
                const bool header = xml::is(row, "listheader");
                if (!header && !xml::is(row, "item"))
                    continue;
                out.tag(QStringLiteral("<tr>"));
                for (xmlNode* cell : xml::children(row)) {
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
        const bool ordered = type == QLatin1String("number") || type == QLatin1String("ordered");
        out.tag(ordered ? QStringLiteral("<ol>\r\n") : QStringLiteral("<ul>\r\n"));
        for (xmlNode* item : xml::children(n, "item")) {
            out.tag(QStringLiteral("<li>"));
            const xmlNode* term = xml::child(item, "term");
            const xmlNode* description = xml::child(item, "description");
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

    const ReferenceContext& c_;
    QString pageNumber_;
    QString typeCref_;
};

QString oneLine(const xmlNode* summary) {
    const QString t = xml::text(summary).simplified();
    return toBeAdded(t) ? QString() : t;
}

// The footer: where the page comes from and under which licence.
QString footer(const QString& archive, const QString& entry, const QSet<QString>& attributions) {
    QStringList parts;
    QStringList sorted(attributions.begin(), attributions.end());
    sorted.sort();
    for (const QString& a : std::as_const(sorted)) {
        const QString from = a.section(QLatin1Char('|'), 0, 0);
        const QString licence = a.section(QLatin1Char('|'), 1);
        const QString name = licence == QLatin1String("cc4") ? QStringLiteral("CC BY 4.0") : licence;
        parts.append(from.isEmpty() ? name : QStringLiteral("%1（署名：%2，未经修改）").arg(name, from));
    }
    return sourceNote(archive, entry, parts);
}

void heading(PageText& page, int level, const QString& text) {
    page.tag(QStringLiteral("<h%1>").arg(level));
    page.text(text);
    page.tag(QStringLiteral("</h%1>\r\n").arg(level));
    page.block();
}

// A section of documentation text under a heading, unless it is empty or a placeholder.
bool section(PageText& page, DocsWriter& docs, int level, const QString& title, const xmlNode* node) {
    if (!node || toBeAdded(xml::text(node)))
        return false;
    heading(page, level, title);
    docs.blocks(node, page);
    page.block();
    return true;
}

struct TableRow {
    const LinkTarget* target;
    QString label;
    QString summary;
};

void memberTable(PageText& page, const QList<TableRow>& rows, const QString& firstColumn) {
    page.tag(QStringLiteral("<table>\r\n<tr><th>") + Markup::escape(firstColumn) +
             QStringLiteral("</th><th>说明</th></tr>\r\n"));
    for (const TableRow& r : rows) {
        page.tag(QStringLiteral("<tr><td>"));
        if (r.target)
            page.link(*r.target, r.label);
        else
            page.text(r.label);
        page.tag(QStringLiteral("</td><td>"));
        page.text(QStringLiteral(" ") + r.summary);
        page.tag(QStringLiteral("</td></tr>\r\n"));
        page.block();
    }
    page.tag(QStringLiteral("</table>\r\n"));
}

// The page of a type or member names where it lies.
void metaLine(PageText& page, const ReferenceContext& c, const QString& nsName, const QString& typeCref,
              const QString& typeLabel, const QString& assembly) {
    // Navigation only: not part of the searched text.
    const qsizetype searched = page.plain.size();
    page.tag(QStringLiteral("<p class=a5>"));
    if (!typeCref.isEmpty()) {
        page.text(QStringLiteral("类型："));
        if (const LinkTarget* t = c.target(QStringLiteral("T:") + typeCref))
            page.link(*t, typeLabel);
        else
            page.text(typeLabel);
        page.text(QStringLiteral("　"));
    }
    page.text(QStringLiteral("命名空间："));
    if (const LinkTarget* n = c.target(QStringLiteral("N:") + nsName))
        page.link(*n, nsName);
    else
        page.text(nsName);
    if (!assembly.isEmpty())
        page.text(QStringLiteral("　程序集：") + assembly);
    page.tag(QStringLiteral("</p>\r\n"));
    page.plain.truncate(searched);
}

QString assemblyOf(const xmlNode* type) {
    const xmlNode* info = xml::child(type, "AssemblyInfo");
    const QString name = xml::text(xml::child(info, "AssemblyName")).trimmed();
    QStringList versions;
    for (xmlNode* v : xml::children(info, "AssemblyVersion"))
        versions.append(xml::text(v).trimmed());
    if (name.isEmpty())
        return {};
    return versions.isEmpty()
               ? name
               : name + QStringLiteral("（") + versions.join(QStringLiteral("、")) + QStringLiteral("）");
}

QString namespaceOf(const QString& fullName) {
    QString outer = fullName.section(QLatin1Char('+'), 0, 0);
    const int generic = int(outer.indexOf(QLatin1Char('<')));
    if (generic >= 0)
        outer = outer.left(generic);
    const int dot = int(outer.lastIndexOf(QLatin1Char('.')));
    return dot < 0 ? QString() : outer.left(dot);
}

} // namespace

QString ClassLibrary::crefTypeName(const QString& fullName) {
    QString out;
    int depth = 0;
    int args = 0;
    for (QChar ch : fullName) {
        if (ch == QLatin1Char('<')) {
            if (depth++ == 0)
                args = 1;
            continue;
        }
        if (ch == QLatin1Char('>')) {
            if (--depth == 0)
                out += QLatin1Char('`') + QString::number(args);
            continue;
        }
        if (depth > 0) {
            if (ch == QLatin1Char(',') && depth == 1)
                ++args;
            continue;
        }
        out += ch == QLatin1Char('+') ? QLatin1Char('.') : ch;
    }
    return out;
}

QString ClassLibrary::crefKey(const QString& cref) {
    if (cref.size() < 3 || cref[1] != QLatin1Char(':'))
        return cref;
    const QChar kind = cref[0];
    QString body = cref.mid(2);
    if (kind == QLatin1Char('N') || kind == QLatin1Char('T'))
        return QString(kind) + QLatin1Char(':') + body;
    const int paren = int(body.indexOf(QLatin1Char('(')));
    if (paren >= 0)
        body = body.left(paren);
    const int tilde = int(body.indexOf(QLatin1Char('~')));
    if (tilde >= 0)
        body = body.left(tilde);
    // The type part keeps its arity (List`1); the member part loses its own (ConvertAll``1).
    static const QRegularExpression methodArity(QStringLiteral("``\\d+$"));
    body.remove(methodArity);
    body.replace(QLatin1Char('#'), QLatin1Char('.'));
    return QString(kind == QLatin1Char('C') ? QLatin1Char('M') : kind) + QLatin1Char(':') + body;
}

ClassLibrary::ClassLibrary(ReferenceContext& context, const QString& archiveName, const QString& number)
    : c_(context), archiveName_(archiveName), number_(number) {}

void ClassLibrary::collect(const ZipArchive& archive) {
    const QStringList names = archive.names();
    int done = 0;
    QSet<QString> seenTypes;
    for (const QString& entry : names) {
        c_.step(QStringLiteral("类库：读取类型"), ++done, int(names.size()));
        if (entry.startsWith(QLatin1String("xml.summary."))) {
            const QString ns = entry.mid(12);
            namespaces_[ns.toLower()].summaryEntry = entry;
            namespaces_[ns.toLower()].name = ns;
            continue;
        }
        QByteArray bytes;
        try {
            bytes = archive.read(entry);
            const xml::Tree tree(bytes, entry);
            const xmlNode* root = tree.root();
            if (!xml::is(root, "Type"))
                continue; // the master summary and the extension method list
            Type type;
            type.entry = entry;
            type.fullName = xml::attribute(root, "FullName");
            if (type.fullName.isEmpty())
                throw std::runtime_error("type without FullName");
            type.cref = crefTypeName(type.fullName);
            // A type that several assemblies hold is documented once for each: the first one is kept.
            if (seenTypes.contains(type.cref))
                continue;
            const QString ns = namespaceOf(type.fullName);
            type.display =
                type.fullName.mid(ns.isEmpty() ? 0 : ns.size() + 1).replace(QLatin1Char('+'), QLatin1Char('.'));
            type.kind = kindOf(csharpSignature(root, "TypeSignature"));
            type.summary = oneLine(xml::child(xml::child(root, "Docs"), "summary"));
            QMap<QString, QString> byName[GroupCount];
            for (xmlNode* m : xml::children(xml::child(root, "Members"), "Member")) {
                const int group = groupOf(xml::text(xml::child(m, "MemberType")).trimmed());
                if (group < 0)
                    continue;
                const QString name =
                    group == Constructors ? QStringLiteral("#ctor") : memberKeyName(xml::attribute(m, "MemberName"));
                if (!name.isEmpty())
                    byName[group].insert(name.toLower() + QLatin1Char('\n') + name, name);
            }
            for (int g = 0; g < GroupCount; ++g)
                for (const QString& name : std::as_const(byName[g]))
                    type.members[g].append({name, {}});
            seenTypes.insert(type.cref);
            Namespace& space = namespaces_[ns.toLower()];
            space.name = ns;
            space.types.append(int(types_.size()));
            types_.append(type);
        } catch (const std::exception& e) {
            c_.problem(archiveName_, entry, QString::fromUtf8(e.what()));
        }
    }

    // Numbers: namespaces in name order, their types in name order, the groups in a fixed order, members
    // in name order.
    c_.targets.insert(QStringLiteral("classlib:"),
                      {number_, layout::chapterFolder(number_), QStringLiteral(".NET 类库参考")});
    int nsOrdinal = 0;
    for (auto it = namespaces_.begin(); it != namespaces_.end();) {
        Namespace& ns = it.value();
        if (ns.types.isEmpty()) {
            it = namespaces_.erase(it);
            continue;
        }
        ns.xxbh = layout::childNumber(number_, nsOrdinal);
        if (ns.xxbh.isEmpty()) {
            c_.problem(archiveName_, ns.name, QStringLiteral("no number left for this namespace"));
            it = namespaces_.erase(it);
            continue;
        }
        // A folder for each namespace (they share a hundred).
        ns.folder = layout::chapterFolder(number_, nsOrdinal);
        ++nsOrdinal;
        c_.targets.insert(QStringLiteral("N:") + ns.name, {ns.xxbh, ns.folder, ns.name});
        std::sort(ns.types.begin(), ns.types.end(), [&](int a, int b) {
            const int order = types_[a].display.compare(types_[b].display, Qt::CaseInsensitive);
            return order != 0 ? order < 0 : types_[a].display < types_[b].display;
        });
        int typeOrdinal = 0;
        for (int index : std::as_const(ns.types)) {
            Type& type = types_[index];
            type.xxbh = layout::childNumber(ns.xxbh, typeOrdinal++);
            type.folder = ns.folder;
            if (type.xxbh.isEmpty()) {
                c_.problem(archiveName_, type.entry, QStringLiteral("no number left for this type"));
                continue;
            }
            c_.targets.insert(QStringLiteral("T:") + type.cref, {type.xxbh, type.folder, type.display});
            int groupOrdinal = 0;
            for (int g = 0; g < GroupCount; ++g) {
                if (type.members[g].isEmpty())
                    continue;
                type.groupNumbers[g] = layout::childNumber(type.xxbh, groupOrdinal++);
                if (g == Constructors) {
                    // The constructors share the group's own page.
                    type.members[g][0].xxbh = type.groupNumbers[g];
                    c_.targets.insert(QStringLiteral("M:") + type.cref + QStringLiteral(".#ctor"),
                                      {type.groupNumbers[g], type.folder, type.display.section(QLatin1Char('.'), -1)});
                    continue;
                }
                int memberOrdinal = 0;
                for (Member& m : type.members[g]) {
                    m.xxbh = layout::childNumber(type.groupNumbers[g], memberOrdinal++);
                    if (m.xxbh.isEmpty())
                        continue;
                    const QString key =
                        QString(crefLetter(g)) + QLatin1Char(':') + type.cref + QLatin1Char('.') + m.name;
                    const QString typeShort = type.display.section(QLatin1Char('.'), -1);
                    if (!c_.targets.contains(key))
                        c_.targets.insert(key, {m.xxbh, type.folder, typeShort + QLatin1Char('.') + m.name});
                }
            }
        }
        ++it;
    }
}

QString ClassLibrary::readable(const QString& signature) const {
    // Types in signatures are written in full; without their namespaces they read as code does.
    static const QRegularExpression dotted(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)+"));
    QString out;
    qsizetype last = 0;
    for (auto it = dotted.globalMatch(signature); it.hasNext();) {
        const auto m = it.next();
        out += signature.mid(last, m.capturedStart() - last);
        QString name = m.captured(0);
        for (qsizetype dot = name.lastIndexOf(QLatin1Char('.')); dot > 0;
             dot = name.lastIndexOf(QLatin1Char('.'), dot - 1)) {
            if (namespaces_.contains(name.left(dot).toLower())) {
                name = name.mid(dot + 1);
                break;
            }
        }
        out += name;
        last = m.capturedEnd();
    }
    return out + signature.mid(last);
}

void ClassLibrary::writeRoot() {
    PageText page;
    heading(page, 1, sourceArchive(archiveName_).title);
    page.tag(QStringLiteral("<p>"));
    page.text(QStringLiteral("基础类库的参考文档：每个命名空间、类型及其成员各有一页；成员的各个重载在同一页上。"
                             "文中提到的类型和成员都可点击打开。"));
    page.tag(QStringLiteral("</p>\r\n"));
    heading(page, 2, QStringLiteral("命名空间"));
    QList<TableRow> rows;
    for (const Namespace& ns : std::as_const(namespaces_))
        rows.append({c_.target(QStringLiteral("N:") + ns.name), ns.name, QString()});
    memberTable(page, rows, QStringLiteral("命名空间"));
    page.tag(footer(archiveName_, QStringLiteral("全部命名空间"), {}));
    c_.sink.addDocument(number_, sourceArchive(archiveName_).title, layout::chapterFolder(number_), page,
                        {QStringLiteral("类库")});
}

void ClassLibrary::writeNamespace(const Namespace& ns, const ZipArchive& archive) {
    PageText page;
    DocsWriter docs(c_, ns.xxbh, {});
    heading(page, 1, ns.name + QStringLiteral(" 命名空间"));
    QString summaryText;
    if (!ns.summaryEntry.isEmpty()) {
        try {
            const xml::Tree tree(archive.read(ns.summaryEntry), ns.summaryEntry);
            const xmlNode* summary = xml::child(tree.root(), "summary");
            if (summary && !toBeAdded(xml::text(summary))) {
                summaryText = xml::text(summary).simplified();
                page.tag(QStringLiteral("<p>"));
                docs.children(summary, page);
                page.tag(QStringLiteral("</p>\r\n"));
                page.block();
            }
            section(page, docs, 2, QStringLiteral("备注"), xml::child(tree.root(), "remarks"));
        } catch (const std::exception& e) {
            c_.problem(archiveName_, ns.summaryEntry, QString::fromUtf8(e.what()));
        }
    }
    // The type tables repeat the types' own summaries: they are not searched here.
    const QString searched = page.plain;
    static const QStringList kinds = {"类", "结构", "接口", "枚举", "委托"};
    for (const QString& kind : kinds) {
        QList<TableRow> rows;
        for (int index : ns.types)
            if (types_[index].kind == kind && !types_[index].xxbh.isEmpty())
                rows.append({c_.target(QStringLiteral("T:") + types_[index].cref), types_[index].display,
                             types_[index].summary});
        if (rows.isEmpty())
            continue;
        heading(page, 2, kind);
        memberTable(page, rows, kind);
    }
    page.tag(footer(archiveName_, ns.summaryEntry.isEmpty() ? ns.name : ns.summaryEntry, docs.attributions));
    page.plain = searched;
    c_.sink.addDocument(ns.xxbh, ns.name, ns.folder, page, {ns.name}, ns.name, summaryText);
    c_.sink.addIndexTerm(ns.name);
}

void ClassLibrary::writeType(Type& type, const ZipArchive& archive) {
    const xml::Tree tree(archive.read(type.entry), type.entry);
    const xmlNode* root = tree.root();
    const xmlNode* docsNode = xml::child(root, "Docs");
    const QString ns = namespaceOf(type.fullName);
    const QString assembly = assemblyOf(root);
    const QString typeShort = type.display.section(QLatin1Char('.'), -1);
    const QString typeTitle = type.display + QLatin1Char(' ') + type.kind;

    // The members by group and name, in the order of the numbers.
    QHash<QString, QList<xmlNode*>> overloads[GroupCount];
    for (xmlNode* m : xml::children(xml::child(root, "Members"), "Member")) {
        const int group = groupOf(xml::text(xml::child(m, "MemberType")).trimmed());
        if (group < 0)
            continue;
        const QString name =
            group == Constructors ? QStringLiteral("#ctor") : memberKeyName(xml::attribute(m, "MemberName"));
        overloads[group][name].append(m);
    }
    const auto summaryOf = [](const QList<xmlNode*>& list) {
        for (const xmlNode* m : list)
            if (const QString s = oneLine(xml::child(xml::child(m, "Docs"), "summary")); !s.isEmpty())
                return s;
        return QString();
    };

    // The type's page.
    {
        PageText page;
        DocsWriter docs(c_, type.xxbh, type.cref);
        heading(page, 1, typeTitle);
        metaLine(page, c_, ns, {}, {}, assembly);
        if (const xmlNode* summary = xml::child(docsNode, "summary"); summary && !toBeAdded(xml::text(summary))) {
            docs.blocks(summary, page);
            page.block();
        }
        heading(page, 2, QStringLiteral("语法"));
        const QString signature = csharpSignature(root, "TypeSignature");
        if (!signature.isEmpty())
            page.code(QStringLiteral("csharp"), wrapSignature(readable(signature)), c_.highlighter);
        bool typeParams = false;
        for (xmlNode* p : xml::children(docsNode, "typeparam")) {
            if (!typeParams)
                heading(page, 2, QStringLiteral("类型参数"));
            typeParams = true;
            page.tag(QStringLiteral("<p><i>"));
            page.text(xml::attribute(p, "name"));
            page.tag(QStringLiteral("</i>　"));
            docs.children(p, page);
            page.tag(QStringLiteral("</p>\r\n"));
            page.block();
        }
        if (type.kind == QStringLiteral("委托")) {
            bool any = false;
            for (xmlNode* p : xml::children(docsNode, "param")) {
                if (!any)
                    heading(page, 2, QStringLiteral("参数"));
                any = true;
                page.tag(QStringLiteral("<p><i>"));
                page.text(xml::attribute(p, "name"));
                page.tag(QStringLiteral("</i>　"));
                docs.children(p, page);
                page.tag(QStringLiteral("</p>\r\n"));
                page.block();
            }
            section(page, docs, 2, QStringLiteral("返回值"), xml::child(docsNode, "returns"));
        }
        const QString base = xml::text(xml::child(xml::child(root, "Base"), "BaseTypeName")).trimmed();
        const QList<xmlNode*> interfaces = xml::children(xml::child(root, "Interfaces"), "Interface");
        if ((!base.isEmpty() && type.kind == QStringLiteral("类")) || !interfaces.isEmpty()) {
            heading(page, 2, QStringLiteral("继承"));
            if (!base.isEmpty() && type.kind == QStringLiteral("类")) {
                page.tag(QStringLiteral("<p>基类："));
                page.plain += QStringLiteral("基类：");
                docs.see(QStringLiteral("T:") + crefTypeName(base), {}, page);
                page.tag(QStringLiteral("</p>\r\n"));
                page.block();
            }
            if (!interfaces.isEmpty()) {
                page.tag(QStringLiteral("<p>实现的接口："));
                bool first = true;
                for (xmlNode* i : interfaces) {
                    if (!first)
                        page.text(QStringLiteral("、"));
                    first = false;
                    docs.see(QStringLiteral("T:") + crefTypeName(xml::text(xml::child(i, "InterfaceName")).trimmed()),
                             {}, page);
                }
                page.tag(QStringLiteral("</p>\r\n"));
                page.block();
            }
        }
        section(page, docs, 2, QStringLiteral("备注"), xml::child(docsNode, "remarks"));
        for (xmlNode* example : xml::children(docsNode, "example"))
            section(page, docs, 2, QStringLiteral("示例"), example);
        const QString markText = page.plain;
        for (int g = 0; g < GroupCount; ++g) {
            if (type.members[g].isEmpty())
                continue;
            QList<TableRow> rows;
            QList<LinkTarget> targets;
            for (const Member& m : std::as_const(type.members[g]))
                targets.append({m.xxbh, type.folder, m.name});
            for (int k = 0; k < type.members[g].size(); ++k) {
                const Member& m = type.members[g][k];
                const QList<xmlNode*>& list = overloads[g][m.name];
                const QString label = g == Constructors ? typeShort : m.name;
                for (xmlNode* node : list) {
                    QString shown = label;
                    if (list.size() > 1 || g == Constructors) {
                        QStringList params;
                        for (xmlNode* p : xml::children(xml::child(node, "Parameters"), "Parameter"))
                            params.append(shortTypeName(crefTypeName(xml::attribute(p, "Type"))));
                        shown = label + QStringLiteral(" (") + params.join(QStringLiteral(", ")) + QLatin1Char(')');
                    }
                    rows.append({m.xxbh.isEmpty() ? nullptr : &targets[k], shown, summaryOf({node})});
                }
            }
            heading(page, 2, groupTitle(g, type.kind));
            memberTable(page, rows, QStringLiteral("名称"));
        }
        heading(page, 2, QStringLiteral("另请参阅"));
        page.tag(QStringLiteral("<p>"));
        if (const LinkTarget* n = c_.target(QStringLiteral("N:") + ns))
            page.link(*n, ns + QStringLiteral(" 命名空间"));
        for (xmlNode* alt : xml::children(docsNode, "altmember")) {
            page.text(QStringLiteral("、"));
            docs.see(xml::attribute(alt, "cref"), {}, page);
        }
        page.tag(QStringLiteral("</p>\r\n"));
        page.tag(footer(archiveName_, type.fullName, docs.attributions));
        PageText searched = page;
        searched.plain = markText;
        c_.sink.addDocument(type.xxbh, typeTitle, type.folder, searched, {type.display, ns, typeShort}, type.display,
                            type.summary);
        c_.sink.addIndexTerm(type.display);
        if (typeShort != type.display)
            c_.sink.addIndexTerm(typeShort);
    }

    // The group pages and the member pages.
    for (int g = 0; g < GroupCount; ++g) {
        if (type.members[g].isEmpty())
            continue;
        const QString groupName = typeShort + QLatin1Char(' ') + groupTitle(g, type.kind);
        const auto writeOverloads = [&](PageText& page, DocsWriter& docs, const QList<xmlNode*>& list,
                                        const QString& memberLabel) {
            QList<xmlNode*> sorted = list;
            std::stable_sort(sorted.begin(), sorted.end(), [](xmlNode* a, xmlNode* b) {
                return xml::children(xml::child(a, "Parameters"), "Parameter").size() <
                       xml::children(xml::child(b, "Parameters"), "Parameter").size();
            });
            const bool several = sorted.size() > 1;
            const int level = several ? 3 : 2;
            for (xmlNode* m : sorted) {
                const xmlNode* d = xml::child(m, "Docs");
                const QList<xmlNode*> params = xml::children(xml::child(m, "Parameters"), "Parameter");
                if (several) {
                    QStringList types;
                    for (xmlNode* p : params)
                        types.append(shortTypeName(crefTypeName(xml::attribute(p, "Type"))));
                    heading(page, 2,
                            memberLabel + QStringLiteral(" (") + types.join(QStringLiteral(", ")) + QLatin1Char(')'));
                }
                if (const xmlNode* summary = xml::child(d, "summary"); summary && !toBeAdded(xml::text(summary))) {
                    docs.blocks(summary, page);
                    page.block();
                }
                heading(page, level, QStringLiteral("语法"));
                const QString signature = csharpSignature(m, "MemberSignature");
                if (!signature.isEmpty())
                    page.code(QStringLiteral("csharp"), wrapSignature(readable(signature)), c_.highlighter);
                if (!params.isEmpty()) {
                    heading(page, level, QStringLiteral("参数"));
                    page.tag(QStringLiteral("<table>\r\n<tr><th>名称</th><th>类型</th><th>说明</th></tr>\r\n"));
                    for (xmlNode* p : params) {
                        const QString pname = xml::attribute(p, "Name");
                        page.tag(QStringLiteral("<tr><td><i>"));
                        page.text(pname);
                        page.tag(QStringLiteral("</i></td><td>"));
                        QString ptype = xml::attribute(p, "Type");
                        const QString refType = xml::attribute(p, "RefType");
                        QString bare = ptype;
                        bare.remove(QRegularExpression(QStringLiteral("[\\[\\],&*]+$")));
                        if (!refType.isEmpty())
                            page.text(refType + QLatin1Char(' '));
                        docs.see(QStringLiteral("T:") + crefTypeName(bare),
                                 ptype.mid(bare.size()).isEmpty()
                                     ? QString()
                                     : shortTypeName(crefTypeName(bare)) + ptype.mid(bare.size()),
                                 page);
                        page.tag(QStringLiteral("</td><td>"));
                        for (xmlNode* pd : xml::children(d, "param"))
                            if (xml::attribute(pd, "name") == pname && !toBeAdded(xml::text(pd))) {
                                page.text(QStringLiteral(" "));
                                docs.children(pd, page);
                            }
                        page.tag(QStringLiteral("</td></tr>\r\n"));
                        page.block();
                    }
                    page.tag(QStringLiteral("</table>\r\n"));
                }
                const QString returnType = xml::text(xml::child(xml::child(m, "ReturnValue"), "ReturnType")).trimmed();
                const bool property = g == Properties;
                if (!returnType.isEmpty() && returnType != QLatin1String("System.Void") && g != Fields && g != Events) {
                    heading(page, level, property ? QStringLiteral("属性值") : QStringLiteral("返回值"));
                    page.tag(QStringLiteral("<p>类型："));
                    page.plain += QStringLiteral("类型：");
                    QString bare = returnType;
                    bare.remove(QRegularExpression(QStringLiteral("[\\[\\],&*]+$")));
                    docs.see(QStringLiteral("T:") + crefTypeName(bare),
                             returnType.size() == bare.size()
                                 ? QString()
                                 : shortTypeName(crefTypeName(bare)) + returnType.mid(bare.size()),
                             page);
                    page.tag(QStringLiteral("</p>\r\n"));
                    page.block();
                    const xmlNode* text = xml::child(d, property ? "value" : "returns");
                    if (text && !toBeAdded(xml::text(text))) {
                        docs.blocks(text, page);
                        page.block();
                    }
                }
                const QList<xmlNode*> exceptions = xml::children(d, "exception");
                if (!exceptions.isEmpty()) {
                    heading(page, level, QStringLiteral("异常"));
                    page.tag(QStringLiteral("<table>\r\n<tr><th>异常</th><th>条件</th></tr>\r\n"));
                    for (xmlNode* e : exceptions) {
                        page.tag(QStringLiteral("<tr><td>"));
                        docs.see(xml::attribute(e, "cref"), {}, page);
                        page.tag(QStringLiteral("</td><td>"));
                        page.text(QStringLiteral(" "));
                        docs.children(e, page);
                        page.tag(QStringLiteral("</td></tr>\r\n"));
                        page.block();
                    }
                    page.tag(QStringLiteral("</table>\r\n"));
                }
                section(page, docs, level, QStringLiteral("备注"), xml::child(d, "remarks"));
                for (xmlNode* example : xml::children(d, "example"))
                    section(page, docs, level, QStringLiteral("示例"), example);
            }
        };
        const auto seeAlso = [&](PageText& page, bool withGroup) {
            const qsizetype searched = page.plain.size();
            heading(page, 2, QStringLiteral("另请参阅"));
            page.tag(QStringLiteral("<p>"));
            if (const LinkTarget* t = c_.target(QStringLiteral("T:") + type.cref))
                page.link(*t, typeTitle);
            if (withGroup) {
                page.text(QStringLiteral("、"));
                page.link({type.groupNumbers[g], type.folder, groupName}, groupName);
            }
            page.text(QStringLiteral("、"));
            if (const LinkTarget* n = c_.target(QStringLiteral("N:") + ns))
                page.link(*n, ns + QStringLiteral(" 命名空间"));
            page.tag(QStringLiteral("</p>\r\n"));
            page.plain.truncate(searched);
        };

        PageText groupPage;
        DocsWriter groupDocs(c_, type.groupNumbers[g], type.cref);
        if (g == Constructors) {
            const QString title = typeShort + QStringLiteral(" 构造函数");
            heading(groupPage, 1, title);
            metaLine(groupPage, c_, ns, type.cref, typeTitle, assembly);
            writeOverloads(groupPage, groupDocs, overloads[g][QStringLiteral("#ctor")], typeShort);
            seeAlso(groupPage, false);
            groupPage.tag(footer(archiveName_, type.fullName, groupDocs.attributions));
            c_.sink.addDocument(type.groupNumbers[g], title, type.folder, groupPage, {typeShort},
                                typeShort + QStringLiteral(" 构造函数"),
                                summaryOf(overloads[g][QStringLiteral("#ctor")]));
            ++memberCount_;
            continue;
        }
        heading(groupPage, 1, groupName);
        metaLine(groupPage, c_, ns, type.cref, typeTitle, assembly);
        QList<TableRow> rows;
        QList<LinkTarget> targets;
        targets.reserve(type.members[g].size());
        for (const Member& m : std::as_const(type.members[g])) {
            targets.append({m.xxbh, type.folder, m.name});
            rows.append({m.xxbh.isEmpty() ? nullptr : &targets.last(), m.name, summaryOf(overloads[g][m.name])});
        }
        const QString groupSearched = groupPage.plain;
        memberTable(groupPage, rows, QStringLiteral("名称"));
        seeAlso(groupPage, false);
        groupPage.tag(footer(archiveName_, type.fullName, {}));
        groupPage.plain = groupSearched;
        c_.sink.addDocument(type.groupNumbers[g], groupName, type.folder, groupPage, {});

        for (const Member& m : std::as_const(type.members[g])) {
            if (m.xxbh.isEmpty()) {
                c_.problem(archiveName_, type.entry, QStringLiteral("no number left for member ") + m.name);
                continue;
            }
            const QList<xmlNode*>& list = overloads[g][m.name];
            PageText page;
            DocsWriter docs(c_, m.xxbh, type.cref);
            const QString kindWord =
                g == Properties ? QStringLiteral("属性")
                : g == Methods  ? QStringLiteral("方法")
                : g == Events   ? QStringLiteral("事件")
                              : (type.kind == QStringLiteral("枚举") ? QStringLiteral("成员") : QStringLiteral("字段"));
            const QString memberTitle = typeShort + QLatin1Char('.') + m.name + QLatin1Char(' ') + kindWord;
            heading(page, 1, memberTitle);
            metaLine(page, c_, ns, type.cref, typeTitle, assembly);
            writeOverloads(page, docs, list, m.name);
            seeAlso(page, true);
            page.tag(footer(archiveName_, type.fullName, docs.attributions));
            const QString term = typeShort + QLatin1Char('.') + m.name;
            c_.sink.addDocument(m.xxbh, memberTitle, type.folder, page, {term}, term, summaryOf(list));
            c_.sink.addIndexTerm(term);
            ++memberCount_;
        }
    }
    ++typeCount_;
}

void ClassLibrary::write(const ZipArchive& archive) {
    if (namespaces_.isEmpty())
        return;
    writeRoot();
    int done = 0;
    const int total = int(types_.size());
    for (const Namespace& ns : std::as_const(namespaces_)) {
        writeNamespace(ns, archive);
        for (int index : ns.types) {
            Type& type = types_[index];
            c_.step(QStringLiteral("类库：写出页面"), ++done, total);
            if (type.xxbh.isEmpty())
                continue;
            try {
                writeType(type, archive);
            } catch (const std::exception& e) {
                c_.problem(archiveName_, type.entry, QString::fromUtf8(e.what()));
            }
        }
    }
}

} // namespace content
