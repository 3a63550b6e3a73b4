#pragma once

#include <QStringList>
#include <QTextStream>

namespace jetsql {

// The command line without the program name:
//   DATABASE PASSWORD STATEMENT          run a select; print the column names, then each row
//                                        (tab-separated, null as empty)
//   --exec DATABASE PASSWORD STATEMENT   run a schema or data statement (create table, create index,
//                                        insert, update, delete)
//   --create DATABASE PASSWORD           make an empty database protected by PASSWORD
// PASSWORD may be @main, @index or @personal: the password of that role from the settings file.
// Failures go to err; returns the exit status (0, or 1 on any failure).
int run(const QStringList& arguments, QTextStream& out, QTextStream& err);

QString usage();

} // namespace jetsql
