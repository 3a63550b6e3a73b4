#include "keydatasql.h"

#include "jet/sqltext.h"
#include "keywordsql.h"

namespace reader::keydatasql {

namespace {
QString containing(const QString& keyword) {
    return "'%" + jet::quote(keyword) + "%'";
}

// "column like '%keyword%'", first narrowed by the index when it can answer the keyword.
QString matching(const QString& column, const QString& keyword, const QString& indexReference,
                 const QString& indexName) {
    const QString like = column + " like " + containing(keyword);
    if (indexReference.isEmpty() || !keywordsql::indexable(keyword))
        return like;
    const QString match = keywordsql::matchText(keyword, column);
    return "(rowid in (select rowid from " + indexReference + " where " + indexName + " match '" + jet::quote(match) +
           "') and " + like + ")";
}
} // namespace

const QList<Source>& sources() {
    // 方案词典 has its own source between 项目 and 界面, as its keys a2627/a2628 place it.
    static const QList<Source> list = {
        {0, "109089090981.htm", "jszx", "a2621", "a2622", "技术中心", "101210"},
        {1, "109089090982.htm", "slzx", "a2623", "a2624", "实例中心", "101221"},
        {2, "109089090983.htm", "xmzx", "a2625", "a2626", "项目中心", "101231"},
        {3, "109089090984.htm", "fazx", "a2627", "a2628", "方案中心", "101251"},
        {4, "109089090986.htm", "jmzx", "a2629", "a2630", "界面中心", "220121"},
        {5, "109089090985.htm", "spzx", "a2631", "a2632", "视频中心", "101216"},
    };
    return list;
}

QString searchFolder(const QString& dataRoot) {
    return dataRoot + "\\orvane\\5678909090\\";
}

QString sourceTable(const QString& dataRoot, const Source& source, const QString& password) {
    return jet::externalTable(searchFolder(dataRoot) + source.file, password, source.table);
}

QString sourceIndex(const QString& dataRoot, const Source& source, const QString& password) {
    return jet::externalTable(searchFolder(dataRoot) + source.file, password, keywordsql::indexTable(source.table));
}

QString titleMatches(const QString& table, const QString& keyword, const QString& indexReference,
                     const QString& indexName) {
    return "select distinct * from " + table + "  where  " + matching("name", keyword, indexReference, indexName) +
           " order by xxbh";
}

QString contentMatches(const QString& table, const QString& keyword, const QString& indexReference,
                       const QString& indexName) {
    return "select distinct * from " + table + "  where  " + matching("mark", keyword, indexReference, indexName) +
           " order by xxbh";
}

QString anyMatches(const QString& table, const QString& keyword) {
    return "select xxbh from " + table + " where name like " + containing(keyword) + " or mark like " +
           containing(keyword);
}

QString explanations(const QString& centreTable, const QString& keyword) {
    return "select xxbh,name,jbmc,jbnr from " + centreTable + " where jbmc like " + containing(keyword) +
           " order by xxbh";
}

QString groupText(const QString& centre, bool titles, const QString& keyword, int count) {
    return centre + (titles ? "标题中包含 " : "内容中包含 ") + keyword + " 条数：" + QString::number(count);
}

} // namespace reader::keydatasql
