#pragma once

#include <QString>
#include <QStringList>

// The SQL texts of the user's own records: favourites in cellection, notes in the centre tables.
// Every user text and number reaches them through jet::quote.
namespace reader::usersql {

// The centre table of an information number by its first six digits ("jszx"), empty when unknown.
QString centreTable(const QString& number);
// The tables a notes list is filled from, in the order it shows them.
const QStringList& noteTables();

// The record a favourite or a note keeps: "select * from jszx where  xxbh  like '…' ".
QString keptRecord(const QString& table, const QString& number);
// The rows of a table that may carry a note: "select * from jszx where  len(bz)>7".
QString notesOf(const QString& table);
// The row of a note by its number: "select * from jszx where  xxbh = '…'".
QString noteRow(const QString& table, const QString& number);

// Favourites.
QString allFavourites();
QString favouriteByCode(const QString& number);
QString favouriteByName(const QString& name);

} // namespace reader::usersql
