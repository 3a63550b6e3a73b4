#include "usersql.h"

#include "jet/sqltext.h"

namespace reader::usersql {

QString centreTable(const QString& number) {
    static const struct {
        const char* prefix;
        const char* table;
    } tables[] = {{"220121", "jmzx"}, {"101210", "jszx"}, {"101221", "slzx"},  {"101231", "xmzx"},
                  {"101251", "fazx"}, {"101216", "spzx"}, {"205101", "study"}, {"206101", "works"}};
    const QString prefix = number.left(6);
    for (const auto& t : tables)
        if (prefix == QLatin1String(t.prefix))
            return QString::fromLatin1(t.table);
    return {};
}

const QStringList& noteTables() {
    static const QStringList tables = {"jmzx", "jszx", "slzx", "xmzx", "fazx", "spzx", "study", "works"};
    return tables;
}

QString keptRecord(const QString& table, const QString& number) {
    return "select * from " + table + " where  xxbh  like '" + jet::quote(number) + "' ";
}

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
