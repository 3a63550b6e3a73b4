/*
 * Counts faults in an imported class-library store in four passes over shared state. The first
 * pass reads every page numbered under 10121031 (with eee = '1') from the main database and its
 * content file. It fills the per-type TypePages, keyed by the full name in each page's footer, the
 * title of each number, the empty root namespaces and candidate backtick names. The archive pass
 * compares each XML Type entry against its TypePages and collects the backtick names the archive
 * spells itself, which then filter the candidates. An enumeration pass and a term-table query
 * follow, and the figures come back sorted by name, followed by the term figures.
 */
#include "referencecheck.h"

#include "contentc/xmltree.h"
#include "contentc/ziparchive.h"
#include "jet/connection.h"
#include "jet/error.h"
#include "jet/passwords.h"
#include "jet/recordset.h"
#include "jet/sqltext.h"
#include "platform/gbk.h"
#include "store/layout.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <cstdio>
#include <functional>

namespace {

using RE = QRegularExpression;

// "&amp;" is replaced last so that an escaped entity stays literal: "&amp;lt;" becomes "&lt;", not
// "<".
QString decoded(QString text) {
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

// Strips every tag before decoding entities, so "<b>a &amp;lt; b</b>" gives "a &lt; b" and the
// decoded "<" is never taken for a tag.
QString textOf(const QString& html) {
    static const RE tags(QStringLiteral("<[^>]*>"));
    return decoded(QString(html).remove(tags));
}

// The page without its code paragraphs: what a reader takes for prose.
QString proseOf(const QString& html) {
    // Non-greedy and DotMatchesEverything, so each code paragraph is cut only up to its own
    // "</p>", even when it spans lines.
    static const RE code(QStringLiteral("<p class=a2>.*?</p>"), RE::DotMatchesEverythingOption);
    return textOf(QString(html).remove(code));
}

// Each part runs from an opening to the first closing after it, both included, so
// "<tr>a</tr><tr>b</tr>" gives two parts. The search resumes one character past each opening, so
// an opening inside an earlier part yields its own part too. An opening with no closing after it
// ends the scan.
QStringList partsOf(const QString& html, const QString& open, const QString& close) {
    QStringList parts;
    for (qsizetype at = html.indexOf(open); at >= 0; at = html.indexOf(open, at + 1)) {
        const qsizetype end = html.indexOf(close, at);
        if (end < 0)
            break;
        parts.append(html.mid(at, end + close.size() - at));
    }
    return parts;
}

// header is set from each cell in turn, so it ends up telling whether the row's last cell was a th
// cell.
struct Row {
    bool header = false;
    QStringList cells; // HTML of each cell
};

// One Row per "<tr>" part, with the inner HTML of each th or td cell in order. A row with no cells
// is still appended, with header false.
QList<Row> rowsOf(const QString& table) {
    static const RE cell(QStringLiteral("<t([hd])>(.*?)</t[hd]>"), RE::DotMatchesEverythingOption);
    QList<Row> rows;
    for (const QString& tr : partsOf(table, QStringLiteral("<tr>"), QStringLiteral("</tr>"))) {
        Row row;
        for (auto it = cell.globalMatch(tr); it.hasNext();) {
            const auto m = it.next();
            row.header = m.captured(1) == QLatin1String("h");
            row.cells.append(m.captured(2));
        }
        rows.append(row);
    }
    return rows;
}

// Both sides of a type comparison in one form: no blanks, no namespaces, C# keywords as the types
// they stand for.
QString normalType(QString t) {
    // Each dotted name is replaced by its last part, then by its type if it is a keyword. Blanks
    // go after that, and "X?" becomes "Nullable<X>". Example:
    // "System.Collections.Generic.Dictionary<int, string>" gives "Dictionary<Int32,String>", and
    // "int?" gives "Nullable<Int32>".
    static const QHash<QString, QString> keywords = {
        {"bool", "Boolean"},    {"byte", "Byte"},     {"sbyte", "SByte"},   {"char", "Char"},
        {"decimal", "Decimal"}, {"double", "Double"}, {"float", "Single"},  {"int", "Int32"},
        {"uint", "UInt32"},     {"long", "Int64"},    {"ulong", "UInt64"},  {"short", "Int16"},
        {"ushort", "UInt16"},   {"object", "Object"}, {"string", "String"}, {"void", "Void"}};
    static const RE word(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*(?:\\.[A-Za-z_][A-Za-z0-9_]*)*"));
    static const RE modifiers(QStringLiteral("^(?:this|ref|out|params|in)\\s+"));
    static const RE variance(QStringLiteral("(?<=[<,])\\s*(?:out|in)\\s+"));
    // The modifier is removed once and only at the start, as in "ref int" or "this string". A
    // variance keyword is removed only right after "<" or ",", so "IEnumerable<out T>" gives
    // "IEnumerable<T>".
    t = t.trimmed().remove(modifiers).remove(variance);
    QString out;
    qsizetype last = 0;
    for (auto it = word.globalMatch(t); it.hasNext();) {
        const auto m = it.next();
        out += t.mid(last, m.capturedStart() - last);
        const QString name = m.captured(0).section(QLatin1Char('.'), -1);
        out += keywords.value(name, name);
        last = m.capturedEnd();
    }
    out += t.mid(last);
    out.remove(QLatin1Char(' '));
    static const RE nullable(QStringLiteral("([A-Za-z0-9_]+)\\?"));
    out.replace(nullable, QStringLiteral("Nullable<\\1>"));
    return out;
}

// Angle, round and square brackets raise the depth, so a separator counts only outside them.
// Splitting "Dictionary<int, string> x" on spaces gives "Dictionary<int, string>" and "x". Parts
// are trimmed. An empty part between two separators is kept, but an empty tail is dropped.
QStringList splitTop(const QString& text, QChar separator) {
    QStringList parts;
    int depth = 0;
    QString current;
    for (QChar ch : text) {
        if (ch == QLatin1Char('<') || ch == QLatin1Char('(') || ch == QLatin1Char('['))
            ++depth;
        if (ch == QLatin1Char('>') || ch == QLatin1Char(')') || ch == QLatin1Char(']'))
            --depth;
        if (ch == separator && depth == 0) {
            parts.append(current.trimmed());
            current.clear();
            continue;
        }
        current += ch;
    }
    if (!current.trimmed().isEmpty())
        parts.append(current.trimmed());
    return parts;
}

// valid only says a head end was found. parameters maps each parameter name to the words before
// it, so a repeated name keeps the last type.
struct Signature {
    QString returnType;
    QHash<QString, QString> parameters; // name → type
    bool genericMethod = false;
    bool valid = false;
};

// The head ends at the first "(", or at "{" when there is none, or at ";". Without any of them the
// result stays invalid. The return type is the second-to-last top-level word of the head, unless
// the head has fewer than two words or contains "operator". Example: "public static List<T>
// Find<T> (Predicate<T> match)" gives return type "List<T>" and genericMethod true, since
// "Find<T>" ends in ">" and has no dot. "public int Count { get; }" gives "int".
Signature parseSignature(const QString& raw) {
    Signature s;
    const QString text = raw.simplified();
    const qsizetype paren = text.indexOf(QLatin1Char('('));
    const qsizetype brace = text.indexOf(QLatin1Char('{'));
    qsizetype headEnd = paren >= 0 ? paren : brace;
    if (headEnd < 0)
        headEnd = text.indexOf(QLatin1Char(';'));
    if (headEnd < 0)
        return s;
    const QStringList head = splitTop(text.left(headEnd).trimmed(), QLatin1Char(' '));
    if (head.size() >= 2 && !head.contains(QStringLiteral("operator"))) {
        s.returnType = head[head.size() - 2];
        s.genericMethod =
            paren >= 0 && head.last().endsWith(QLatin1Char('>')) && !head.last().contains(QLatin1Char('.'));
    }
    if (paren >= 0) {
        int depth = 0;
        qsizetype close = -1;
        // The matching ")" is found by depth, so parentheses inside a parameter type do not end
        // the list. With no match, no parameters are read.
        for (qsizetype i = paren; i < text.size(); ++i) {
            if (text[i] == QLatin1Char('('))
                ++depth;
            else if (text[i] == QLatin1Char(')') && --depth == 0) {
                close = i;
                break;
            }
        }
        if (close > paren)
            for (QString p : splitTop(text.mid(paren + 1, close - paren - 1), QLatin1Char(','))) {
                // A default value is cut and a leading attribute removed, then the last word is
                // the name and the rest the type. "params object[] args" gives args → "params
                // object[]". A one-word parameter is skipped.
                if (const qsizetype eq = p.indexOf(QLatin1Char('=')); eq > 0)
                    p = p.left(eq).trimmed();
                static const RE attribute(QStringLiteral("^\\[[^\\]]*\\]\\s*"));
                p.remove(attribute);
                const QStringList words = splitTop(p, QLatin1Char(' '));
                if (words.size() >= 2)
                    s.parameters.insert(words.last(), words.mid(0, words.size() - 1).join(QLatin1Char(' ')));
            }
    }
    s.valid = true;
    return s;
}

// Text of the first "<p class=a2>" paragraph, or empty when the page has none.
QString firstCode(const QString& html) {
    const qsizetype at = html.indexOf(QStringLiteral("<p class=a2>"));
    if (at < 0)
        return {};
    const qsizetype end = html.indexOf(QStringLiteral("</p>"), at);
    return textOf(html.mid(at, end - at));
}

// What the check keeps of the pages of one type (by the type's full name in their footer).
struct TypePages {
    // typeNumber and the flags come from the type's level-3 page. memberBanners is summed over its
    // level-4 and deeper pages, and groupCells comes from level-4 tables, where a repeated key
    // keeps the last cell.
    QString typeNumber;
    bool typeBanner = false;
    bool flags = false;
    bool chain = false;
    bool derivedLine = false;
    bool implementersLine = false;
    bool versions = false;
    bool extensions = false;
    int memberBanners = 0;
    QSet<QString> nestedLinks;
    QHash<QString, QString> groupCells; // member name → its summary cell on the group page
};

// A member's name without generic arguments, as either form of a table's label or the archive gives it.
QString memberKey(QString name) {
    // Innermost "<...>" or "{...}" groups are removed until nothing changes, so nesting goes one
    // layer per pass. "IDictionary<TKey,List<T>>.Add" first becomes "IDictionary<TKey,List>.Add"
    // and then "IDictionary.Add". "Find{T}" gives "Find".
    static const RE generic(QStringLiteral("<[^<>]*>|\\{[^{}]*\\}"));
    QString previous;
    while (previous != name) {
        previous = name;
        name.remove(generic);
    }
    name.replace(QLatin1Char('#'), QLatin1Char('.'));
    // "#" becomes "." and the "（已过时）" suffix is dropped, so a marked label and the archive's name
    // give the same key.
    name.remove(QStringLiteral("（已过时）"));
    return name.trimmed();
}

// The word a cref must leave in the text, whatever its label: "CommandText" for
// "P:System.Data.SqlClient.SqlCommand.CommandText", "List" for "T:System.Collections.Generic.List`1".
QString crefWord(const xmlNode* see) {
    // Element text that is not itself in cref form is returned whole. Otherwise the cref, from the
    // text or else the attribute, is cut after its first colon and at "(", loses generics and
    // backtick arity, and gives its last dotted part.
    const QString inner = content::xml::text(see).simplified();
    static const RE crefText(QStringLiteral("^[TMPFEN]:\\S+$"));
    if (!inner.isEmpty() && !inner.contains(crefText))
        return inner;
    QString body = (inner.isEmpty() ? content::xml::attribute(see, "cref") : inner).section(QLatin1Char(':'), 1);
    if (const qsizetype paren = body.indexOf(QLatin1Char('(')); paren >= 0)
        body.truncate(paren);
    static const RE arity(QStringLiteral("`+\\d+"));
    body = memberKey(body).remove(arity);
    QStringList parts = body.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    // A constructor gives its type's name. "M:System.String.#ctor(System.Char[])" becomes
    // "System.String..ctor", whose non-empty parts end in "String", "ctor", so the result is
    // "String". An empty body gives an empty word, which the caller drops.
    if ((parts.last() == QLatin1String("ctor") || parts.last() == QLatin1String("cctor")) && parts.size() > 1)
        return parts[parts.size() - 2];
    return parts.last();
}

// The figures, each with the first pages where it was seen.
struct Counts {
    // n holds every figure. seenAt keeps up to three distinct pages per figure. faults marks the
    // names printed with a zero goal. page is the page or entry that the next add and show name.
    QHash<QString, long long> n;
    QHash<QString, QStringList> seenAt;
    QSet<QString> faults;
    QString page;
    Counts() {
        // The faults to bring to zero are printed even when none is left.
        for (const char* name : {"summary_cells_with_crefs_dropped",
                                 "generic_parameter_types_wrong",
                                 "generic_return_types_wrong",
                                 "generic_interfaces_wrong",
                                 "overload_headings_elided",
                                 "generic_method_overloads_without_type_parameters",
                                 "explicit_generic_interface_titles_without_arguments",
                                 "overload_text",
                                 "pages_with_overload_text",
                                 "backtick_names",
                                 "raw_cref_text",
                                 "table_headers_merged",
                                 "root_namespaces_without_summary",
                                 "obsolete_types_without_banner",
                                 "obsolete_members_without_banner",
                                 "flags_enums_without_mark",
                                 "enum_members_without_value",
                                 "enums_not_in_value_order",
                                 "pages_with_to_be_added",
                                 "types_with_base_without_chain",
                                 "types_with_versions_without_section",
                                 "nested_types_not_linked",
                                 "pages_missing",
                                 "types_without_pages"})
            faults.insert(QString::fromLatin1(name));
        // Seeded at zero so every fault gets a row even when nothing is found.
        for (const QString& name : std::as_const(faults))
            n.insert(name, 0);
    }
    // REFERENCE_CHECK_SHOW=NAME prints what NAME counted, to read the cases.
    void show(const char* name, const QString& what) const {
        // The variable is read once, on the first call, because wanted is static.
        static const QByteArray wanted = qgetenv("REFERENCE_CHECK_SHOW");
        if (wanted == name)
            std::fprintf(stderr, "%s %s: %s\n", name, qPrintable(page), qPrintable(what));
    }
    void add(const char* name, long long v = 1) {
        // Any call, even with v = 0, creates the figure, so obsolete_members is printed at zero.
        // Only a positive v records the current page.
        const QString key = QString::fromLatin1(name);
        n[key] += v;
        if (v > 0 && !page.isEmpty() && seenAt[key].size() < 3 && !seenAt[key].contains(page))
            seenAt[key].append(page);
    }
};

} // namespace

QList<ReferenceFigure> checkReferenceStore(const QString& store, const QString& archiveFolder) {
    Counts c;
    // The main database opened with the default password.
    const jet::Passwords pw = jet::Passwords::defaults();
    jet::Connection db;
    db.open(jet::connectionString(store + QLatin1Char('/') + store::layout::mainDatabase, pw.main));
    QHash<QString, TypePages> byType;
    QHash<QString, QString> titles;
    // Filled from level-1 pages, where a two-cell row has an empty second cell, and matched later
    // by namespace name against the archive's summary entries.
    QSet<QString> emptyNamespaces; // rows of the root page without a summary
    struct Backtick {
        QString page, name, context;
    };
    QList<Backtick> backticks;
    // Every dot-suffix of each backtick name in the archive text, so both "System.Tuple`1" and
    // "Tuple`1" are in it.
    QSet<QString> literalNames; // "Tuple`1" as the archive's own text writes it
    // Enum member values parsed from the pages, set against the archive's valued fields once the
    // enumeration pass is over.
    long long enumValuesShown = 0;
    {
        jet::Recordset rs;
        rs.open(
            QStringLiteral("select xxbh, name, link from jszx where xxbh like '10121031%' and eee = '1' order by xxbh"),
            db);
        // Captures the text between the full-width parentheses after "netdocs.zip", which is
        // decoded and used as the page's type key.
        static const RE footer(QStringLiteral("netdocs\\.zip（([^）]*)）"));
        // A cref dropped from "Sends the <see/> to the <see/>." leaves "Sends the to the .": an article
        // before punctuation or before a word no noun can be. The source's own typos ("the the") count
        // too, so this is a pointer to read; the count to bring to zero is summary_cells_with_crefs_dropped.
        static const RE droppedCref(
            QStringLiteral("\\b(?:the|a|an|The|A|An)\\s+(?:[.,;:)](?=\\s|$)|(?:the|a|an|to|and|of|or)\\b)"));
        // A cref's own spelling ("List`1"); a name in quotes is the text's own.
        static const RE backtick(QStringLiteral("(?<![\"A-Za-z_`])[A-Za-z_][A-Za-z0-9_.]*`+\\d(?![^\"]*\"\\s)"));
        // An interface name starting with "I", generic arguments, then ".Member", as an explicit
        // implementation shows in a signature. Group 1 is the interface name.
        static const RE explicitGeneric(QStringLiteral("\\b(I[A-Za-z0-9_]*)<[^()\\s]*>\\.[A-Za-z_][A-Za-z0-9_]*"));
        static const RE h1(QStringLiteral("<h1>(.*?)</h1>"));
        // Captures the file number of a relative link "../N/M.htm", matched against the number of
        // a nested type's page.
        static const RE nestedLink(QStringLiteral("href=\"\\.\\./\\d+/(\\d+)\\.htm"));
        while (!rs.eof()) {
            const QString number = rs.field(QStringLiteral("xxbh"));
            const QString link = rs.field(QStringLiteral("link"));
            titles.insert(number, rs.field(QStringLiteral("name")));
            c.page = number;
            // The cursor moves before the file is opened, so the "continue" on a missing file
            // cannot stop the loop from advancing.
            rs.moveNext();
            QFile f(store + QLatin1Char('/') + store::layout::contentFolder + QLatin1Char('/') + link +
                    QLatin1Char('/') + store::layout::documentFileName(number));
            if (!f.open(QIODevice::ReadOnly)) {
                c.add("pages_missing");
                continue;
            }
            const QString html = platform::gbk::decode(f.readAll());
            c.add("pages");
            // Depth from the number's length, four characters per level past the first eight: 8
            // characters give level 1, 16 give (16 - 8) / 4 + 1 = 3, 20 give 4 and 24 give 5.
            const int level = int(number.size() - 8) / 4 + 1;
            const QString prose = proseOf(html);
            if (prose.contains(QStringLiteral("To be added")))
                c.add("pages_with_to_be_added");
            // Counts every occurrence in the prose, while the next figure counts each page once.
            c.add("overload_text", prose.count(QStringLiteral("Overload:")));
            if (prose.contains(QStringLiteral("Overload:")))
                c.add("pages_with_overload_text");
            // Judged once the archive is read: a name the source's own text spells so is no leak.
            for (auto it = backtick.globalMatch(prose); it.hasNext();) {
                const auto m = it.next();
                backticks.append({number, m.captured(0),
                                  prose.mid(std::max<qsizetype>(0, m.capturedStart() - 40), 80).simplified()});
            }
            // A cref prefix such as "T:" followed by a dotted name, not preceded by a letter,
            // still in the prose.
            static const RE rawCref(QStringLiteral("(?<![A-Za-z])[TMPFEN]:[A-Za-z_]+\\.[A-Za-z_]"));
            for (auto it = rawCref.globalMatch(prose); it.hasNext();) {
                const auto m = it.next();
                c.add("raw_cref_text");
                c.show("raw_cref_text", prose.mid(std::max<qsizetype>(0, m.capturedStart() - 40), 90).simplified());
            }
            for (const QString& heading : partsOf(html, QStringLiteral("<h2>"), QStringLiteral("</h2>")))
                if (heading.contains(QStringLiteral("…")))
                    c.add("overload_headings_elided");
            // Tables: summary cells of member tables, and the tables of the documentation itself.
            for (const QString& table : partsOf(html, QStringLiteral("<table>"), QStringLiteral("</table>"))) {
                const QList<Row> rows = rowsOf(table);
                if (rows.isEmpty())
                    continue;
                // A member table has a header first row whose last cell is "说明". Its non-empty
                // last cells are the summaries tested for the dropped-cref pattern. For "Sends the
                // to the .", "the to" matches.
                const bool memberTable =
                    rows[0].header && rows[0].cells.value(rows[0].cells.size() - 1) == QStringLiteral("说明");
                if (memberTable) {
                    for (int r = 1; r < rows.size(); ++r) {
                        const QString cell = textOf(rows[r].cells.value(rows[r].cells.size() - 1)).simplified();
                        if (cell.isEmpty())
                            continue;
                        c.add("summary_cells");
                        if (cell.contains(droppedCref)) {
                            c.add("summary_cells_with_dropped_cref");
                            c.show("summary_cells_with_dropped_cref", cell);
                        }
                    }
                    continue;
                }
                // Any other table counts as merged when its header row has one cell while some row
                // has two or more.
                int widest = 0;
                for (const Row& r : rows)
                    widest = std::max(widest, int(r.cells.size()));
                if (rows[0].header && rows[0].cells.size() == 1 && widest >= 2)
                    c.add("table_headers_merged");
            }
            if (level == 1) {
                // The root page: the namespaces and their summaries.
                for (const QString& table : partsOf(html, QStringLiteral("<table>"), QStringLiteral("</table>")))
                    for (const Row& r : rowsOf(table))
                        if (!r.header && r.cells.size() == 2 && textOf(r.cells[1]).simplified().isEmpty())
                            emptyNamespaces.insert(textOf(r.cells[0]).trimmed());
            }
            const auto fm = footer.match(html);
            // byType's [] creates the entry, so a page without a footer files its data under the
            // empty name, shared with every other such page.
            TypePages& pages = byType[fm.hasMatch() ? decoded(fm.captured(1)) : QString()];
            // Obsolete banners on this page, kept for the type page and summed for the member
            // pages.
            const qsizetype banners = html.count(QStringLiteral("<b>已过时：</b>"));
            if (level == 3) {
                pages.typeNumber = number;
                pages.typeBanner = banners > 0;
                pages.flags = html.contains(QStringLiteral("[Flags]"));
                pages.chain = html.contains(QStringLiteral("继承层次："));
                pages.derivedLine = html.contains(QStringLiteral("派生类型："));
                pages.implementersLine = html.contains(QStringLiteral("实现此接口的类型："));
                pages.versions = html.contains(QStringLiteral("<h2>版本信息</h2>"));
                pages.extensions = html.contains(QStringLiteral("<h2>扩展方法</h2>"));
                const qsizetype nested = html.indexOf(QStringLiteral("<h2>嵌套类型</h2>"));
                if (nested >= 0) {
                    // The nested-types section runs from its heading to the next "</table>". Every
                    // link number in it is kept.
                    const QString part = html.mid(nested, html.indexOf(QStringLiteral("</table>"), nested) - nested);
                    for (auto it = nestedLink.globalMatch(part); it.hasNext();)
                        pages.nestedLinks.insert(it.next().captured(1));
                }
                // Implemented interfaces as the signature's base list gives them.
                const QString signature = firstCode(html).simplified();
                // The base list follows " : " in the signature and is cut at " where ", so
                // constraints are not counted. Each top-level entry is normalized.
                const qsizetype colon = signature.indexOf(QStringLiteral(" : "));
                QSet<QString> declared;
                if (colon > 0) {
                    QString list = signature.mid(colon + 3);
                    if (const qsizetype where = list.indexOf(QStringLiteral(" where ")); where > 0)
                        list.truncate(where);
                    for (const QString& t : splitTop(list, QLatin1Char(',')))
                        declared.insert(normalType(t));
                }
                const qsizetype at = html.indexOf(QStringLiteral("<p>实现的接口："));
                if (at >= 0) {
                    // Only generic entries of the "、"-separated list are checked. "IList<int>"
                    // matches a declared "IList<Int32>", since both normalize to the same text.
                    const QString line = textOf(html.mid(at, html.indexOf(QStringLiteral("</p>"), at) - at))
                                             .mid(QStringLiteral("实现的接口：").size());
                    for (const QString& i : line.split(QStringLiteral("、"))) {
                        if (!i.contains(QLatin1Char('<')))
                            continue;
                        c.add("generic_interfaces");
                        if (!declared.contains(normalType(i))) {
                            c.add("generic_interfaces_wrong");
                            c.show("generic_interfaces_wrong", i + QStringLiteral(" | ") + signature);
                        }
                    }
                }
            } else if (level >= 4) {
                pages.memberBanners += int(banners);
                // Group-page rows map the member's key to its summary text, later compared with
                // the archive's crefs.
                if (level == 4)
                    for (const QString& table : partsOf(html, QStringLiteral("<table>"), QStringLiteral("</table>")))
                        for (const Row& r : rowsOf(table))
                            if (!r.header && r.cells.size() >= 2)
                                pages.groupCells.insert(memberKey(textOf(r.cells[0])),
                                                        textOf(r.cells.last()).simplified());
            }
            if (level == 5) {
                // Only member pages whose first code paragraph names a generic interface
                // explicitly. The title must show that name followed by "<".
                const QString title = textOf(h1.match(html).captured(1));
                const auto m = explicitGeneric.match(firstCode(html));
                if (m.hasMatch()) {
                    c.add("explicit_generic_interface_members");
                    if (!title.contains(m.captured(1) + QLatin1Char('<')))
                        c.add("explicit_generic_interface_titles_without_arguments");
                }
            }
            // Parameter and return checks run only on level-4 and deeper pages.
            if (level < 4)
                continue;
            // Each overload: its signature against its parameter table and its return type.
            static const RE syntax(QStringLiteral("<h[23]>语法</h[23]>"));
            // Each "语法" heading starts a part that reaches the next heading, or the page end.
            // Starts at 100 and 900 in a page of 1500 give the ranges 100–900 and 900–1500.
            QList<qsizetype> starts;
            for (auto it = syntax.globalMatch(html); it.hasNext();)
                starts.append(it.next().capturedStart());
            for (int k = 0; k < starts.size(); ++k) {
                const QString part =
                    html.mid(starts[k], k + 1 < starts.size() ? starts[k + 1] - starts[k] : html.size() - starts[k]);
                const Signature sig = parseSignature(firstCode(part));
                if (!sig.valid)
                    continue;
                // A generic method's part must contain a type-parameter heading.
                if (sig.genericMethod) {
                    c.add("generic_method_overloads");
                    if (!part.contains(QStringLiteral("类型参数</h")))
                        c.add("generic_method_overloads_without_type_parameters");
                }
                // The first heading ending in "参数" and the first table after it. Only generic
                // types in the table are compared with the signature's type for that name. A name
                // the signature lacks compares with an empty type.
                const qsizetype params = part.indexOf(QStringLiteral("参数</h"));
                if (params >= 0 && part.indexOf(QStringLiteral("<table>"), params) >= 0) {
                    const qsizetype t = part.indexOf(QStringLiteral("<table>"), params);
                    for (const Row& r : rowsOf(part.mid(t, part.indexOf(QStringLiteral("</table>"), t) - t))) {
                        if (r.header || r.cells.size() < 2)
                            continue;
                        const QString type = textOf(r.cells[1]).simplified();
                        if (!type.contains(QLatin1Char('<')))
                            continue;
                        c.add("generic_parameter_types");
                        const QString name = textOf(r.cells[0]).simplified();
                        if (normalType(type) != normalType(sig.parameters.value(name))) {
                            c.add("generic_parameter_types_wrong");
                            c.show("generic_parameter_types_wrong", type + QStringLiteral(" | ") + firstCode(part));
                        }
                    }
                }
                const qsizetype returns = part.indexOf(QStringLiteral("<p>类型："));
                if (returns >= 0 && !sig.returnType.isEmpty()) {
                    // mid(3) drops the three characters of the "类型：" label, so "类型：List<T>" gives
                    // "List<T>". The check runs only when the signature gave a return type.
                    const QString type =
                        textOf(part.mid(returns, part.indexOf(QStringLiteral("</p>"), returns) - returns))
                            .mid(3)
                            .simplified();
                    if (type.contains(QLatin1Char('<'))) {
                        c.add("generic_return_types");
                        if (normalType(type) != normalType(sig.returnType)) {
                            c.add("generic_return_types_wrong");
                            c.show("generic_return_types_wrong", type + QStringLiteral(" | ") + firstCode(part));
                        }
                    }
                }
            }
        }
        rs.close();
    }

    // Against the archive: what the source says of each type.
    const QString archivePath = archiveFolder + QStringLiteral("/netdocs.zip");
    // Without the archive, every archive figure and literalNames stay empty, so every backtick
    // candidate counts.
    if (QFile::exists(archivePath)) {
        content::ZipArchive archive(archivePath);
        // Only the first entry seen for each full name is checked.
        QSet<QString> seen;
        for (const QString& entry : archive.names()) {
            c.page = entry;
            try {
                const QByteArray bytes = archive.read(entry);
                {
                    // The text of the entry, without markup and without crefs written as element text.
                    static const RE entityReference(
                        QStringLiteral("<unmanagedCodeEntityReference>[TMPFEN]:[^<]*</unmanagedCodeEntityReference>"));
                    static const RE tags(QStringLiteral("<[^>]*>"));
                    static const RE name(QStringLiteral("[A-Za-z_][A-Za-z0-9_.]*`+\\d"));
                    // Cref-only entity references and tags are removed first, so only text written
                    // in prose feeds literalNames.
                    const QString text = QString::fromUtf8(bytes).remove(entityReference).remove(tags);
                    for (auto it = name.globalMatch(text); it.hasNext();) {
                        const QString found = it.next().captured(0);
                        // Inserts the name and each part after a dot. For "System.Tuple`1", dot =
                        // -1 gives the whole name, dot = 6 gives "Tuple`1", and then no dot is
                        // left.
                        for (qsizetype dot = -1; dot < found.size(); dot = found.indexOf(QLatin1Char('.'), dot + 1)) {
                            literalNames.insert(found.mid(dot + 1));
                            if (found.indexOf(QLatin1Char('.'), dot + 1) < 0)
                                break;
                        }
                    }
                }
                const content::xml::Tree tree(bytes, entry);
                const xmlNode* root = tree.root();
                // mid(12) drops the 12-character "xml.summary." prefix to get the namespace. A
                // real summary, not "To be added", for a namespace whose root row was empty
                // counts.
                if (entry.startsWith(QLatin1String("xml.summary."))) {
                    const QString summary = content::xml::text(content::xml::child(root, "summary")).simplified();
                    c.page = entry;
                    if (!summary.isEmpty() && !summary.startsWith(QLatin1String("To be added")) &&
                        emptyNamespaces.contains(entry.mid(12))) {
                        c.add("root_namespaces_without_summary");
                        c.show("root_namespaces_without_summary", entry);
                    }
                    continue;
                }
                if (!content::xml::is(root, "Type"))
                    continue;
                const QString fullName = content::xml::attribute(root, "FullName");
                if (seen.contains(fullName))
                    continue;
                seen.insert(fullName);
                c.page = fullName;
                const auto it = byType.constFind(fullName);
                // A Type entry whose full name no page footer gave.
                if (it == byType.constEnd()) {
                    c.add("types_without_pages");
                    continue;
                }
                const TypePages& pages = it.value();
                // Names of the node's Attributes/Attribute entries, trimmed.
                const auto attributes = [](const xmlNode* node) {
                    QStringList names;
                    for (xmlNode* a : content::xml::children(content::xml::child(node, "Attributes"), "Attribute"))
                        names.append(content::xml::text(content::xml::child(a, "AttributeName")).trimmed());
                    return names;
                };
                const auto obsolete = [&](const xmlNode* node) {
                    for (const QString& a : attributes(node))
                        if (a == QLatin1String("System.Obsolete") || a.startsWith(QLatin1String("System.Obsolete(")))
                            return true;
                    return false;
                };
                // An Obsolete attribute, with or without arguments, needs a banner on the type
                // page.
                if (obsolete(root)) {
                    c.add("obsolete_types");
                    if (!pages.typeBanner)
                        c.add("obsolete_types_without_banner");
                }
                int obsoleteMembers = 0;
                bool isEnum = false;
                // The type is an enumeration when any of its signatures contains " enum ".
                for (xmlNode* s : content::xml::children(root, "TypeSignature"))
                    isEnum = isEnum || content::xml::attribute(s, "Value").contains(QStringLiteral(" enum "));
                // A signature counts as valued when it ends in "=", optional lowercase letters or
                // digits, then a parenthesised value.
                static const RE literal(QStringLiteral("=\\s*[a-z0-9]*\\(([^)]*)\\)\\s*$"));
                // A summary with crefs in a group page's table: each cref leaves its word in the cell.
                QHash<QString, QList<xmlNode*>> byName;
                // Constructors are left out, and only names held by exactly one member are
                // checked, since an overloaded name's cell cannot be tied to one summary.
                for (xmlNode* m : content::xml::children(content::xml::child(root, "Members"), "Member"))
                    if (content::xml::text(content::xml::child(m, "MemberType")).trimmed() != "Constructor")
                        byName[memberKey(content::xml::attribute(m, "MemberName"))].append(m);
                for (auto named = byName.constBegin(); named != byName.constEnd(); ++named) {
                    if (named.value().size() != 1)
                        continue;
                    const xmlNode* summary =
                        content::xml::child(content::xml::child(named.value().first(), "Docs"), "summary");
                    QStringList words;
                    // A see element with a cref gives its word and is not descended into. Any
                    // other node is searched recursively.
                    std::function<void(const xmlNode*)> collect = [&](const xmlNode* n) {
                        for (xmlNode* k = n ? n->children : nullptr; k; k = k->next) {
                            if (content::xml::is(k, "see") && !content::xml::attribute(k, "cref").isEmpty())
                                words.append(crefWord(k));
                            else
                                collect(k);
                        }
                    };
                    collect(summary);
                    words.removeAll(QString());
                    const auto cell = pages.groupCells.constFind(named.key());
                    // Checked only when the summary has cref words and the group page has a cell
                    // for the name. The first word missing from the cell counts the cell once.
                    if (words.isEmpty() || cell == pages.groupCells.constEnd())
                        continue;
                    c.add("summary_cells_with_crefs");
                    for (const QString& w : words)
                        if (!cell.value().contains(w)) {
                            c.add("summary_cells_with_crefs_dropped");
                            c.show("summary_cells_with_crefs_dropped",
                                   named.key() + QStringLiteral(": ") + w + QStringLiteral(" | ") + cell.value());
                            break;
                        }
                }
                for (xmlNode* m : content::xml::children(content::xml::child(root, "Members"), "Member")) {
                    obsoleteMembers += obsolete(m);
                    // Obsolete members are counted for every type. Only the fields of an
                    // enumeration go on to the value count.
                    if (!isEnum || content::xml::text(content::xml::child(m, "MemberType")).trimmed() != "Field")
                        continue;
                    bool valued = false;
                    for (xmlNode* sig : content::xml::children(m, "MemberSignature"))
                        valued = valued || content::xml::attribute(sig, "Value").contains(literal);
                    c.add(valued ? "enum_members_with_source_value" : "enum_members_the_source_gives_no_value");
                }
                c.add("obsolete_members", obsoleteMembers);
                // Floored at zero, so extra banners cannot cancel other types' misses. 5 obsolete
                // members against 3 banners adds 2.
                c.add("obsolete_members_without_banner", std::max(0, obsoleteMembers - pages.memberBanners));
                if (attributes(root).contains(QStringLiteral("System.Flags"))) {
                    c.add("flags_enums");
                    if (!pages.flags)
                        c.add("flags_enums_without_mark");
                }
                const QString base =
                    content::xml::text(content::xml::child(content::xml::child(root, "Base"), "BaseTypeName"))
                        .trimmed();
                if (!base.isEmpty() && !pages.chain)
                    c.add("types_with_base_without_chain");
                if (!content::xml::children(content::xml::child(root, "AssemblyInfo"), "AssemblyVersion").isEmpty() &&
                    !pages.versions)
                    c.add("types_with_versions_without_section");
                if (pages.extensions)
                    c.add("type_pages_with_extension_methods");
                if (pages.derivedLine)
                    c.add("type_pages_with_derived_types");
                if (pages.implementersLine)
                    c.add("interface_pages_with_implementers");
                // A "+" marks a nested type, and "A+B" has outer "A". The check needs the outer
                // type's page, and value() gives an empty TypePages when there is none, so that
                // case is skipped.
                if (const qsizetype plus = fullName.lastIndexOf(QLatin1Char('+')); plus > 0) {
                    c.add("nested_types");
                    const TypePages outer = byType.value(fullName.left(plus));
                    if (!outer.typeNumber.isEmpty() && !outer.nestedLinks.contains(pages.typeNumber))
                        c.add("nested_types_not_linked");
                }
                (void)isEnum;
            } catch (const std::exception&) {
                // Any exception from reading or parsing one entry is counted, and the scan goes on
                // with the next entry.
                c.add("archive_entries_unreadable");
            }
        }
    }

    // Enumerations: each member's value, in the order of the values.
    {
        jet::Recordset rs;
        rs.open(QStringLiteral("select xxbh, link from jszx where xxbh like '10121031%' and (name like '% 枚举' or "
                               "name like '% 枚举（已过时）')"),
                db);
        while (!rs.eof()) {
            c.page = rs.field(QStringLiteral("xxbh"));
            QFile f(store + QLatin1Char('/') + store::layout::contentFolder + QLatin1Char('/') +
                    rs.field(QStringLiteral("link")) + QLatin1Char('/') +
                    store::layout::documentFileName(rs.field(QStringLiteral("xxbh"))));
            // Advanced before the file is opened, as in the first pass, so the continues below
            // still move on.
            rs.moveNext();
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString html = platform::gbk::decode(f.readAll());
            const qsizetype at = html.indexOf(QStringLiteral("<h2>成员</h2>"));
            if (at < 0)
                continue;
            c.add("enums");
            const qsizetype t = html.indexOf(QStringLiteral("<table>"), at);
            const QList<Row> rows = rowsOf(html.mid(t, html.indexOf(QStringLiteral("</table>"), t) - t));
            // Values are read from the second cell only when the first row has a "值" cell.
            // Otherwise every value fails to parse and is skipped.
            const bool withValues = !rows.isEmpty() && rows[0].cells.contains(QStringLiteral("值"));
            qlonglong previous = LLONG_MIN;
            bool ordered = true;
            for (const Row& r : rows) {
                if (r.header)
                    continue;
                c.add("enum_members");
                bool ok = false;
                // Base 0 accepts decimal, "0x" hex and leading-zero octal. A cell that does not
                // parse is left out of both the count and the order check.
                const qlonglong value = withValues ? textOf(r.cells.value(1)).trimmed().toLongLong(&ok, 0) : 0;
                if (!ok)
                    continue;
                ++enumValuesShown;
                // Starting from LLONG_MIN, the first value always passes. Values must not
                // decrease, so 1, 2, 2, 4 is ordered and 1, 4, 2 is not.
                ordered = ordered && value >= previous;
                previous = value;
            }
            if (!ordered)
                c.add("enums_not_in_value_order");
        }
        rs.close();
    }

    for (const Backtick& b : std::as_const(backticks)) {
        // A candidate the archive's own text spells the same way is skipped. The rest are counted
        // under their page.
        if (literalNames.contains(b.name))
            continue;
        c.page = b.page;
        c.add("backtick_names");
        c.show("backtick_names", b.context);
    }
    // Totals over the whole store, floored at zero: 120 valued fields against 100 shown values
    // gives 20, so one enum's extra values can hide another's missing ones.
    c.n[QStringLiteral("enum_members_without_value")] =
        std::max(0LL, c.n.value(QStringLiteral("enum_members_with_source_value")) - enumValuesShown);

    // The names a developer types, and the page each leads to first.
    QList<ReferenceFigure> figures;
    try {
        jet::Recordset rs;
        // A jet::Error from any query in this block replaces the term figures gathered so far with
        // one term_rows row of -1.
        rs.open(QStringLiteral("select count(*) as n from jszx_terms"), db);
        figures.append({QStringLiteral("term_rows"), rs.field(QStringLiteral("n")).toLongLong(), {}});
        rs.close();
        for (const char* term : {"system.web.ui.webcontrols.gridview", "list`1", "gridview.databind",
                                 "datetime operator -", "string", "page", "datatable"}) {
            jet::Recordset t;
            // Each term's rows ordered by rank, then number. The note is the title of the first
            // row's number, empty when the first pass did not read that page.
            t.open(QStringLiteral("select xxbh, rank from jszx_terms where termkey = '") +
                       jet::quote(QString::fromLatin1(term)) + QStringLiteral("' order by rank, xxbh"),
                   db);
            const long long n = t.recordCount();
            const QString first = n ? titles.value(t.field(QStringLiteral("xxbh"))) : QString();
            t.close();
            figures.append({QStringLiteral("term ") + QString::fromLatin1(term), n, first});
        }
    } catch (const jet::Error& e) {
        figures.append({QStringLiteral("term_rows"), -1, QStringLiteral("no term table")});
    }
    db.close();
    QStringList names = c.n.keys();
    names.sort();
    QList<ReferenceFigure> counts;
    // Figures sorted by name, each with the pages where it was first seen and whether it is a
    // fault, followed by the term figures.
    for (const QString& name : names)
        counts.append({name, c.n.value(name), c.seenAt.value(name).join(QLatin1Char(' ')), c.faults.contains(name)});
    return counts + figures;
}
