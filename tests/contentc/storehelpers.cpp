/*
 * Reads a store back for the tests through jet, the same path the reader uses. Each call to rows
 * or columns opens its own connection from a database path and password, then opens a recordset on
 * it; rows walks every record into a column-to-text map, and columns keeps only the field names.
 * filesBelow lists a folder's files for comparing what a compile wrote.
 */
#include "storehelpers.h"

#include "jet/sqltext.h"

#include <QDir>
#include <QDirIterator>

namespace storetest {

QList<QMap<QString, QString>> rows(const QString& database, const QString& password, const QString& sql) {
    jet::Connection connection;
    connection.open(jet::connectionString(database, password));
    jet::Recordset records;
    records.open(sql, connection);
    QList<QMap<QString, QString>> list;
    while (!records.eof()) {
        QMap<QString, QString> row;
        for (const QString& name : records.fieldNames())
            row.insert(name, records.isNull(name) ? QString() : records.field(name));
        list.append(row);
        records.moveNext();
    }
    return list;
}

QStringList columns(const QString& database, const QString& password, const QString& table) {
    jet::Connection connection;
    connection.open(jet::connectionString(database, password));
    jet::Recordset records;
    records.open(QStringLiteral("select * from ") + table, connection);
    return records.fieldNames();
}

QStringList filesBelow(const QString& folder) {
    QStringList list;
    const QDir root(folder);
    // Hidden files are listed too, so dotfiles the store writes are not missed.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        list.append(root.relativeFilePath(it.next()));
    // Sorting makes the list independent of the order the directory iterator happens to walk.
    list.sort();
    return list;
}

} // namespace storetest
