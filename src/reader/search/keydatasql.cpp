/*
 * Builds the SQL texts of the key-data extraction. sources() pairs each centre table with its two
 * group keys and its search database, and sourceTable and sourceIndex turn a source into external
 * table references. titleMatches, contentMatches, anyMatches and explanations wrap a keyword into
 * LIKE conditions, and matching() narrows the title and content ones through the full-text index
 * when the keyword allows it. Every keyword enters the text through jet::quote.
 */
#include "keydatasql.h"

#include "jet/sqltext.h"
#include "keywordsql.h"
#include "store/layout.h"

namespace reader::keydatasql {

namespace {
// Puts % on both sides of the quoted keyword, so the LIKE finds it anywhere in the column; a % or
// _ typed in the keyword stays a wildcard.
QString containing(const QString& keyword) {
    return "'%" + jet::quote(keyword) + "%'";
}

// "column like '%keyword%'", first narrowed by the index when it can answer the keyword.
QString matching(const QString& column, const QString& keyword, const QString& indexReference,
                 const QString& indexName) {
    const QString like = column + " like " + containing(keyword);
    // With no index reference, or a keyword indexable() rejects (fewer than three characters, a
    // NUL, or a LIKE wildcard), the plain LIKE is the whole condition.
    if (indexReference.isEmpty() || !keywordsql::indexable(keyword))
        return like;
    const QString match = keywordsql::matchText(keyword, column);
    // matchText asks for only a few trigrams, so the lookup can return extra rows; the LIKE beside
    // it removes them, and the result equals the plain LIKE's. The match text is quoted on its own
    // because it sits in its own string literal.
    return "(rowid in (select rowid from " + indexReference + " where " + indexName + " match '" + jet::quote(match) +
           "') and " + like + ")";
}
} // namespace

const QList<Source>& sources() {
    // 方案词典 has its own source between 项目 and 界面, as its keys a2627/a2628 place it.
    static const QList<Source> list = [] {
        static const struct {
            const char* table;
            const char* titleKey;
            const char* contentKey;
        } keys[] = {{"jszx", "a2621", "a2622"}, {"slzx", "a2623", "a2624"}, {"xmzx", "a2625", "a2626"},
                    {"fazx", "a2627", "a2628"}, {"jmzx", "a2629", "a2630"}, {"spzx", "a2631", "a2632"}};
        QList<Source> out;
        for (const auto& k : keys) {
            // Dereferenced without a check, so each table in keys must be one that
            // store::layout::centre knows.
            const store::layout::Centre& c = *store::layout::centre(QLatin1String(k.table));
            // rangeBox is the position in this list (0 to 5), and file is only the last path
            // segment of the search database, which sourceTable appends to searchFolder.
            out.append({int(out.size()), store::layout::searchDatabase(c.table).section('/', -1), c.table, k.titleKey,
                        k.contentKey, c.caption, c.prefix});
        }
        return out;
    }();
    return list;
}

QString searchFolder(const QString& dataRoot) {
    // The trailing backslash lets sourceTable and sourceIndex append the file name directly.
    return store::layout::programPath(dataRoot, store::layout::searchFolder) + "\\";
}

QString sourceTable(const QString& dataRoot, const Source& source, const QString& password) {
    return jet::externalTable(searchFolder(dataRoot) + source.file, password, source.table);
}

QString sourceIndex(const QString& dataRoot, const Source& source, const QString& password) {
    return jet::externalTable(searchFolder(dataRoot) + source.file, password, keywordsql::indexTable(source.table));
}

QString titleMatches(const QString& table, const QString& keyword, const QString& indexReference,
                     const QString& indexName) {
    // Rows are ordered by xxbh; the extra spaces around where have no effect on the query.
    return "select distinct * from " + table + "  where  " + matching("name", keyword, indexReference, indexName) +
           " order by xxbh";
}

QString contentMatches(const QString& table, const QString& keyword, const QString& indexReference,
                       const QString& indexName) {
    return "select distinct * from " + table + "  where  " + matching("mark", keyword, indexReference, indexName) +
           " order by xxbh";
}

QString anyMatches(const QString& table, const QString& keyword) {
    // Unlike the two queries above, there is no index narrowing and only xxbh is read; a record
    // that matches in either column qualifies.
    return "select xxbh from " + table + " where name like " + containing(keyword) + " or mark like " +
           containing(keyword);
}

QString explanations(const QString& centreTable, const QString& keyword) {
    return "select xxbh,name,jbmc,jbnr from " + centreTable + " where jbmc like " + containing(keyword) +
           " order by xxbh";
}

// For example, groupText("X", true, "sql", 12) gives "X标题中包含 sql 条数：12".
QString groupText(const QString& centre, bool titles, const QString& keyword, int count) {
    return centre + (titles ? "标题中包含 " : "内容中包含 ") + keyword + " 条数：" + QString::number(count);
}

} // namespace reader::keydatasql
