/*
 * Builds a .NET class library reference from an archive of XML type documents. collect reads every
 * entry, keeps each type once with its members grouped and merged by name, numbers namespaces,
 * types, member groups and members under the library's number, and registers each as a link target
 * in the shared ReferenceContext; relate then fills the derived, implementer and nested lists.
 * write, which needs collect to have run first, emits a root page, a page per namespace and, per
 * type, a type page, a page per member group and one per member carrying all its overloads,
 * reading each type's XML again from the archive. Each page goes to the context's sink with search
 * terms, its plain text cut back so navigation and repeated tables are not searched.
 */
#include "classlibrary.h"

#include "docswriter.h"
#include "markup.h"
#include "referencesources.h"
#include "store/layout.h"
#include "typename.h"
#include "xmltree.h"
#include "ziparchive.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <libxml/tree.h>
#include <memory>
#include <vector>

namespace content {

namespace {

// Titles of the member groups, indexed by group number; groupTitle reads them directly, so their
// order follows the group constants, constructors first.
const char* const groupTitles[] = {"构造函数", "属性", "方法", "事件", "字段"};

// Maps a Member's MemberType text to its group; any other kind gives -1, which both readers of
// members skip.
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

// Constructors and methods share M, the letter crefKey also files C: crefs under.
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

// An enumeration's fields are its values, titled 成员 rather than 字段.
QString groupTitle(int group, const QString& kind) {
    if (group == ClassLibrary::Fields && kind == QStringLiteral("枚举"))
        return QStringLiteral("成员");
    return QString::fromUtf8(groupTitles[group]);
}

// A member's name as its page knows it: generic arguments and interface qualifiers' "#" removed.
QString memberKeyName(QString name) {
    // Each pass removes the innermost <…> and {…} groups, and the loop repeats until nothing
    // changes, so nested arguments go too: "IEnumerable<KeyValuePair<K,V>>.GetEnumerator" loses
    // "<K,V>" first and the outer group next.
    static const QRegularExpression generic(QStringLiteral("<[^<>]*>|\\{[^{}]*\\}"));
    QString previous;
    while (previous != name) {
        previous = name;
        name.remove(generic);
    }
    name.replace(QLatin1Char('#'), QLatin1Char('.'));
    // The arity marks go last: "Select``2" and "List`1" become "Select" and "List".
    static const QRegularExpression arity(QStringLiteral("``?\\d+"));
    name.remove(arity);
    return name;
}

// The first keyword found in list order decides; a signature with none is a class.
QString kindOf(const QString& signature) {
    static const QList<std::pair<QString, QString>> kinds = {
        {QStringLiteral(" enum "), QStringLiteral("枚举")},
        {QStringLiteral(" delegate "), QStringLiteral("委托")},
        {QStringLiteral(" interface "), QStringLiteral("接口")},
        {QStringLiteral(" struct "), QStringLiteral("结构")},
    };
    // Padding with blanks lets a keyword at the very start or end still match as a whole word,
    // while a name such as "Structure" does not match " struct ".
    const QString padded = QLatin1Char(' ') + signature + QLatin1Char(' ');
    for (const auto& [word, kind] : kinds)
        if (padded.contains(word))
            return kind;
    return QStringLiteral("类");
}

// The value of the first C# signature child; empty when the node has none.
QString csharpSignature(const xmlNode* node, const char* element) {
    for (xmlNode* s : xml::children(node, element))
        if (xml::attribute(s, "Language") == QLatin1String("C#"))
            return xml::attribute(s, "Value");
    return {};
}

// Long signatures break after the opening parenthesis or the colon and at each top-level comma.
QString wrapSignature(const QString& signature) {
    // Signatures of up to 96 characters stay on one line, as do longer ones with neither a
    // parameter list nor a " : " base list.
    if (signature.size() <= 96)
        return signature;
    int open = int(signature.indexOf(QLatin1Char('(')));
    const int colon = int(signature.indexOf(QStringLiteral(" : ")));
    const bool baseList = open < 0 && colon > 0;
    if (open < 0 && !baseList)
        return signature;
    QString out = baseList ? signature.left(colon + 2) : signature.left(open + 1);
    // depth counts the open <, ( and [ groups, so commas inside generic arguments or array ranks
    // never break the line.
    int depth = 0;
    QString current;
    const int from = baseList ? colon + 3 : open + 1;
    for (int i = from; i < signature.size(); ++i) {
        const QChar ch = signature[i];
        if (ch == QLatin1Char('<') || ch == QLatin1Char('(') || ch == QLatin1Char('['))
            ++depth;
        if (ch == QLatin1Char('>') || ch == QLatin1Char(']'))
            --depth;
        // A ) at depth 0 closes the parameter list: the last parameter gets its own line and
        // everything from the ) on is appended as it stands.
        if (ch == QLatin1Char(')')) {
            if (depth == 0 && !baseList) {
                out += QStringLiteral("\n    ") + current.trimmed() + signature.mid(i);
                return out;
            }
            --depth;
        }
        // For "void M(Dictionary<string, int> a, int b)" past 96 characters the result is "void
        // M(" followed by the indented lines "Dictionary<string, int> a," and "int b)".
        if (ch == QLatin1Char(',') && depth == 0) {
            out += QStringLiteral("\n    ") + current.trimmed() + QLatin1Char(',');
            current.clear();
            continue;
        }
        current += ch;
    }
    // A base list has no closing parenthesis, so its last entry is flushed here.
    if (!current.trimmed().isEmpty())
        out += QStringLiteral("\n    ") + current.trimmed();
    return out;
}

// The footer: where the page comes from and under which licence.
QString footer(const QString& archive, const QString& entry, const QSet<QString>& attributions) {
    // Each attribution is "source|licence"; sorting gives the same footer whatever order the set
    // yields, and cc4 is spelled out as CC BY 4.0.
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

// The anchor, when given, goes inside the heading so a link naming it lands there; only the
// heading's text reaches the page's plain text.
void heading(PageText& page, int level, const QString& text, const QString& anchor = {}) {
    page.tag(QStringLiteral("<h%1>").arg(level));
    if (!anchor.isEmpty())
        page.tag(QStringLiteral("<a name=\"") + anchor + QStringLiteral("\"></a>"));
    page.text(text);
    page.tag(QStringLiteral("</h%1>\r\n").arg(level));
    page.block();
}

// A section of documentation text under a heading, unless it is empty or a placeholder.
bool section(PageText& page, DocsWriter& docs, int level, const QString& title, const xmlNode* node) {
    // Returns false and writes nothing for a missing node or one whose text
    // DocsWriter::placeholder rejects.
    if (!node || DocsWriter::placeholder(xml::text(node)))
        return false;
    heading(page, level, title);
    docs.blocks(node, page);
    page.block();
    return true;
}

const QString obsoleteMark = QStringLiteral("（已过时）");

// A row of a table of types or members: the name linked to its page, a value (of an enumeration
// member) and the summary with its crefs.
struct TableRow {
    // A row whose target has no number shows its label as plain text; value is used only by tables
    // written with a value column.
    TableRow(LinkTarget to, QString label, const xmlNode* summary, bool obsolete = false, QString value = {})
        : target(std::move(to)), label(std::move(label)), summary(summary), obsolete(obsolete),
          value(std::move(value)) {}
    LinkTarget target; // no number: the name is text
    QString label;
    const xmlNode* summary = nullptr;
    bool obsolete = false;
    QString value;
};

// Writes an HTML table with a header row and one row per TableRow, each row its own block;
// withValues adds a 值 column between name and description, and a missing or placeholder summary
// leaves its cell with only a blank.
void memberTable(PageText& page, DocsWriter& docs, const QList<TableRow>& rows, const QString& firstColumn,
                 bool withValues = false) {
    page.tag(QStringLiteral("<table>\r\n<tr><th>") + Markup::escape(firstColumn) +
             (withValues ? QStringLiteral("</th><th>值") : QString()) + QStringLiteral("</th><th>说明</th></tr>\r\n"));
    for (const TableRow& r : rows) {
        page.tag(QStringLiteral("<tr><td>"));
        if (!r.target.xxbh.isEmpty())
            docs.link(r.target, r.label, page);
        else
            page.text(r.label);
        if (r.obsolete)
            page.text(obsoleteMark);
        if (withValues) {
            page.tag(QStringLiteral("</td><td>"));
            page.text(QStringLiteral(" ") + r.value);
        }
        page.tag(QStringLiteral("</td><td>"));
        page.text(QStringLiteral(" "));
        if (r.summary && !DocsWriter::placeholder(xml::text(r.summary)))
            docs.inlineChildren(r.summary, page);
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
    // An empty typeCref leaves out the type part, as on a type's own page; a type or namespace
    // whose target is unknown is written as plain text.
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
    // Cutting plain back to its size before the line keeps the markup while removing the line's
    // words from the searched text.
    page.plain.truncate(searched);
}

QStringList versionsOf(const xmlNode* node) {
    QStringList versions;
    for (xmlNode* v : xml::children(xml::child(node, "AssemblyInfo"), "AssemblyVersion"))
        versions.append(xml::text(v).trimmed());
    return versions;
}

// An empty AssemblyName gives an empty result; otherwise the name is followed by its versions,
// joined with 、 in full-width parentheses.
QString assemblyOf(const xmlNode* type) {
    const QString name = xml::text(xml::child(xml::child(type, "AssemblyInfo"), "AssemblyName")).trimmed();
    const QStringList versions = versionsOf(type);
    if (name.isEmpty())
        return {};
    return versions.isEmpty()
               ? name
               : name + QStringLiteral("（") + versions.join(QStringLiteral("、")) + QStringLiteral("）");
}

QString sinceOf(const xmlNode* docs) {
    return xml::attribute(xml::child(docs, "since"), "version").trimmed();
}

// The version lines a type or one overload carries: the assembly's versions and the release that
// brought it. A member says its versions only where they differ from its type's.
void versionSection(PageText& page, int level, const QString& assembly, const QStringList& versions,
                    const QString& since) {
    // Writes nothing when there are neither versions nor a since release; otherwise a heading and
    // one paragraph, both removed from the searched text afterwards.
    if (versions.isEmpty() && since.isEmpty())
        return;
    const qsizetype searched = page.plain.size();
    heading(page, level, QStringLiteral("版本信息"));
    page.tag(QStringLiteral("<p>"));
    if (!versions.isEmpty())
        page.text(
            (assembly.isEmpty() ? QStringLiteral("程序集版本：") : QStringLiteral("程序集 %1 的版本：").arg(assembly)) +
            versions.join(QStringLiteral("、")));
    if (!since.isEmpty()) {
        if (!versions.isEmpty())
            page.tag(QStringLiteral("<br>"));
        page.text(QStringLiteral("始于：") + since);
    }
    page.tag(QStringLiteral("</p>\r\n"));
    page.plain.truncate(searched);
}

// For "System.Collections.Generic.Dictionary<TKey,TValue>+KeyCollection" the outermost type before
// + loses its arguments and everything before its last dot, "System.Collections.Generic", is the
// namespace; a name without a dot has none.
QString namespaceOf(const QString& fullName) {
    QString outer = fullName.section(QLatin1Char('+'), 0, 0);
    const int generic = int(outer.indexOf(QLatin1Char('<')));
    if (generic >= 0)
        outer = outer.left(generic);
    const int dot = int(outer.lastIndexOf(QLatin1Char('.')));
    return dot < 0 ? QString() : outer.left(dot);
}

// A member's name as titles show it: a generic method's own arguments go (its overloads may differ
// in them), an explicit interface keeps its arguments ("IEnumerable<T>.GetEnumerator").
QString memberDisplayName(const QString& memberName) {
    // Only a trailing argument list is cut, found by matching brackets from the end:
    // "ConvertAll<TOutput>" becomes "ConvertAll", while "IEnumerable<T>.GetEnumerator" ends in a
    // letter and stays whole.
    QString name = memberName;
    name.replace(QLatin1Char('#'), QLatin1Char('.'));
    if (name.endsWith(QLatin1Char('>'))) {
        int depth = 0;
        for (int i = int(name.size()) - 1; i >= 0; --i) {
            if (name[i] == QLatin1Char('>'))
                ++depth;
            else if (name[i] == QLatin1Char('<') && --depth == 0) {
                name.truncate(i);
                break;
            }
        }
    }
    return name;
}

// [Obsolete]: whether a type or member carries it, and its message.
bool obsoleteOf(const xmlNode* node, QString* message = nullptr) {
    // The short and the Attribute form both count, with or without arguments; the message is the
    // text between the first and last double quote, so System.Obsolete("Use Y") gives Use Y and an
    // argument list without quotes gives an empty message.
    for (xmlNode* a : xml::children(xml::child(node, "Attributes"), "Attribute")) {
        const QString name = xml::text(xml::child(a, "AttributeName")).trimmed();
        if (name != QLatin1String("System.Obsolete") && !name.startsWith(QLatin1String("System.Obsolete(")) &&
            name != QLatin1String("System.ObsoleteAttribute") &&
            !name.startsWith(QLatin1String("System.ObsoleteAttribute(")))
            continue;
        if (message) {
            const int open = int(name.indexOf(QLatin1Char('"')));
            const int close = int(name.lastIndexOf(QLatin1Char('"')));
            *message = open >= 0 && close > open ? name.mid(open + 1, close - open - 1) : QString();
        }
        return true;
    }
    return false;
}

// Matches the name as given, with Attribute appended, or followed by an argument list, so
// System.Flags finds System.FlagsAttribute as well.
bool hasAttribute(const xmlNode* node, const QString& attribute) {
    for (xmlNode* a : xml::children(xml::child(node, "Attributes"), "Attribute")) {
        const QString name = xml::text(xml::child(a, "AttributeName")).trimmed();
        if (name == attribute || name == attribute + QStringLiteral("Attribute") ||
            name.startsWith(attribute + QLatin1Char('(')))
            return true;
    }
    return false;
}

// A paragraph naming the kind in what and the attribute's message, ending in 。 when there is none;
// a node without [Obsolete] gets nothing.
void obsoleteBanner(PageText& page, const xmlNode* node, const QString& what) {
    QString message;
    if (!obsoleteOf(node, &message))
        return;
    page.tag(QStringLiteral("<p class=a4><b>"));
    page.text(QStringLiteral("已过时："));
    page.tag(QStringLiteral("</b>"));
    page.text(QStringLiteral("此%1带有 [Obsolete] 特性%2")
                  .arg(what, message.isEmpty() ? QStringLiteral("。") : QStringLiteral("：")));
    if (!message.isEmpty())
        page.text(message);
    page.tag(QStringLiteral("</p>\r\n"));
    page.block();
}

// An enumeration member's value, from the IL signature ("… Sunday = int32(0)").
QString enumValue(const xmlNode* member) {
    // Only an ILAsm signature ending in "= type(value)" yields a value: "… Sunday = int32(0)"
    // gives 0, and a member without such a signature gets an empty value.
    static const QRegularExpression literal(QStringLiteral("=\\s*[a-z0-9]*\\(([^)]*)\\)\\s*$"));
    for (xmlNode* s : xml::children(member, "MemberSignature"))
        if (xml::attribute(s, "Language") == QLatin1String("ILAsm")) {
            const auto m = literal.match(xml::attribute(s, "Value"));
            if (m.hasMatch())
                return m.captured(1).trimmed();
        }
    return {};
}

QList<xmlNode*> parametersOf(const xmlNode* member) {
    return xml::children(xml::child(member, "Parameters"), "Parameter");
}

QStringList typeParametersOf(const xmlNode* node) {
    QStringList names;
    for (xmlNode* p : xml::children(xml::child(node, "TypeParameters"), "TypeParameter"))
        names.append(xml::attribute(p, "Name"));
    return names;
}

// A parameter's type without the "&" that its ref, out or this word already says.
TypeName parameterType(const xmlNode* p) {
    // RefType holds ref, out or this; only then is a trailing & dropped, so "System.Int32&" with
    // ref gives System.Int32.
    QString type = xml::attribute(p, "Type");
    if (!xml::attribute(p, "RefType").isEmpty() && type.endsWith(QLatin1Char('&')))
        type.chop(1);
    return TypeName::parse(type);
}

// "(IEnumerable<TSource>, Func<TSource,Boolean>)": an overload told apart by its parameter types.
QString parameterLabel(const xmlNode* member) {
    QStringList types;
    for (xmlNode* p : parametersOf(member))
        types.append(parameterType(p).shortName());
    return QStringLiteral("(") + types.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The overloads in the order of their page: fewest parameters first.
QList<xmlNode*> sortedOverloads(QList<xmlNode*> list) {
    // stable_sort keeps overloads with the same parameter count in document order; collect and
    // writeType both sort this way, so anchor oN names the same overload in each.
    std::stable_sort(list.begin(), list.end(),
                     [](xmlNode* a, xmlNode* b) { return parametersOf(a).size() < parametersOf(b).size(); });
    return list;
}

QByteArray dump(const xmlNode* node) {
    // Serialises a node and its subtree through libxml2 into bytes, freeing the buffer afterwards;
    // a null node gives an empty array, which SummaryTrees::parse turns back into nullptr.
    if (!node)
        return {};
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlNodeDump(buffer, node->doc, const_cast<xmlNode*>(node), 0, 0);
    QByteArray bytes(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    return bytes;
}

// Summaries kept from the first pass, parsed again for the tables that show them.
class SummaryTrees {
public:
    // Each parsed tree stays owned here, so the returned root is valid for as long as this object
    // lives; empty bytes or a parse that throws give nullptr, leaving the summary cell empty.
    const xmlNode* parse(const QByteArray& bytes, const QString& name) {
        if (bytes.isEmpty())
            return nullptr;
        try {
            trees_.push_back(std::make_unique<xml::Tree>(bytes, name));
            return trees_.back()->root();
        } catch (const std::exception&) {
            return nullptr;
        }
    }

private:
    std::vector<std::unique_ptr<xml::Tree>> trees_;
};

// The word for a member of a group: fields are 成员 in an enumeration and 字段 elsewhere.
QString kindWordOf(int group, const QString& typeKind) {
    return group == ClassLibrary::Properties    ? QStringLiteral("属性")
           : group == ClassLibrary::Methods     ? QStringLiteral("方法")
           : group == ClassLibrary::Events      ? QStringLiteral("事件")
           : typeKind == QStringLiteral("枚举") ? QStringLiteral("成员")
                                                : QStringLiteral("字段");
}

} // namespace

// Turns a full type name into cref form: generic arguments become `N, N being the top-level commas
// plus one, and a nested type's + becomes a dot.
// "System.Collections.Generic.Dictionary<TKey,TValue>+KeyCollection" gives
// "System.Collections.Generic.Dictionary`2.KeyCollection"; commas inside nested arguments are at
// depth 2 and do not count.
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

// Normalises a cref into the key targets are stored under. Anything not shaped "X:" comes back
// unchanged, and namespaces and types keep their body. For members the parameter list and a
// conversion's ~ part go, then explicit interface arguments in braces and the method's own arity:
// "M:System.Collections.Generic.List`1.ConvertAll``1(System.Converter{`0,``0})" becomes
// "M:System.Collections.Generic.List`1.ConvertAll".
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
    // An explicit interface's arguments ("IEnumerable{T}") are not part of the member's key.
    static const QRegularExpression braces(QStringLiteral("\\{[^{}]*\\}"));
    while (body.contains(braces))
        body.remove(braces);
    // The type part keeps its arity (List`1); the member part loses its own (ConvertAll``1).
    static const QRegularExpression methodArity(QStringLiteral("``\\d+$"));
    body.remove(methodArity);
    static const QRegularExpression constructor(QStringLiteral("#c?ctor$"));
    // A constructor's # is put back after every # becomes a dot: "System.String.#ctor" turns into
    // "System.String..ctor" and its last dot back into #; an interface qualifier such as
    // "System#Collections#IEnumerable#GetEnumerator" keeps its dots.
    const bool isConstructor = body.contains(constructor);
    body.replace(QLatin1Char('#'), QLatin1Char('.'));
    if (isConstructor)
        body.replace(body.lastIndexOf(QLatin1Char('.')), 1, QLatin1Char('#'));
    // C: crefs are filed under M:, where collect registers constructors.
    return QString(kind == QLatin1Char('C') ? QLatin1Char('M') : kind) + QLatin1Char(':') + body;
}

QString ClassLibrary::operatorSymbol(const QString& memberName) {
    static const QHash<QString, QString> symbols = {
        {"op_Addition", "+"},
        {"op_Subtraction", "-"},
        {"op_Multiply", "*"},
        {"op_Division", "/"},
        {"op_Modulus", "%"},
        {"op_Equality", "=="},
        {"op_Inequality", "!="},
        {"op_LessThan", "<"},
        {"op_GreaterThan", ">"},
        {"op_LessThanOrEqual", "<="},
        {"op_GreaterThanOrEqual", ">="},
        {"op_Implicit", "implicit"},
        {"op_Explicit", "explicit"},
        {"op_UnaryNegation", "-"},
        {"op_UnaryPlus", "+"},
        {"op_LogicalNot", "!"},
        {"op_OnesComplement", "~"},
        {"op_Increment", "++"},
        {"op_Decrement", "--"},
        {"op_True", "true"},
        {"op_False", "false"},
        {"op_BitwiseAnd", "&"},
        {"op_BitwiseOr", "|"},
        {"op_ExclusiveOr", "^"},
        {"op_LeftShift", "<<"},
        {"op_RightShift", ">>"},
    };
    // A name that is not in the table gives an empty string, which addTerms takes as no operator.
    return symbols.value(memberName);
}

ClassLibrary::ClassLibrary(ReferenceContext& context, const QString& archiveName, const QString& number)
    : c_(context), archiveName_(archiveName), number_(number) {}

void ClassLibrary::collect(const ZipArchive& archive) {
    const QStringList names = archive.names();
    int done = 0;
    // crefs of the types already kept, so the same type in a later entry is skipped.
    QSet<QString> seenTypes;
    // The overloads of each member as read, by type, group and name; numbered once all are known.
    QList<QHash<QString, QList<std::pair<QString, QString>>>> overloadsOf;
    for (const QString& entry : names) {
        c_.step(QStringLiteral("类库：读取类型"), ++done, int(names.size()));
        QByteArray bytes;
        // A failure while reading or parsing one entry is reported through c_.problem in the catch
        // below, and the loop goes on with the next entry.
        try {
            bytes = archive.read(entry);
            const xml::Tree tree(bytes, entry);
            const xmlNode* root = tree.root();
            if (entry.startsWith(QLatin1String("xml.summary."))) {
                // Entries named "xml.summary." (12 characters) followed by a namespace hold its
                // summary; it is kept as text because this tree is freed at the end of the
                // iteration.
                const QString ns = entry.mid(12);
                // Namespaces are keyed by their lowercased name, the form readable looks them up
                // in.
                Namespace& space = namespaces_[ns.toLower()];
                space.summaryEntry = entry;
                space.name = ns;
                space.summaryXml = dump(xml::child(root, "summary"));
                continue;
            }
            if (!xml::is(root, "Type"))
                continue; // the master summary and the extension method list
            Type type;
            type.entry = entry;
            type.fullName = xml::attribute(root, "FullName");
            // A Type root without FullName is reported through the catch below and skipped.
            if (type.fullName.isEmpty())
                throw std::runtime_error("type without FullName");
            type.cref = crefTypeName(type.fullName);
            // A type that several assemblies hold is documented once for each: the first one is kept.
            if (seenTypes.contains(type.cref))
                continue;
            const QString ns = namespaceOf(type.fullName);
            // The name below the namespace with a nested type's + as a dot:
            // "System.Environment+SpecialFolder" shows as "Environment.SpecialFolder".
            type.display =
                type.fullName.mid(ns.isEmpty() ? 0 : ns.size() + 1).replace(QLatin1Char('+'), QLatin1Char('.'));
            type.kind = kindOf(csharpSignature(root, "TypeSignature"));
            type.summaryXml = dump(xml::child(xml::child(root, "Docs"), "summary"));
            type.obsolete = obsoleteOf(root);
            const QString base = xml::text(xml::child(xml::child(root, "Base"), "BaseTypeName")).trimmed();
            // relate looks baseCref, the interface crefs and outerCref up in byCref_ once every
            // type has been read.
            if (!base.isEmpty())
                type.baseCref = TypeName::parse(base).definition();
            for (xmlNode* i : xml::children(xml::child(root, "Interfaces"), "Interface"))
                type.interfaceCrefs.append(
                    TypeName::parse(xml::text(xml::child(i, "InterfaceName")).trimmed()).definition());
            // outerCref is the cref of the name up to the last +, so only nested types get one.
            if (const int plus = int(type.fullName.lastIndexOf(QLatin1Char('+'))); plus > 0)
                type.outerCref = crefTypeName(type.fullName.left(plus));
            const QStringList typeParameters = typeParametersOf(root);
            // The index the type will have once appended below; extension methods record it before
            // then.
            const int index = int(types_.size());

            // Per group, members keyed by lowercased name, a newline and the name, so the QMap
            // orders them case-insensitively with the exact name deciding ties, and names that
            // differ only in case stay apart; nodes keeps each member's overload nodes by name.
            QMap<QString, Member> byName[GroupCount];
            QHash<QString, QList<xmlNode*>> nodes[GroupCount];
            for (xmlNode* m : xml::children(xml::child(root, "Members"), "Member")) {
                const int group = groupOf(xml::text(xml::child(m, "MemberType")).trimmed());
                if (group < 0)
                    continue;
                const QString memberName = xml::attribute(m, "MemberName");
                // Every constructor has the name #ctor, so all of them form one member.
                const QString name = group == Constructors ? QStringLiteral("#ctor") : memberKeyName(memberName);
                if (name.isEmpty())
                    continue;
                const bool obsolete = obsoleteOf(m);
                const QString sortKey = name.toLower() + QLatin1Char('\n') + name;
                if (!byName[group].contains(sortKey)) {
                    Member member;
                    member.name = name;
                    member.display = group == Constructors ? name : memberDisplayName(memberName);
                    member.obsolete = obsolete;
                    if (type.kind == QStringLiteral("枚举") && group == Fields)
                        member.value = enumValue(m);
                    byName[group].insert(sortKey, member);
                } else {
                    // A member stays marked obsolete only while every overload seen so far is.
                    byName[group][sortKey].obsolete &= obsolete;
                }
                nodes[group][name].append(m);
                // An extension method: what its first parameter is ("this IEnumerable<TSource>").
                const QList<xmlNode*> params = parametersOf(m);
                // Only a namespace-qualified first parameter type, one containing a dot, is
                // indexed: an extension on a generic parameter such as "this TSource" is left out.
                if (group == Methods && !params.isEmpty() &&
                    xml::attribute(params[0], "RefType") == QLatin1String("this")) {
                    const QString extended = parameterType(params[0]).definition();
                    if (extended.contains(QLatin1Char('.')))
                        extensions_[extended].append({index, name});
                }
            }
            for (int g = 0; g < GroupCount; ++g) {
                for (Member& member : byName[g]) {
                    const QList<xmlNode*> sorted = sortedOverloads(nodes[g][member.name]);
                    const QString owner = g == Constructors ? QString() : member.display + QLatin1Char(' ');
                    // For each overload in sorted order, its cref parameter list: each type in
                    // cref form relative to the type's and the method's type parameters, with @
                    // appended for ref, out or this.
                    for (xmlNode* m : sorted) {
                        QStringList crefParams;
                        const QStringList methodParameters = typeParametersOf(m);
                        for (xmlNode* p : parametersOf(m))
                            crefParams.append(
                                parameterType(p).crefForm(typeParameters, methodParameters) +
                                (xml::attribute(p, "RefType").isEmpty() ? QString() : QStringLiteral("@")));
                        // "this" is not by reference.
                        if (!parametersOf(m).isEmpty() &&
                            xml::attribute(parametersOf(m)[0], "RefType") == QLatin1String("this"))
                            crefParams[0].chop(1);
                        // An overload without parameters gets an empty key; labels read like
                        // "Select (IEnumerable<TSource>, Func<TSource,Boolean>)", constructors'
                        // without the name, and keys and labels share one index per overload.
                        member.overloadKeys.append(crefParams.isEmpty() ? QString()
                                                                        : crefParams.join(QLatin1Char(',')));
                        member.overloadLabels.append(owner + parameterLabel(m));
                    }
                    type.members[g].append(member);
                }
            }
            if (type.kind == QStringLiteral("枚举")) {
                // Members in the order of their values, as the source declares them.
                std::stable_sort(type.members[Fields].begin(), type.members[Fields].end(),
                                 [](const Member& a, const Member& b) {
                                     // Values are read with base 0, so a 0x prefix counts as
                                     // hexadecimal; members with a readable value come before
                                     // those without, readable values ascend, and stable_sort
                                     // keeps name order among equal or unreadable ones.
                                     bool okA = false, okB = false;
                                     const qlonglong va = a.value.toLongLong(&okA, 0);
                                     const qlonglong vb = b.value.toLongLong(&okB, 0);
                                     if (okA != okB)
                                         return okA;
                                     return okA && va != vb && va < vb;
                                 });
            }
            // Only a type read through to here claims its cref, so a type whose entry threw can
            // still be taken from a later entry.
            seenTypes.insert(type.cref);
            Namespace& space = namespaces_[ns.toLower()];
            space.name = ns;
            space.types.append(index);
            byCref_.insert(type.cref, index);
            types_.append(type);
        } catch (const std::exception& e) {
            c_.problem(archiveName_, entry, QString::fromUtf8(e.what()));
        }
    }

    // Numbers: namespaces in name order, their types in name order, the groups in a fixed order, members
    // in name order (an enumeration's in the order of their values).
    c_.targets.insert(QStringLiteral("classlib:"),
                      {number_, store::layout::chapterFolder(number_), QStringLiteral(".NET 类库参考"), {}});
    int nsOrdinal = 0;
    // Namespaces that only had a summary entry and no type are removed; nsOrdinal grows only for
    // numbered namespaces, so their numbers are consecutive.
    for (auto it = namespaces_.begin(); it != namespaces_.end();) {
        Namespace& ns = it.value();
        if (ns.types.isEmpty()) {
            it = namespaces_.erase(it);
            continue;
        }
        // childNumber gives an empty string when the parent has no number left; such a namespace
        // is reported and dropped with its types.
        ns.xxbh = store::layout::childNumber(number_, nsOrdinal);
        if (ns.xxbh.isEmpty()) {
            c_.problem(archiveName_, ns.name, QStringLiteral("no number left for this namespace"));
            it = namespaces_.erase(it);
            continue;
        }
        // A folder for each namespace (they share a hundred).
        ns.folder = store::layout::chapterFolder(number_, nsOrdinal);
        ++nsOrdinal;
        c_.targets.insert(QStringLiteral("N:") + ns.name, {ns.xxbh, ns.folder, ns.name, {}});
        // Case-insensitive order, the exact comparison deciding between names that differ only in
        // case.
        std::sort(ns.types.begin(), ns.types.end(), [&](int a, int b) {
            const int order = types_[a].display.compare(types_[b].display, Qt::CaseInsensitive);
            return order != 0 ? order < 0 : types_[a].display < types_[b].display;
        });
        int typeOrdinal = 0;
        for (int index : std::as_const(ns.types)) {
            Type& type = types_[index];
            // A type whose number cannot be given keeps an empty xxbh, registers no target and is
            // skipped by relate and write.
            type.xxbh = store::layout::childNumber(ns.xxbh, typeOrdinal++);
            type.folder = ns.folder;
            if (type.xxbh.isEmpty()) {
                c_.problem(archiveName_, type.entry, QStringLiteral("no number left for this type"));
                continue;
            }
            c_.targets.insert(QStringLiteral("T:") + type.cref, {type.xxbh, type.folder, type.display, {}});
            const QString typeShort = type.display.section(QLatin1Char('.'), -1);
            int groupOrdinal = 0;
            for (int g = 0; g < GroupCount; ++g) {
                if (type.members[g].isEmpty())
                    continue;
                // Only non-empty groups take a number, so a type with methods alone has its method
                // group as first child.
                type.groupNumbers[g] = store::layout::childNumber(type.xxbh, groupOrdinal++);
                int memberOrdinal = 0;
                for (Member& m : type.members[g]) {
                    // The constructors share the group's own page.
                    m.xxbh = g == Constructors ? type.groupNumbers[g]
                                               : store::layout::childNumber(type.groupNumbers[g], memberOrdinal++);
                    if (m.xxbh.isEmpty())
                        continue;
                    // A key such as "M:System.String.Substring"; the first member registered under
                    // a key keeps it.
                    const QString key =
                        crefKey(QString(crefLetter(g)) + QLatin1Char(':') + type.cref + QLatin1Char('.') + m.name);
                    const QString label = g == Constructors ? typeShort : typeShort + QLatin1Char('.') + m.display;
                    if (!c_.targets.contains(key))
                        c_.targets.insert(key, {m.xxbh, type.folder, label, {}});
                    // Each overload has its place on the page; a cref with parameters lands there.
                    const bool several = m.overloadKeys.size() > 1;
                    for (int k = 0; k < m.overloadKeys.size(); ++k) {
                        if (m.overloadKeys[k].isEmpty() && !several)
                            continue;
                        const QString anchor = several ? QStringLiteral("o%1").arg(k + 1) : QString();
                        const QString exact = key + QLatin1Char('(') + m.overloadKeys[k] + QLatin1Char(')');
                        const QString overloadLabel =
                            (g == Constructors ? typeShort : typeShort + QLatin1Char('.') + m.display) +
                            m.overloadLabels[k].mid(m.overloadLabels[k].indexOf(QLatin1Char('(')));
                        if (!c_.targets.contains(exact))
                            c_.targets.insert(exact, {m.xxbh, type.folder, overloadLabel, anchor});
                        // A cref without parameters names the overload that has none.
                        if (m.overloadKeys[k].isEmpty() && !c_.targets.contains(key + QStringLiteral("()")))
                            c_.targets.insert(key + QStringLiteral("()"), {m.xxbh, type.folder, label, anchor});
                    }
                }
            }
        }
        ++it;
    }
    // relate runs after numbering because it leaves out types without a number.
    relate();
}

// What the types say of each other: derived types, implementing types, nested types.
void ClassLibrary::relate() {
    for (int i = 0; i < types_.size(); ++i) {
        const Type& type = types_[i];
        // Unnumbered types appear in no list.
        if (type.xxbh.isEmpty())
            continue;
        // A base, interface or outer type is linked only when this archive documents it, that is
        // when its cref is in byCref_.
        if (const auto base = byCref_.constFind(type.baseCref); base != byCref_.constEnd() && !type.baseCref.isEmpty())
            types_[base.value()].derived.append(i);
        for (const QString& cref : type.interfaceCrefs)
            if (const auto it = byCref_.constFind(cref); it != byCref_.constEnd())
                types_[it.value()].implementers.append(i);
        if (const auto outer = byCref_.constFind(type.outerCref);
            outer != byCref_.constEnd() && !type.outerCref.isEmpty())
            types_[outer.value()].nested.append(i);
    }
    // The lists are ordered case-insensitively by display name, as the pages show them.
    const auto byName = [&](int a, int b) {
        return types_[a].display.compare(types_[b].display, Qt::CaseInsensitive) < 0;
    };
    for (Type& type : types_) {
        std::sort(type.derived.begin(), type.derived.end(), byName);
        std::sort(type.implementers.begin(), type.implementers.end(), byName);
        std::sort(type.nested.begin(), type.nested.end(), byName);
    }
}

// nullptr for a cref this archive does not document.
const ClassLibrary::Type* ClassLibrary::typeOf(const QString& cref) const {
    const auto it = byCref_.constFind(cref);
    return it == byCref_.constEnd() ? nullptr : &types_[it.value()];
}

// Nearest base first, following baseCref while the base is documented here; seen stops the walk if
// a chain loops back on itself.
QList<const ClassLibrary::Type*> ClassLibrary::baseChain(const Type& type) const {
    QList<const Type*> chain;
    QSet<QString> seen{type.cref};
    for (const Type* t = typeOf(type.baseCref); t && !seen.contains(t->cref); t = typeOf(t->baseCref)) {
        seen.insert(t->cref);
        chain.append(t);
    }
    return chain;
}

// The crefs that extension methods for this type may be filed under: the type, its documented
// bases, its direct base even when undocumented, and every interface reached from it or its bases,
// the interfaces of documented interfaces included; each appears once.
QStringList ClassLibrary::everythingItIs(const Type& type) const {
    QStringList all{type.cref};
    QSet<QString> seen{type.cref};
    QStringList pending = type.interfaceCrefs;
    for (const Type* b : baseChain(type)) {
        if (!seen.contains(b->cref)) {
            seen.insert(b->cref);
            all.append(b->cref);
        }
        pending += b->interfaceCrefs;
    }
    if (!type.baseCref.isEmpty() && !seen.contains(type.baseCref)) {
        seen.insert(type.baseCref);
        all.append(type.baseCref);
    }
    while (!pending.isEmpty()) {
        const QString cref = pending.takeLast();
        if (seen.contains(cref))
            continue;
        seen.insert(cref);
        all.append(cref);
        if (const Type* i = typeOf(cref))
            pending += i->interfaceCrefs;
    }
    return all;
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
        // The longest prefix is tried first: "System.Collections.Generic.List" is cut to "List"
        // when System.Collections.Generic is a namespace of the archive, compared lowercase; a
        // name under no known namespace stays whole.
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

// The library's top page under number_: an introduction, then the namespace table, which is kept
// out of the searched text.
void ClassLibrary::writeRoot() {
    PageText page;
    DocsWriter docs(c_, number_, {});
    SummaryTrees trees;
    heading(page, 1, sourceArchive(archiveName_).title);
    page.tag(QStringLiteral("<p>"));
    page.text(QStringLiteral("基础类库的参考文档：每个命名空间、类型及其成员各有一页；成员的各个重载在同一页上。"
                             "文中提到的类型和成员都可点击打开。"));
    page.tag(QStringLiteral("</p>\r\n"));
    const qsizetype searched = page.plain.size();
    heading(page, 2, QStringLiteral("命名空间"));
    QList<TableRow> rows;
    for (const Namespace& ns : std::as_const(namespaces_)) {
        const LinkTarget* to = c_.target(QStringLiteral("N:") + ns.name);
        rows.append({to ? *to : LinkTarget{}, ns.name, trees.parse(ns.summaryXml, ns.summaryEntry)});
    }
    memberTable(page, docs, rows, QStringLiteral("命名空间"));
    page.plain.truncate(searched);
    page.tag(footer(archiveName_, QStringLiteral("全部命名空间"), docs.attributions));
    c_.sink.addDocument(number_, sourceArchive(archiveName_).title, store::layout::chapterFolder(number_), page,
                        {QStringLiteral("类库")});
}

void ClassLibrary::writeNamespace(const Namespace& ns) {
    PageText page;
    DocsWriter docs(c_, ns.xxbh, {});
    SummaryTrees trees;
    heading(page, 1, ns.name + QStringLiteral(" 命名空间"));
    // The summary is shown on the page and also handed to the sink as the page's summary text.
    QString summaryText;
    if (const xmlNode* summary = trees.parse(ns.summaryXml, ns.summaryEntry);
        summary && !DocsWriter::placeholder(xml::text(summary))) {
        summaryText = DocsWriter::plainText(c_, summary);
        page.tag(QStringLiteral("<p>"));
        docs.inlineChildren(summary, page);
        page.tag(QStringLiteral("</p>\r\n"));
        page.block();
    }
    // The type tables repeat the types' own summaries: they are not searched here.
    const QString searched = page.plain;
    // One table per kind in this fixed order; types without a number are left out, and a kind with
    // no types gets no heading.
    static const QStringList kinds = {"类", "结构", "接口", "枚举", "委托"};
    for (const QString& kind : kinds) {
        QList<TableRow> rows;
        for (int index : ns.types) {
            const Type& t = types_[index];
            if (t.kind != kind || t.xxbh.isEmpty())
                continue;
            rows.append({{t.xxbh, t.folder, t.display, {}}, t.display, trees.parse(t.summaryXml, t.entry), t.obsolete});
        }
        if (rows.isEmpty())
            continue;
        heading(page, 2, kind);
        memberTable(page, docs, rows, kind);
    }
    page.tag(footer(archiveName_, ns.summaryEntry.isEmpty() ? ns.name : ns.summaryEntry, docs.attributions));
    // Restoring plain after the footer leaves only the heading and the summary searchable.
    page.plain = searched;
    c_.sink.addDocument(ns.xxbh, ns.name, ns.folder, page, {ns.name}, ns.name, summaryText);
    // The namespace name becomes both an index term and a search term for this page.
    c_.sink.addIndexTerm(ns.name);
    c_.sink.addTerm(ns.name, ns.xxbh, 0);
}

void ClassLibrary::writeType(Type& type, const ZipArchive& archive) {
    // The type's XML is read and parsed again, since collect kept only text summaries; a failure
    // here throws to write, which reports it.
    const xml::Tree tree(archive.read(type.entry), type.entry);
    const xmlNode* root = tree.root();
    const xmlNode* docsNode = xml::child(root, "Docs");
    const QString ns = namespaceOf(type.fullName);
    const QString assembly = assemblyOf(root);
    const QString assemblyName = xml::text(xml::child(xml::child(root, "AssemblyInfo"), "AssemblyName")).trimmed();
    const QStringList typeVersions = versionsOf(root);
    const QString typeShort = type.display.section(QLatin1Char('.'), -1);
    const QString typeTitle = type.display + QLatin1Char(' ') + type.kind;
    const bool isEnum = type.kind == QStringLiteral("枚举");

    // The members by group and name, in the order of the numbers.
    QHash<QString, QList<xmlNode*>> overloads[GroupCount];
    for (xmlNode* m : xml::children(xml::child(root, "Members"), "Member")) {
        const int group = groupOf(xml::text(xml::child(m, "MemberType")).trimmed());
        if (group < 0)
            continue;
        // Names are built as collect built them, so overloads[g][m.name] finds each Member's
        // nodes, sorted the same way.
        const QString name =
            group == Constructors ? QStringLiteral("#ctor") : memberKeyName(xml::attribute(m, "MemberName"));
        overloads[group][name].append(m);
    }
    for (auto& group : overloads)
        for (auto& list : group)
            list = sortedOverloads(list);
    // The first overload with a real summary speaks for the member wherever an overload has none
    // of its own.
    const auto summaryNode = [](const QList<xmlNode*>& list) -> const xmlNode* {
        for (const xmlNode* m : list)
            if (const xmlNode* s = xml::child(xml::child(m, "Docs"), "summary");
                s && !DocsWriter::placeholder(xml::text(s)))
                return s;
        return nullptr;
    };
    const auto summaryOf = [&](const QList<xmlNode*>& list) { return DocsWriter::plainText(c_, summaryNode(list)); };
    // Links to overload k of a member, with anchor oN only when it has several, the anchors
    // collect registered.
    const auto memberTarget = [&](const Member& m, int overload, int overloadCount) {
        const QString anchor = overloadCount > 1 ? QStringLiteral("o%1").arg(overload + 1) : QString();
        return LinkTarget{m.xxbh, type.folder, m.display, anchor};
    };

    // The type's page.
    {
        PageText page;
        DocsWriter docs(c_, type.xxbh, type.cref);
        heading(page, 1, type.obsolete ? typeTitle + obsoleteMark : typeTitle);
        // No type part: this is the type's own page.
        metaLine(page, c_, ns, {}, {}, assembly);
        obsoleteBanner(page, root, type.kind);
        if (const xmlNode* summary = xml::child(docsNode, "summary");
            summary && !DocsWriter::placeholder(xml::text(summary))) {
            docs.blocks(summary, page);
            page.block();
        }
        heading(page, 2, QStringLiteral("语法"));
        // A [Flags] type shows the attribute above its signature and a sentence on combining its
        // values.
        const bool flags = hasAttribute(root, QStringLiteral("System.Flags"));
        const QString signature = csharpSignature(root, "TypeSignature");
        if (!signature.isEmpty())
            page.code(QStringLiteral("csharp"),
                      (flags ? QStringLiteral("[Flags]\n") : QString()) + wrapSignature(readable(signature)),
                      c_.highlighter);
        if (flags) {
            page.tag(QStringLiteral("<p>"));
            page.text(QStringLiteral("此枚举带有 [Flags] 特性（FlagsAttribute）：其成员的值可以按位组合。"));
            page.tag(QStringLiteral("</p>\r\n"));
            page.block();
        }
        bool typeParams = false;
        for (xmlNode* p : xml::children(docsNode, "typeparam")) {
            if (!typeParams)
                heading(page, 2, QStringLiteral("类型参数"));
            typeParams = true;
            page.tag(QStringLiteral("<p><i>"));
            page.text(xml::attribute(p, "name"));
            page.tag(QStringLiteral("</i>　"));
            if (!DocsWriter::placeholder(xml::text(p)))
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
                if (!DocsWriter::placeholder(xml::text(p)))
                    docs.children(p, page);
                page.tag(QStringLiteral("</p>\r\n"));
                page.block();
            }
            section(page, docs, 2, QStringLiteral("返回值"), xml::child(docsNode, "returns"));
        }

        // Where the type stands: its bases down to it, what derives from it, what it implements or
        // who implements it, where it is nested.
        const QString base = xml::text(xml::child(xml::child(root, "Base"), "BaseTypeName")).trimmed();
        const QList<xmlNode*> interfaces = xml::children(xml::child(root, "Interfaces"), "Interface");
        const QList<const Type*> chain = baseChain(type);
        // outer is null unless the type is nested in a documented type.
        const Type* outer = typeOf(type.outerCref);
        const bool related = !base.isEmpty() || !interfaces.isEmpty() || !type.derived.isEmpty() ||
                             !type.implementers.isEmpty() || outer;
        const qsizetype beforeRelations = page.plain.size();
        if (related)
            heading(page, 2, QStringLiteral("继承"));
        if (!base.isEmpty()) {
            page.tag(QStringLiteral("<p>继承层次："));
            page.plain += QStringLiteral("继承层次：");
            // The chain as far as the archive documents it, the base as the source names it.
            QList<const Type*> above = chain;
            std::reverse(above.begin(), above.end());
            // above runs from the farthest documented base down to the direct base; when the
            // farthest one's own base is not documented, its short name comes first as plain text.
            if (!above.isEmpty() && typeOf(above.first()->baseCref) == nullptr && !above.first()->baseCref.isEmpty()) {
                page.text(TypeName::parse(above.first()->baseCref).shortName() + QStringLiteral(" → "));
            }
            // All but the last are linked; the last is the direct base, which docs.type prints
            // from the name the source gives.
            for (int k = 0; k + 1 < above.size(); ++k) {
                docs.link({above[k]->xxbh, above[k]->folder, above[k]->display, {}}, above[k]->display, page);
                page.text(QStringLiteral(" → "));
            }
            docs.type(TypeName::parse(base), page);
            page.text(QStringLiteral(" → "));
            page.tag(QStringLiteral("<b>"));
            page.text(type.display);
            page.tag(QStringLiteral("</b></p>\r\n"));
            page.block();
        }
        const auto typeLinks = [&](const QString& label, const QList<int>& list) {
            if (list.isEmpty())
                return;
            page.tag(QStringLiteral("<p>"));
            page.text(label);
            bool first = true;
            for (int index : list) {
                const Type& t = types_[index];
                if (t.xxbh.isEmpty())
                    continue;
                if (!first)
                    page.text(QStringLiteral("、"));
                first = false;
                docs.link({t.xxbh, t.folder, t.display, {}}, t.display, page);
            }
            page.tag(QStringLiteral("</p>\r\n"));
            page.block();
        };
        // Object's derived types are counted rather than listed.
        if (type.cref == QLatin1String("System.Object") && !type.derived.isEmpty()) {
            page.tag(QStringLiteral("<p>"));
            page.text(QStringLiteral("派生类型：所有类型都派生自 Object（本参考中直接派生的有 %1 个）。")
                          .arg(type.derived.size()));
            page.tag(QStringLiteral("</p>\r\n"));
            page.block();
        } else {
            typeLinks(QStringLiteral("派生类型："), type.derived);
        }
        if (!interfaces.isEmpty()) {
            page.tag(QStringLiteral("<p>实现的接口："));
            page.plain += QStringLiteral("实现的接口：");
            bool first = true;
            for (xmlNode* i : interfaces) {
                if (!first)
                    page.text(QStringLiteral("、"));
                first = false;
                docs.type(TypeName::parse(xml::text(xml::child(i, "InterfaceName")).trimmed()), page);
            }
            page.tag(QStringLiteral("</p>\r\n"));
            page.block();
        }
        typeLinks(QStringLiteral("实现此接口的类型："), type.implementers);
        if (outer && !outer->xxbh.isEmpty()) {
            page.tag(QStringLiteral("<p>"));
            page.text(QStringLiteral("嵌套于："));
            docs.link({outer->xxbh, outer->folder, outer->display, {}}, outer->display + QLatin1Char(' ') + outer->kind,
                      page);
            page.tag(QStringLiteral("</p>\r\n"));
            page.block();
        }
        // Links to other types: navigation, not the type's own text.
        page.plain.truncate(beforeRelations);
        section(page, docs, 2, QStringLiteral("备注"), xml::child(docsNode, "remarks"));
        for (xmlNode* example : xml::children(docsNode, "example"))
            section(page, docs, 2, QStringLiteral("示例"), example);
        // The text up to here is what the type page is searched by; the member tables, inherited
        // members and extension methods that follow are left out.
        const QString markText = page.plain;
        for (int g = 0; g < GroupCount; ++g) {
            if (type.members[g].isEmpty())
                continue;
            QList<TableRow> rows;
            for (const Member& m : std::as_const(type.members[g])) {
                const QList<xmlNode*>& list = overloads[g][m.name];
                const QString label = g == Constructors ? typeShort : m.display;
                // One row per overload: the parameter list is added when the member has several or
                // is a constructor, and an overload without its own summary borrows the member's
                // first real one.
                for (int k = 0; k < list.size(); ++k) {
                    QString shown = label;
                    if (list.size() > 1 || g == Constructors)
                        shown = label + QLatin1Char(' ') + parameterLabel(list[k]);
                    const xmlNode* summary = xml::child(xml::child(list[k], "Docs"), "summary");
                    if (!summary || DocsWriter::placeholder(xml::text(summary)))
                        summary = summaryNode(list);
                    rows.append({m.xxbh.isEmpty() ? LinkTarget{} : memberTarget(m, k, int(list.size())), shown, summary,
                                 obsoleteOf(list[k]), m.value});
                }
            }
            heading(page, 2, groupTitle(g, type.kind));
            memberTable(page, docs, rows, QStringLiteral("名称"), isEnum && g == Fields);
        }
        if (!type.nested.isEmpty()) {
            heading(page, 2, QStringLiteral("嵌套类型"));
            SummaryTrees trees;
            QList<TableRow> rows;
            for (int index : type.nested) {
                const Type& t = types_[index];
                if (!t.xxbh.isEmpty())
                    rows.append({{t.xxbh, t.folder, t.display, {}},
                                 t.display + QLatin1Char(' ') + t.kind,
                                 trees.parse(t.summaryXml, t.entry),
                                 t.obsolete});
            }
            memberTable(page, docs, rows, QStringLiteral("名称"));
        }
        // Members of the bases, each with the type that declares it; a member the type declares
        // again hides the base's.
        {
            QSet<QString> own;
            // Names the type declares, group by group from 1 on; constructors, group 0, are not
            // inherited.
            for (int g = 1; g < GroupCount; ++g)
                for (const Member& m : std::as_const(type.members[g]))
                    own.insert(QString::number(g) + m.name);
            QList<std::pair<const Type*, int>> inherited; // type, group and member index
            QList<int> memberIndex;
            // Walking nearest base first, a name is taken from the first base that has it;
            // unnumbered members and explicit interface implementations, whose names hold a dot,
            // are skipped.
            for (const Type* b : chain) {
                for (int g = 1; g < GroupCount; ++g) {
                    for (int k = 0; k < b->members[g].size(); ++k) {
                        const Member& m = b->members[g][k];
                        const QString key = QString::number(g) + m.name;
                        if (own.contains(key) || m.xxbh.isEmpty() || m.name.contains(QLatin1Char('.')))
                            continue;
                        own.insert(key);
                        inherited.append({b, g});
                        memberIndex.append(k);
                    }
                }
            }
            // Enumerations get no inherited members section.
            if (!inherited.isEmpty() && !isEnum) {
                // One paragraph for each base: a line of names reads faster than a long table.
                heading(page, 2, QStringLiteral("继承的成员"));
                for (int k = 0; k < inherited.size();) {
                    const Type* b = inherited[k].first;
                    page.tag(QStringLiteral("<p>"));
                    page.text(QStringLiteral("继承自 "));
                    docs.link({b->xxbh, b->folder, b->display, {}}, b->display, page);
                    page.text(QStringLiteral("："));
                    // Entries were appended base by base, so one base's members are contiguous;
                    // the inner loop consumes them, putting the kind word in bold at each change
                    // of group, ； between groups and 、 between members.
                    for (int g = -1; k < inherited.size() && inherited[k].first == b; ++k) {
                        const Member& m = b->members[inherited[k].second][memberIndex[k]];
                        if (inherited[k].second != g) {
                            if (g >= 0)
                                page.text(QStringLiteral("；"));
                            g = inherited[k].second;
                            page.tag(QStringLiteral("<b>"));
                            page.text(kindWordOf(g, b->kind));
                            page.tag(QStringLiteral("</b> "));
                        } else {
                            page.text(QStringLiteral("、"));
                        }
                        docs.link({m.xxbh, b->folder, m.display, {}}, m.display, page);
                        if (m.obsolete)
                            page.text(obsoleteMark);
                    }
                    page.tag(QStringLiteral("</p>\r\n"));
                    page.block();
                }
            }
        }
        // Extension methods of the archive that take this type, a base or an interface of it.
        {
            QList<Extension> found;
            QSet<QString> seen;
            // Each extension is listed once even when filed under several of the crefs, told apart
            // by declaring type index and member name.
            for (const QString& cref : everythingItIs(type))
                for (const Extension& e : extensions_.value(cref))
                    if (!seen.contains(QString::number(e.type) + e.member)) {
                        seen.insert(QString::number(e.type) + e.member);
                        found.append(e);
                    }
            if (!found.isEmpty()) {
                heading(page, 2, QStringLiteral("扩展方法"));
                page.tag(QStringLiteral("<table>\r\n<tr><th>名称</th><th>声明类型</th></tr>\r\n"));
                for (const Extension& e : std::as_const(found)) {
                    const Type& t = types_[e.type];
                    // Looked up in the M:type.member form collect registered; one that does not
                    // resolve is written as plain text.
                    const LinkTarget* to = c_.target(QStringLiteral("M:") + t.cref + QLatin1Char('.') + e.member);
                    page.tag(QStringLiteral("<tr><td>"));
                    if (to)
                        docs.link(*to, e.member, page);
                    else
                        page.text(e.member);
                    page.tag(QStringLiteral("</td><td>"));
                    page.text(QStringLiteral(" "));
                    if (!t.xxbh.isEmpty())
                        docs.link({t.xxbh, t.folder, t.display, {}}, t.display, page);
                    page.tag(QStringLiteral("</td></tr>\r\n"));
                    page.block();
                }
                page.tag(QStringLiteral("</table>\r\n"));
            }
        }
        // The type's own version lines, with its assembly name.
        versionSection(page, 2, assemblyName, typeVersions, sinceOf(docsNode));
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
        // The page keeps all its markup but is searched only by markText.
        PageText searched = page;
        searched.plain = markText;
        c_.sink.addDocument(type.xxbh, type.obsolete ? typeTitle + obsoleteMark : typeTitle, type.folder, searched,
                            {type.display, ns, typeShort}, type.display,
                            DocsWriter::plainText(c_, xml::child(docsNode, "summary")));
        addTerms(type);
    }

    // The group pages and the member pages.
    for (int g = 0; g < GroupCount; ++g) {
        if (type.members[g].isEmpty())
            continue;
        const QString groupName = typeShort + QLatin1Char(' ') + groupTitle(g, type.kind);
        // Writes every overload of one member onto a page. With several, a table of them comes
        // first, linking to anchors o1, o2… on this same page, and each overload then gets a
        // level-2 heading carrying its anchor, with its subsections at level 3; a single overload
        // puts its subsections at level 2.
        const auto writeOverloads = [&](PageText& page, DocsWriter& docs, const QList<xmlNode*>& sorted,
                                        const QString& memberLabel) {
            const bool several = sorted.size() > 1;
            const int level = several ? 3 : 2;
            if (several) {
                // The overloads at the top: each leads to its place below.
                heading(page, 2, QStringLiteral("重载"));
                QList<TableRow> rows;
                for (int k = 0; k < sorted.size(); ++k) {
                    const xmlNode* summary = xml::child(xml::child(sorted[k], "Docs"), "summary");
                    rows.append({{docs.pageNumber(), type.folder, {}, QStringLiteral("o%1").arg(k + 1)},
                                 memberLabel + QLatin1Char(' ') + parameterLabel(sorted[k]),
                                 summary,
                                 obsoleteOf(sorted[k])});
                }
                // The overload table only repeats what follows, so its words are not searched.
                const qsizetype searched = page.plain.size();
                memberTable(page, docs, rows, QStringLiteral("名称"));
                page.plain.truncate(searched);
            }
            for (int k = 0; k < sorted.size(); ++k) {
                xmlNode* m = sorted[k];
                const xmlNode* d = xml::child(m, "Docs");
                const QList<xmlNode*> params = parametersOf(m);
                if (several)
                    heading(page, 2, memberLabel + QLatin1Char(' ') + parameterLabel(m),
                            QStringLiteral("o%1").arg(k + 1));
                obsoleteBanner(page, m, kindWordOf(g, type.kind));
                if (const xmlNode* summary = xml::child(d, "summary");
                    summary && !DocsWriter::placeholder(xml::text(summary))) {
                    docs.blocks(summary, page);
                    page.block();
                }
                heading(page, level, QStringLiteral("语法"));
                QString signature = csharpSignature(m, "MemberSignature");
                // An enumeration value's signature gets " = value" appended from its ILAsm form.
                if (isEnum && g == Fields) {
                    if (const QString value = enumValue(m); !value.isEmpty())
                        signature += QStringLiteral(" = ") + value;
                }
                if (!signature.isEmpty())
                    page.code(QStringLiteral("csharp"), wrapSignature(readable(signature)), c_.highlighter);
                const QStringList methodTypeParameters = typeParametersOf(m);
                if (!methodTypeParameters.isEmpty()) {
                    heading(page, level, QStringLiteral("类型参数"));
                    for (const QString& name : methodTypeParameters) {
                        page.tag(QStringLiteral("<p><i>"));
                        page.text(name);
                        page.tag(QStringLiteral("</i>　"));
                        for (xmlNode* tp : xml::children(d, "typeparam"))
                            if (xml::attribute(tp, "name") == name && !DocsWriter::placeholder(xml::text(tp)))
                                docs.children(tp, page);
                        page.tag(QStringLiteral("</p>\r\n"));
                        page.block();
                    }
                }
                if (!params.isEmpty()) {
                    heading(page, level, QStringLiteral("参数"));
                    page.tag(QStringLiteral("<table>\r\n<tr><th>名称</th><th>类型</th><th>说明</th></tr>\r\n"));
                    for (xmlNode* p : params) {
                        const QString pname = xml::attribute(p, "Name");
                        page.tag(QStringLiteral("<tr><td><i>"));
                        page.text(pname);
                        page.tag(QStringLiteral("</i></td><td>"));
                        const QString refType = xml::attribute(p, "RefType");
                        if (!refType.isEmpty())
                            page.text(refType + QLatin1Char(' '));
                        docs.type(parameterType(p), page);
                        page.tag(QStringLiteral("</td><td>"));
                        // A parameter's description is the param element whose name matches it.
                        for (xmlNode* pd : xml::children(d, "param"))
                            if (xml::attribute(pd, "name") == pname && !DocsWriter::placeholder(xml::text(pd))) {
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
                // Void methods, fields and events have no return section; a property's section is
                // titled 属性值 and reads its value element instead of returns.
                if (!returnType.isEmpty() && returnType != QLatin1String("System.Void") && g != Fields && g != Events) {
                    heading(page, level, property ? QStringLiteral("属性值") : QStringLiteral("返回值"));
                    page.tag(QStringLiteral("<p>类型："));
                    page.plain += QStringLiteral("类型：");
                    docs.type(TypeName::parse(returnType), page);
                    page.tag(QStringLiteral("</p>\r\n"));
                    page.block();
                    const xmlNode* text = xml::child(d, property ? "value" : "returns");
                    if (text && !DocsWriter::placeholder(xml::text(text))) {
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
                        if (!DocsWriter::placeholder(xml::text(e)))
                            docs.children(e, page);
                        page.tag(QStringLiteral("</td></tr>\r\n"));
                        page.block();
                    }
                    page.tag(QStringLiteral("</table>\r\n"));
                }
                section(page, docs, level, QStringLiteral("备注"), xml::child(d, "remarks"));
                for (xmlNode* example : xml::children(d, "example"))
                    section(page, docs, level, QStringLiteral("示例"), example);
                const QStringList versions = versionsOf(m);
                // A member shows versions only when they differ from the type's; since is shown
                // whenever present.
                versionSection(page, level, {}, versions == typeVersions ? QStringList() : versions, sinceOf(d));
            }
        };
        // Links back to the type, to the group page when withGroup, and to the namespace, the
        // whole section kept out of the search; it reads g, so it belongs to this group's pass.
        const auto seeAlso = [&](PageText& page, bool withGroup) {
            const qsizetype searched = page.plain.size();
            heading(page, 2, QStringLiteral("另请参阅"));
            page.tag(QStringLiteral("<p>"));
            if (const LinkTarget* t = c_.target(QStringLiteral("T:") + type.cref))
                page.link(*t, typeTitle);
            if (withGroup) {
                page.text(QStringLiteral("、"));
                page.link({type.groupNumbers[g], type.folder, groupName, {}}, groupName);
            }
            page.text(QStringLiteral("、"));
            if (const LinkTarget* n = c_.target(QStringLiteral("N:") + ns))
                page.link(*n, ns + QStringLiteral(" 命名空间"));
            page.tag(QStringLiteral("</p>\r\n"));
            page.plain.truncate(searched);
        };

        PageText groupPage;
        DocsWriter groupDocs(c_, type.groupNumbers[g], type.cref);
        // Constructors get no separate member pages: the group page holds all overloads and counts
        // as one member page.
        if (g == Constructors) {
            const QString title = typeShort + QStringLiteral(" 构造函数");
            const QList<xmlNode*>& list = overloads[g][QStringLiteral("#ctor")];
            heading(groupPage, 1, title);
            metaLine(groupPage, c_, ns, type.cref, typeTitle, assembly);
            writeOverloads(groupPage, groupDocs, list, typeShort);
            seeAlso(groupPage, false);
            groupPage.tag(footer(archiveName_, type.fullName, groupDocs.attributions));
            c_.sink.addDocument(type.groupNumbers[g], title, type.folder, groupPage, {typeShort},
                                typeShort + QStringLiteral(" 构造函数"), summaryOf(list));
            ++memberCount_;
            continue;
        }
        heading(groupPage, 1, groupName);
        metaLine(groupPage, c_, ns, type.cref, typeTitle, assembly);
        QList<TableRow> rows;
        for (const Member& m : std::as_const(type.members[g]))
            rows.append({m.xxbh.isEmpty() ? LinkTarget{} : LinkTarget{m.xxbh, type.folder, m.display, {}}, m.display,
                         summaryNode(overloads[g][m.name]), m.obsolete, m.value});
        // Only the heading is searched on a group page; restoring plain after the footer cuts off
        // the table and the see-also links.
        const QString groupSearched = groupPage.plain;
        memberTable(groupPage, groupDocs, rows, QStringLiteral("名称"), isEnum && g == Fields);
        seeAlso(groupPage, false);
        groupPage.tag(footer(archiveName_, type.fullName, groupDocs.attributions));
        groupPage.plain = groupSearched;
        c_.sink.addDocument(type.groupNumbers[g], groupName, type.folder, groupPage, {});

        for (const Member& m : std::as_const(type.members[g])) {
            // Members left without a number by collect are reported here and get no page.
            if (m.xxbh.isEmpty()) {
                c_.problem(archiveName_, type.entry, QStringLiteral("no number left for member ") + m.name);
                continue;
            }
            const QList<xmlNode*>& list = overloads[g][m.name];
            PageText page;
            DocsWriter docs(c_, m.xxbh, type.cref);
            const QString memberTitle = typeShort + QLatin1Char('.') + m.display + QLatin1Char(' ') +
                                        kindWordOf(g, type.kind) + (m.obsolete ? obsoleteMark : QString());
            heading(page, 1, memberTitle);
            metaLine(page, c_, ns, type.cref, typeTitle, assembly);
            writeOverloads(page, docs, list, m.display);
            seeAlso(page, true);
            page.tag(footer(archiveName_, type.fullName, docs.attributions));
            const QString term = typeShort + QLatin1Char('.') + m.display;
            // Type.Member is both the page's search term and an index term.
            c_.sink.addDocument(m.xxbh, memberTitle, type.folder, page, {term}, term, summaryOf(list));
            c_.sink.addIndexTerm(term);
            ++memberCount_;
        }
    }
    ++typeCount_;
}

// The names a developer types for a type and its members: the short and the full name, the cref form
// ("List`1"), "Type.Member" also for what the type inherits, and "DateTime operator -" for an operator.
void ClassLibrary::addTerms(const Type& type) {
    ReferenceSink& sink = c_.sink;
    const QString ns = namespaceOf(type.fullName);
    const QString typeShort = type.display.section(QLatin1Char('.'), -1);
    const QString full = ns.isEmpty() ? type.display : ns + QLatin1Char('.') + type.display;
    // The third argument ranks a term: 0 for names that point here first, 1 for other spellings, 2
    // for members reached through a base.
    sink.addTerm(type.display, type.xxbh, 0);
    // A nested type's own name is "Outer.Inner": "Inner" alone names it only second.
    sink.addTerm(typeShort, type.xxbh, type.outerCref.isEmpty() ? 0 : 1);
    sink.addTerm(full, type.xxbh, 1);
    sink.addTerm(type.cref, type.xxbh, 1);
    sink.addTerm(type.cref.section(QLatin1Char('.'), -1), type.xxbh, 1);
    // "List" for List<T>: a type that is not generic comes first under it.
    const QString bare = memberKeyName(typeShort);
    if (bare != typeShort)
        sink.addTerm(bare, type.xxbh, 1);
    if (!type.groupNumbers[Constructors].isEmpty())
        sink.addTerm(typeShort + QStringLiteral(" 构造函数"), type.groupNumbers[Constructors], 0);
    // own holds the names the type declares, so a base's member with the same name adds no second
    // term.
    QSet<QString> own;
    for (int g = 1; g < GroupCount; ++g)
        for (const Member& m : type.members[g]) {
            if (m.xxbh.isEmpty())
                continue;
            own.insert(m.name);
            sink.addTerm(typeShort + QLatin1Char('.') + m.display, m.xxbh, 0);
            sink.addTerm(full + QLatin1Char('.') + m.display, m.xxbh, 1);
            if (bare != typeShort)
                sink.addTerm(bare + QLatin1Char('.') + m.display, m.xxbh, 1);
            // Operator methods are also found as "Type operator symbol".
            if (const QString symbol = operatorSymbol(m.name); !symbol.isEmpty())
                sink.addTerm(typeShort + QStringLiteral(" operator ") + symbol, m.xxbh, 1);
        }
    // Object's members every type has: "GridView.ToString" would only repeat them thousands of times.
    for (const Type* b : baseChain(type)) {
        if (b->cref == QLatin1String("System.Object"))
            break;
        for (int g = 1; g < GroupCount; ++g)
            for (const Member& m : b->members[g]) {
                // Explicit interface implementations, unnumbered members and names already taken
                // are skipped.
                if (m.xxbh.isEmpty() || own.contains(m.name) || m.name.contains(QLatin1Char('.')))
                    continue;
                own.insert(m.name);
                sink.addTerm(typeShort + QLatin1Char('.') + m.display, m.xxbh, 2);
            }
    }
}

// Writes the pages once collect has run: nothing when no namespace survived numbering; otherwise
// the root, then each namespace page followed by its types' pages in their number order.
void ClassLibrary::write(const ZipArchive& archive) {
    if (namespaces_.isEmpty())
        return;
    writeRoot();
    int done = 0;
    const int total = int(types_.size());
    for (const Namespace& ns : std::as_const(namespaces_)) {
        writeNamespace(ns);
        for (int index : ns.types) {
            Type& type = types_[index];
            // Progress counts every type, unnumbered ones included, so it reaches total.
            c_.step(QStringLiteral("类库：写出页面"), ++done, total);
            if (type.xxbh.isEmpty())
                continue;
            // A type that throws is reported and the remaining types are still written.
            try {
                writeType(type, archive);
            } catch (const std::exception& e) {
                c_.problem(archiveName_, type.entry, QString::fromUtf8(e.what()));
            }
        }
    }
}

} // namespace content
