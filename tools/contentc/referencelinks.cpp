/*
 * Turns the import's link targets into a lookup from names to pages and rewrites rendered HTML so
 * that those names become links. The constructor groups the types of the .NET class library branch
 * by short name and ranks each group so the most likely meaning comes first. find resolves full
 * names, Type.Member and short names against that table. link scans HTML one character at a time,
 * copies tags and entities unchanged, follows string and comment state from the highlighter's span
 * classes, and wraps a name in an anchor built by href when the surrounding text shows a type or
 * member is meant.
 */
#include "referencelinks.h"

#include "markup.h"
#include "referenceimporter.h"
#include "store/layout.h"

#include <QRegularExpression>
#include <algorithm>

namespace content {

namespace {

// The namespaces an ASP.NET page means first, each with those below it.
const QStringList preferred = {QStringLiteral("System.Web.UI.WebControls"), QStringLiteral("System.Web.UI"),
                               QStringLiteral("System.Web"), QStringLiteral("System.Data"), QStringLiteral("System")};

// Order: preferred group first, then fewer levels below it, then non-generic before generic, then
// namespace name.
struct Rank {
    int group;    // index in preferred; after them for any other namespace
    int distance; // namespace levels below the group's
    bool generic;
    QString ns;
    bool operator<(const Rank& o) const {
        if (group != o.group)
            return group < o.group;
        if (distance != o.distance)
            return distance < o.distance;
        if (generic != o.generic)
            return !generic;
        return ns < o.ns;
    }
};

Rank rankOf(const QString& ns, bool generic) {
    // Levels counts dotted parts. "System.Web.UI.HtmlControls" has 4 and matches "System.Web.UI"
    // (group 1) with distance 4 - 2 - 1 = 1; "System.Web.UI" itself has distance 0. Requiring a
    // trailing '.' stops "SystemX" from matching "System". An empty or unmatched namespace falls
    // into the group after all preferred ones.
    const int levels = ns.isEmpty() ? 0 : int(ns.count(QLatin1Char('.'))) + 1;
    for (int g = 0; g < preferred.size(); ++g)
        if (ns == preferred[g] || ns.startsWith(preferred[g] + QLatin1Char('.')))
            return {g, levels - int(preferred[g].count(QLatin1Char('.'))) - 1, generic, ns};
    return {int(preferred.size()), levels, generic, ns};
}

bool isNameStart(QChar c) {
    // Only ASCII letters and underscore start a name; digits and non-ASCII characters never do.
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           c == QLatin1Char('_');
}

// Prose joins names to Chinese without blanks: only ASCII continues a name there. In code any
// letter does.
bool isNamePart(QChar c, ReferenceLinks::Block block) {
    if (isNameStart(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
        return true;
    // Only Code lets non-ASCII letters and digits continue a name; Markup is treated like prose
    // here.
    return block == ReferenceLinks::Block::Code && c.unicode() > 0x7f && c.isLetterOrNumber();
}

// The first character a reader sees from pos on (tags skipped; an entity is never part of a name).
QChar visibleAt(const QString& html, qsizetype pos) {
    while (pos < html.size() && html[pos] == QLatin1Char('<')) {
        const qsizetype close = html.indexOf(QLatin1Char('>'), pos);
        if (close < 0)
            return QLatin1Char(' ');
        pos = close + 1;
    }
    if (pos >= html.size() || html[pos] == QLatin1Char('&'))
        return QLatin1Char(' ');
    return html[pos];
}

} // namespace

ReferenceLinks::ReferenceLinks(const QHash<QString, LinkTarget>& targets) : targets_(targets) {
    // Removes generic arity, so "List`1" becomes "List".
    static const QRegularExpression arity(QStringLiteral("`\\d+"));
    const QString shortNamed = ReferenceImporter::classLibraryNumber();
    QHash<QString, QList<std::pair<Rank, QString>>> byName;
    for (auto it = targets_.cbegin(); it != targets_.cend(); ++it) {
        // Only types under the .NET class library's number get short names; other types are
        // reached by their full name through type() only.
        if (!it.key().startsWith(QLatin1String("T:")) || !it.value().xxbh.startsWith(shortNamed))
            continue;
        const QString cref = it.key().mid(2);
        // What follows the namespace is the name, outer types included ("Environment.SpecialFolder").
        qsizetype cut = cref.lastIndexOf(QLatin1Char('.'));
        // Walks left until the prefix is a registered namespace. For
        // "System.Environment.SpecialFolder", "System.Environment" has no N: key but "System"
        // does, so the name is "Environment.SpecialFolder". If no prefix matches, the whole cref
        // is the name and the namespace is empty.
        while (cut > 0 && !targets_.contains(QStringLiteral("N:") + cref.left(cut)))
            cut = cref.lastIndexOf(QLatin1Char('.'), cut - 1);
        QString name = cref.mid(cut + 1);
        name.remove(arity);
        byName[name].append({rankOf(cut > 0 ? cref.left(cut) : QString(), cref.contains(QLatin1Char('`'))), cref});
    }
    for (auto it = byName.begin(); it != byName.end(); ++it) {
        auto& list = it.value();
        // After sorting, the first candidate of each list is the one find returns for the bare
        // short name.
        std::sort(list.begin(), list.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        QList<Candidate>& candidates = types_[it.key()];
        for (const auto& [rank, cref] : list)
            candidates.append({cref, rank.group});
    }
}

std::optional<ReferenceLinks::Block> ReferenceLinks::codeBlock(const QString& language) {
    // The match is exact and case-sensitive: "CS" or "C#" give no block.
    static const QStringList code = {"csharp", "cs", "vb", "vbnet"};
    static const QStringList markup = {"aspx", "ascx", "html"};
    if (code.contains(language))
        return Block::Code;
    if (markup.contains(language))
        return Block::Markup;
    return std::nullopt;
}

const LinkTarget* ReferenceLinks::type(const QString& cref) const {
    const auto it = targets_.constFind(QStringLiteral("T:") + cref);
    return it == targets_.constEnd() ? nullptr : &it.value();
}

const LinkTarget* ReferenceLinks::member(const QString& typeCref, const QString& name) const {
    // Kinds are tried in the order P, M, E, F and the first hit wins. The key must be exactly kind
    // + type + "." + name.
    for (const char* kind : {"P:", "M:", "E:", "F:"}) {
        const auto it = targets_.constFind(QLatin1String(kind) + typeCref + QLatin1Char('.') + name);
        if (it != targets_.constEnd())
            return &it.value();
    }
    return nullptr;
}

const LinkTarget* ReferenceLinks::find(const QString& name, bool* isType) const {
    const auto found = [isType](const LinkTarget* target, bool typeFound) {
        if (isType)
            *isType = typeFound;
        return target;
    };
    // Order: an exact full type name, then FullType.Member, then a short type name (its first
    // candidate), then ShortType.Member over the candidates in rank order. "Page.IsPostBack"
    // reaches the last step and takes the first "Page" candidate that has the member.
    if (const LinkTarget* t = type(name))
        return found(t, true);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString owner = dot > 0 ? name.left(dot) : QString();
    const QString memberName = name.mid(dot + 1);
    if (dot > 0 && type(owner))
        if (const LinkTarget* m = member(owner, memberName))
            return found(m, false);
    if (const auto it = types_.constFind(name); it != types_.constEnd())
        return found(type(it->first().cref), true);
    if (dot > 0)
        if (const auto it = types_.constFind(owner); it != types_.constEnd())
            for (const Candidate& c : *it)
                if (const LinkTarget* m = member(c.cref, memberName))
                    return found(m, false);
    return nullptr;
}

QString ReferenceLinks::href(const QString& pageFolder, const LinkTarget& target) {
    const QStringList from = pageFolder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QStringList to = {store::layout::contentFolder, target.folder, store::layout::documentFileName(target.xxbh)};
    qsizetype common = 0;
    // The last element of to is the file name and is never counted as shared. Example: from ["X",
    // "Y"] with X equal to contentFolder and the target's folder Z gives common 1 and "../Z/"
    // followed by the file name.
    while (common < from.size() && common < to.size() - 1 && from[common] == to[common])
        ++common;
    return QStringLiteral("../").repeated(from.size() - common) + to.mid(common).join(QLatin1Char('/'));
}

QString ReferenceLinks::link(const QString& html, Block block, const QString& pageFolder, QSet<QString>& linked) const {
    // Emptiness is judged by types_, so without short-named types even full names stay unlinked.
    if (isEmpty())
        return html;
    // Markup blocks get the same span tracking and call/index checks as code.
    const bool code = block != Block::Text;
    QString out;
    bool quiet = false;   // in a string or a comment
    bool keyword = false; // in a keyword or directive run of code
    // Inside <code> in a Text block, each &quot; toggles quiet, so quoted text there is treated as
    // a string.
    bool inlineCode = false;
    // The last visible character. After an entity it is '&', which is neither a name part nor a
    // dot, so a name may start right after an entity.
    QChar before = QLatin1Char(' ');
    // The last token before the position: a word (and whether it was a keyword) or anything else.
    bool afterWord = false;
    bool afterKeyword = false;
    QString lastWord;
    qsizetype i = 0;
    const qsizetype n = html.size();
    const auto nameEnd = [&](qsizetype at) {
        while (at < n && isNamePart(html[at], block))
            ++at;
        return at;
    };
    // The next character that is neither markup nor blank (an entity is '&'); with skip 1 the one after.
    const auto nextSign = [&](qsizetype at, int skip) {
        // Skips blanks and whole tags. With skip 0 it returns the next sign, with an entity
        // returned as '&'; with skip 1 it steps past that sign (past the ';' of an entity) and
        // returns the one after, as in "[ ]" giving ']'. An unclosed tag or entity, or the end of
        // the text, gives a blank.
        for (;;) {
            while (at < n && (html[at].isSpace() || html[at] == QLatin1Char('<'))) {
                if (html[at] == QLatin1Char('<')) {
                    at = html.indexOf(QLatin1Char('>'), at);
                    if (at < 0)
                        return QChar(QLatin1Char(' '));
                }
                ++at;
            }
            if (at >= n)
                return QChar(QLatin1Char(' '));
            const bool entity = html[at] == QLatin1Char('&');
            if (skip-- == 0)
                return entity ? QChar(QLatin1Char('&')) : html[at];
            if (entity) {
                at = html.indexOf(QLatin1Char(';'), at);
                if (at < 0)
                    return QChar(QLatin1Char(' '));
            }
            ++at;
        }
    };
    while (i < n) {
        const QChar c = html[i];
        if (c == QLatin1Char('<') || c == QLatin1Char('&')) {
            qsizetype end = html.indexOf(c == QLatin1Char('<') ? QLatin1Char('>') : QLatin1Char(';'), i);
            // A tag or entity with no closing character takes the rest of the text and is copied
            // whole.
            end = end < 0 ? n : end + 1;
            const QStringView piece = QStringView(html).mid(i, end - i);
            if (c == QLatin1Char('&')) {
                before = QLatin1Char('&');
                afterWord = false;
                if (!code && inlineCode && piece == u"&quot;")
                    quiet = !quiet;
            } else if (code && piece.startsWith(u"<span class=")) {
                // Class s and class c mark strings and comments, and class k and class p mark
                // keywords and directives. Each opening span sets both flags afresh.
                quiet = piece == u"<span class=s>" || piece == u"<span class=c>";
                keyword = piece == u"<span class=k>" || piece == u"<span class=p>";
            } else if (code && piece == u"</span>") {
                quiet = keyword = false;
            } else if (!code && (piece == u"<code>" || piece == u"</code>")) {
                inlineCode = piece == u"<code>";
                quiet = false;
            }
            out += piece;
            i = end;
            continue;
        }
        // A character is copied as is unless it can start a name: not quiet, an ASCII letter or
        // underscore, and not following a name part or a dot. So the "Name" in "x.Name" is never
        // looked up on its own.
        if (quiet || !isNameStart(c) || isNamePart(before, block) || before == QLatin1Char('.')) {
            // Punctuation clears afterWord and a blank keeps it. A word that is skipped starts a
            // new word, but one inside a string or comment does not count as a word.
            if (!c.isSpace() && !isNamePart(c, block))
                afterWord = false;
            else if (isNameStart(c) && !isNamePart(before, block)) {
                afterWord = !quiet;
                afterKeyword = keyword;
                lastWord.clear();
            }
            out += c;
            before = c;
            ++i;
            continue;
        }
        // A dotted name, as long as it runs without markup; its parts' ends.
        QList<qsizetype> ends = {nameEnd(i)};
        // Collects the end of each dotted part: "System.Data.DataTable" gives three ends. It stops
        // at markup or at a dot not followed by a name start.
        while (ends.last() + 1 < n && html[ends.last()] == QLatin1Char('.') && isNameStart(html[ends.last() + 1]))
            ends.append(nameEnd(ends.last() + 1));
        const qsizetype end = ends.last();
        qsizetype linkedEnd = i;
        // A name right after a type or an identifier is being declared.
        const bool declared = block == Block::Code && afterWord && !afterKeyword;
        // A name that visibly continues past markup ("Data<b>Table") is not linked.
        if (!declared && !isNamePart(visibleAt(html, end), block)) {
            // The longest prefix is tried first ("Page.IsPostBack", then "Page"). The first prefix
            // with a target decides, even when it is not meant, because of the break below.
            for (qsizetype k = ends.size() - 1; k >= 0; --k) {
                bool isType = false;
                const LinkTarget* target = find(html.mid(i, ends[k] - i), &isType);
                if (!target)
                    continue;
                const QChar next = nextSign(ends[k], 0);
                // A type must be the whole dotted name: in "Trace.Warn", if only "Trace" is found
                // as a type, nothing is linked. Each target is linked at most once per block
                // through linked.
                bool meant = !linked.contains(target->xxbh) && (!isType || k == ends.size() - 1);
                // A type is called or indexed only when made ("new DataTable(", "new DataRow[2]").
                const bool made = afterWord && lastWord.compare(QLatin1String("new"), Qt::CaseInsensitive) == 0;
                if (code && isType && next == QLatin1Char('('))
                    meant = meant && made;
                if (code && isType && next == QLatin1Char('['))
                    meant = meant && (made || nextSign(ends[k], 1) == QLatin1Char(']'));
                // What is assigned is an attribute or a property ("Trace=\"true\""), never a type.
                if (next == QLatin1Char('=') && (isType || block == Block::Markup))
                    meant = false;
                if (meant) {
                    linked.insert(target->xxbh);
                    // Only the matched prefix goes inside the anchor; the rest of the dotted name
                    // is copied plain below.
                    linkedEnd = ends[k];
                    out += QStringLiteral("<a href=\"") + Markup::escape(href(pageFolder, *target)) +
                           QStringLiteral("\">");
                    out += QStringView(html).mid(i, linkedEnd - i);
                    out += QStringLiteral("</a>");
                }
                break;
            }
        }
        out += QStringView(html).mid(linkedEnd, end - linkedEnd);
        // The whole dotted name counts as one word for the declaration and "new" checks on the
        // next name.
        afterWord = true;
        afterKeyword = keyword;
        lastWord = html.mid(i, end - i);
        before = html[end - 1];
        i = end;
    }
    return out;
}

} // namespace content
