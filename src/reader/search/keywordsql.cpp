/*
 * Builds the SQL of multi-keyword searches. Each keyword becomes a LIKE on name, and on mark
 * unless titlesOnly, and the keywords are folded left to right by their joins. Given an index
 * reference, matchExpression turns the indexable keywords into one MATCH text, and a rowid lookup
 * with it goes ahead of the LIKEs. The file also maps tables and information numbers to the six
 * centres, and turns a query into its history text and back.
 */
#include "keywordsql.h"

#include "jet/sqltext.h"
#include "store/layout.h"

#include <algorithm>

namespace reader::keywordsql {

const QList<Centre>& centres() {
    static const QList<Centre> list = [] {
        QList<Centre> out;
        int box = 0;
        // box counts from 0 in this order, so each centre's box is its position in the list.
        for (const char* table : {"jszx", "slzx", "xmzx", "fazx", "jmzx", "spzx"}) {
            const store::layout::Centre& c = *store::layout::centre(QLatin1String(table));
            out.append({box++, c.table, c.caption, c.prefix,
                        store::layout::programPath({}, store::layout::searchDatabase(c.table))});
        }
        return out;
    }();
    return list;
}

const Centre* centreOfTable(const QString& table) {
    const QString bare = bareTable(table);
    // Compared case-insensitively on the bare name, so a table text with a database reference
    // still finds its centre.
    for (const Centre& c : centres())
        if (c.table.compare(bare, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const Centre* centreOfCode(const QString& code) {
    const store::layout::Centre* centre = store::layout::centreOfNumber(code);
    return centre ? centreOfTable(centre->table) : nullptr;
}

QString bareTable(const QString& tableText) {
    // The last "]." ends the reference part; for example "[;database=x].jszx" gives "jszx", and a
    // text without one is only trimmed.
    const qsizetype bracket = tableText.lastIndexOf(QLatin1String("]."));
    return (bracket < 0 ? tableText : tableText.mid(bracket + 2)).trimmed();
}

QString indexTable(const QString& table) {
    return table + "_fts";
}

bool indexable(const QString& keyword, bool literal) {
    // A NUL always rejects the keyword. % and _ reject it only when they act as LIKE wildcards,
    // which the index cannot answer.
    if (keyword.contains(QChar(0)) || (!literal && (keyword.contains('%') || keyword.contains('_'))))
        return false;
    // Counts code points rather than UTF-16 units, so three characters outside the BMP also
    // qualify.
    return keyword.toUcs4().size() >= 3;
}

QString matchText(const QString& keyword, const QString& column) {
    // Every trigram of a phrase is read with its positions, and a common one costs as much as a scan. A few
    // trigrams spread over the keyword, each required, find a few more records than the phrase; the LIKE
    // beside the lookup drops those.
    const QList<uint> points = keyword.toUcs4();
    // One trigram starts at each position from 0 to count - 1.
    const qsizetype count = points.size() - 2;
    QList<qsizetype> starts;
    for (qsizetype i = 0; i < count; i += 3)
        starts << i;
    // The last trigram is always added so the keyword's end is covered. For a 10-character
    // keyword, count is 8, the loop gives starts 0, 3 and 6, and 7 is added.
    if (count > 0 && starts.last() != count - 1)
        starts << count - 1;
    constexpr qsizetype kMost = 4;
    if (starts.size() > kMost) {
        QList<qsizetype> spread;
        for (qsizetype i = 0; i < kMost; ++i)
            spread << starts[(i * (starts.size() - 1) + (kMost - 1) / 2) / (kMost - 1)];
        starts = spread;
    }
    QStringList terms;
    for (const qsizetype start : starts) {
        QString term = QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData() + start), 3);
        // A double quote is doubled so that it stays inside the quoted term.
        term.replace('"', "\"\"");
        term = '"' + term + '"';
        // Repeated trigrams are kept once: for "aaaaaa" every start gives the same term.
        if (!terms.contains(term))
            terms << term;
    }
    // Several terms are joined with AND in parentheses; with a column, the whole group is scoped
    // as "column : (...)".
    QString out = terms.size() == 1 ? terms.first() : "(" + terms.join(" AND ") + ")";
    return column.isEmpty() ? out : column + " : " + out;
}

QString keywordCondition(const QString& keyword, bool titlesOnly, bool literal) {
    QString inner = keyword;
    QString escape;
    if (literal) {
        // The backslash is escaped first, so the backslashes added before % and _ are not doubled.
        inner.replace('\\', "\\\\").replace('%', "\\%").replace('_', "\\_");
        escape = " escape '\\'";
    }
    const QString pattern = "'%" + jet::quote(inner) + "%'" + escape;
    QString like = "name like " + pattern;
    if (!titlesOnly)
        like = "(" + like + " or mark like " + pattern + ")";
    return like;
}

namespace {
Join joinBefore(const Query& query, qsizetype i) {
    // A join missing from joins counts as And.
    return i - 1 < query.joins.size() ? query.joins[i - 1] : Join::And;
}
} // namespace

QString matchExpression(const Query& query) {
    QString out;
    for (qsizetype i = 0; i < query.keywords.size(); ++i) {
        const QString& k = query.keywords[i];
        const QString term = indexable(k, query.literal)
                                 ? matchText(k, query.titlesOnly ? QStringLiteral("name") : QString())
                                 : QString();
        if (i == 0) {
            out = term;
        } else if (joinBefore(query, i) == Join::And) {
            // Either side alone narrows the records enough.
            if (out.isEmpty() || term.isEmpty())
                out = out.isEmpty() ? term : out;
            else
                out = "(" + out + " AND " + term + ")";
        } else {
            // A keyword the index cannot answer may match any record (an empty expression stands for all).
            out = out.isEmpty() || term.isEmpty() ? QString() : "(" + out + " OR " + term + ")";
        }
    }
    return out;
}

QString condition(const Query& query, const QString& indexReference, const QString& indexName) {
    QString out;
    for (qsizetype i = 0; i < query.keywords.size(); ++i) {
        const QString term = keywordCondition(query.keywords[i], query.titlesOnly, query.literal);
        // Nested left to right: k1 与 k2 或 k3 gives ((c1 and c2) or c3).
        out = i == 0 ? term : "(" + out + (joinBefore(query, i) == Join::And ? " and " : " or ") + term + ")";
    }
    // The index is used only when a reference is given and the expression is not empty; otherwise
    // LIKE alone reads every record.
    const QString expression = indexReference.isEmpty() ? QString() : matchExpression(query);
    if (expression.isEmpty())
        return out;
    return "rowid in (select rowid from " + indexReference + " where " + indexName + " match '" +
           jet::quote(expression) + "') and " + out;
}

namespace {
const QString historyMark = QStringLiteral("多关键字：");
const QString andWord = QStringLiteral(" 与 ");
const QString orWord = QStringLiteral(" 或 ");
} // namespace

QString historyText(const Query& query) {
    QString out = historyMark;
    for (qsizetype i = 0; i < query.keywords.size(); ++i) {
        if (i > 0)
            out += joinBefore(query, i) == Join::And ? andWord : orWord;
        out += query.keywords[i];
    }
    return out;
}

bool fromHistoryText(const QString& text, Query& query) {
    if (!text.startsWith(historyMark))
        return false;
    Query q;
    QString rest = text.mid(historyMark.size());
    while (true) {
        // Splits at the earlier of " 与 " and " 或 "; both are three characters long, so moving on
        // by andWord.size() is right for either.
        const qsizetype a = rest.indexOf(andWord), o = rest.indexOf(orWord);
        const qsizetype at = a < 0 ? o : (o < 0 ? a : std::min(a, o));
        if (at < 0)
            break;
        q.keywords << rest.left(at).trimmed();
        q.joins << (at == a ? Join::And : Join::Or);
        rest = rest.mid(at + andWord.size());
    }
    q.keywords << rest.trimmed();
    // An empty keyword, such as the text after a trailing join, rejects the whole text and leaves
    // query unchanged.
    if (q.keywords.contains(QString()))
        return false;
    // The history text holds neither flag, so both are kept from the query passed in.
    q.titlesOnly = query.titlesOnly;
    q.literal = query.literal;
    query = q;
    return true;
}

QString select(const QString& tableReference, const QString& condition) {
    return "select name,xxbh from " + tableReference + " where " + condition + " order by xxbh";
}

} // namespace reader::keywordsql
