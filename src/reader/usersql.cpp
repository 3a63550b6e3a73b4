/*
 * Each function returns query text made from fixed SQL, the table name as it is passed, and a
 * value run through jet::quote. Nothing here runs a query.
 */
#include "usersql.h"

#include "jet/sqltext.h"
#include "store/layout.h"

namespace reader::usersql {

QString centreTable(const QString& number) {
    const store::layout::Centre* centre = store::layout::centreOfNumber(number);
    // Both an unknown number and a centre not marked as routed give the empty string, so the
    // caller cannot tell the two apart.
    return centre && centre->routed ? centre->table : QString();
}

const QStringList& noteTables() {
    // Built once, on the first call, and shared by every later call.
    static const QStringList tables = {"jmzx", "jszx", "slzx", "xmzx", "fazx", "spzx", "study", "works"};
    return tables;
}

QString keptRecord(const QString& table, const QString& number) {
    // No % is appended, unlike the prefix queries in the tree builders.
    return "select * from " + table + " where  xxbh  like '" + jet::quote(number) + "' ";
}

// Matches rows whose bz holds more than 7 characters.
QString notesOf(const QString& table) {
    // The works query carries a second blank before the table name.
    return "select * from " + QString(table == "works" ? " " : "") + table + " where  len(bz)>7";
}

QString noteRow(const QString& table, const QString& number) {
    return "select * from " + table + " where  xxbh = '" + jet::quote(number) + "'";
}

QString allFavourites() {
    return QStringLiteral("select * from cellection");
}

QString favouriteByCode(const QString& number) {
    return "select xxbh from cellection where xxbh ='" + jet::quote(number) + "'";
}

QString favouriteByName(const QString& name) {
    return "select xxbh from cellection where cellname ='" + jet::quote(name) + "'";
}

} // namespace reader::usersql
