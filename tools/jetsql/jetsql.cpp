/*
 * Parses the jetsql command line, resolves role names to stored passwords, and then runs a select,
 * runs a statement, or creates a database. Failures thrown by any of these are caught in run and
 * written to err, which then returns status 1.
 */
#include "jetsql/jetsql.h"

#include "jet/connection.h"
#include "jet/error.h"
#include "jet/passwords.h"
#include "jet/recordset.h"
#include "jet/sqltext.h"
#include "platform/fileerror.h"

namespace jetsql {

namespace {

// Any argument other than the three role names is used as the literal password, so a literal
// password spelled exactly like a role name cannot be given.
QString password(const QString& argument) {
    const jet::Passwords& passwords = jet::Passwords::instance();
    if (argument == QLatin1String("@main"))
        return passwords.main;
    if (argument == QLatin1String("@index"))
        return passwords.index;
    if (argument == QLatin1String("@personal"))
        return passwords.personal;
    return argument;
}

int query(const QString& database, const QString& pw, const QString& statement, QTextStream& out) {
    jet::Connection connection;
    connection.open(jet::connectionString(database, pw));
    jet::Recordset records;
    records.open(statement, connection);
    // Writes the column names first, then one tab-joined line per row, each read until eof.
    out << records.fieldNames().join(QLatin1Char('\t')) << '\n';
    const int columns = records.fieldCount();
    for (; !records.eof(); records.moveNext()) {
        QStringList values;
        values.reserve(columns);
        for (int i = 0; i < columns; ++i)
            values << records.field(i);
        out << values.join(QLatin1Char('\t')) << '\n';
    }
    return 0;
}

int execute(const QString& database, const QString& pw, const QString& statement, QTextStream& out) {
    jet::Connection connection;
    connection.open(jet::connectionString(database, pw));
    // Prints nothing; success is only the absence of an exception.
    connection.execute(statement);
    return 0;
}

} // namespace

QString usage() {
    return QStringLiteral("usage: jetsql DATABASE PASSWORD \"STATEMENT\"\n"
                          "       jetsql --exec DATABASE PASSWORD \"STATEMENT\"\n"
                          "       jetsql --create DATABASE PASSWORD\n"
                          "PASSWORD may be @main, @index or @personal (the passwords settings file).\n");
}

int run(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    try {
        // Argument counts must match exactly; any other shape falls through to the usage text on
        // err with status 1.
        if (arguments.size() == 1 && (arguments[0] == QLatin1String("--help") || arguments[0] == QLatin1String("-h"))) {
            out << usage();
            return 0;
        }
        if (arguments.size() == 3 && arguments[0] == QLatin1String("--create")) {
            jet::Connection::createDatabase(arguments[1], password(arguments[2]));
            return 0;
        }
        if (arguments.size() == 4 && arguments[0] == QLatin1String("--exec"))
            return execute(arguments[1], password(arguments[2]), arguments[3], out);
        // A first argument beginning with "--" is never taken as a database, so an unknown option
        // reaches the usage text.
        if (arguments.size() == 3 && !arguments[0].startsWith(QLatin1String("--")))
            return query(arguments[0], password(arguments[1]), arguments[2], out);
        err << usage();
        return 1;
    } catch (const jet::Error& e) {
        // jet::Error texts never carry a password.
        err << "jetsql: " << QString::fromUtf8(e.what()) << '\n';
    } catch (const platform::FileError& e) {
        err << "jetsql: " << QString::fromUtf8(e.what()) << '\n';
    } catch (const std::exception& e) {
        // Other exceptions pass their text through jet::redact before it is printed.
        err << "jetsql: " << jet::redact(QString::fromUtf8(e.what())) << '\n';
    }
    return 1;
}

} // namespace jetsql
