#pragma once

#include <QList>
#include <QString>

// The SQL texts of the key-data extraction and the retrievals built on it. User text enters each
// only through jet::quote(); inside a LIKE pattern % and _ keep their wildcard meaning.
namespace reader::keydatasql {

// One centre the extraction searches, with the range box that enables it.
struct Source {
    int rangeBox; // element of rangeBoxes (Check4)
    QString file; // its search database, below the search folder
    QString table;
    QString titleKey;   // group node key of title matches
    QString contentKey; // group node key of content matches
    QString centre;     // centre name in the group texts
    QString prefix;     // first six digits of the centre's information numbers
};

// Every source in search order.
const QList<Source>& sources();

// The folder of the search databases below the data root.
QString searchFolder(const QString& dataRoot);
// The external reference of a source's table: "[;database=...;pwd=...]." + table.
QString sourceTable(const QString& dataRoot, const Source& source, const QString& password);
// The same for the source's full-text index table.
QString sourceIndex(const QString& dataRoot, const Source& source, const QString& password);

// With an index table reference (and the index's name), a keyword the trigram index answers is
// looked up there first; the LIKE keeps the result exactly that of the plain text.
QString titleMatches(const QString& table, const QString& keyword, const QString& indexReference = {},
                     const QString& indexName = {});
QString contentMatches(const QString& table, const QString& keyword, const QString& indexReference = {},
                       const QString& indexName = {});
// Records whose title or content holds the keyword (the second keyword of "内部结果中查询").
QString anyMatches(const QString& table, const QString& keyword);

// Records of a centre table of the main database whose explained keyword holds the keyword.
QString explanations(const QString& centreTable, const QString& keyword);

// The text of a group node: centre name, "标题中包含 " or "内容中包含 ", the keyword, " 条数：" and the count.
QString groupText(const QString& centre, bool titles, const QString& keyword, int count);

} // namespace reader::keydatasql
