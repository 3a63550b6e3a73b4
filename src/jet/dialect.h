#pragma once

#include <QList>
#include <QString>
#include <functional>

// Translation of Jet SQL into SQLite. Pure: the caller decides what an external database becomes.
namespace jet {

// "[;database=PATH;pwd=PASSWORD]" inside a statement.
struct ExternalDatabase {
    QString path;     // as written (a program path)
    QString password; // as written
};

// Returns the schema name under which the external database is reachable ("main" or an ATTACH
// alias). May throw jet::Error (the gate refused the database).
using SchemaResolver = std::function<QString(const ExternalDatabase&)>;

struct Translation {
    QString sql; // the statement for SQLite

    // A plain select on one table (no union, join, grouping or aggregate): a record set can then
    // keep row ids, read long values on demand and write rows back.
    bool singleTable = false;
    QString schema;        // "main" or the alias of the external database
    QString table;         // the table's name without brackets or leading blanks
    QString keysetSql;     // sql with the row id as the first column and without DISTINCT
    bool distinct = false; // keysetSql dropped a DISTINCT: the caller removes duplicate rows

    QList<ExternalDatabase> externals; // in order of first appearance
};

// Translates one Jet statement: external references, select top n, double-quoted literals, ORDER BY
// inside UNION members (only the last one stays and orders the whole union), the string functions
// (left and right are renamed jet_left and jet_right), & as concatenation, Jet column types in
// create table. Without a resolver the external databases are named ext1, ext2… in order.
// Throws jet::Error for a text that cannot be read (an open literal, a second statement).
Translation translate(const QString& jetSql, const SchemaResolver& resolver = {});

} // namespace jet
