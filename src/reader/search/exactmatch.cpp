/*
 * Finds the record number that a text names exactly. It tries the text's normalised term key in
 * each table's terms table first, then the trimmed text against each table's titles. Tables are
 * tried in the given order, and the first hit wins.
 */
#include "exactmatch.h"

#include "../failures.h"
#include "jet/connection.h"
#include "jet/cursor.h"
#include "jet/error.h"
#include "jet/sqltext.h"
#include "keywordsql.h"
#include "store/termkey.h"

namespace reader::exactmatch {

namespace {

// A query error, such as a missing terms table, is logged and reads as no match, so the caller
// moves on to the next table.
QString firstNumber(jet::Connection& c, const QString& sql) {
    try {
        jet::Cursor rows;
        rows.open(sql, c);
        if (rows.next())
            return rows.field(0);
    } catch (const jet::Error&) {
        logCaught();
    }
    return {};
}

} // namespace

QString record(jet::Connection& c, const QString& text, const QStringList& tables) {
    const QString key = store::termKey(text);
    if (key.isEmpty())
        return {};
    for (const QString& table : tables) {
        // The lowest rank wins, and ties go to the lowest record number.
        const QString n = firstNumber(c, "select top 1 xxbh from " + table + "_terms where termkey = '" +
                                             jet::quote(key) + "' order by rank, xxbh");
        if (!n.isEmpty())
            return n;
    }
    for (const QString& table : tables) {
        const QString n = firstNumber(c, "select top 1 xxbh from " + table + " where name = '" +
                                             jet::quote(text.trimmed()) + "' order by xxbh");
        if (!n.isEmpty())
            return n;
    }
    return {};
}

QStringList allTables() {
    QStringList tables;
    for (const keywordsql::Centre& centre : keywordsql::centres())
        tables << centre.table;
    // Removing before prepending keeps jszx exactly once and first, and adds it even when no
    // centre lists it.
    tables.removeAll(QStringLiteral("jszx"));
    tables.prepend(QStringLiteral("jszx"));
    return tables;
}

} // namespace reader::exactmatch
