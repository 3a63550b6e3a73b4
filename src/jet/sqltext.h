#pragma once

#include <QChar>
#include <QList>
#include <QString>

// Building Jet SQL and connection texts. User text enters SQL only through quote().
namespace jet {

// The text as the inside of a string literal delimited by `delimiter`: each delimiter is doubled.
// quote("it's") == "it''s"; the caller writes the delimiters around it: "... like '" + quote(t) + "%'".
QString quote(const QString& text, QChar delimiter = QLatin1Char('\''));

// "Provider=Microsoft.Jet.OLEDB.4.0;Data Source= " + path + ";Persist Security Info=false;
// Jet OLEDB:Database Password=" + password (the blank after "Data Source=" included). Values are
// written through settingValue(), so any folder name works.
QString connectionString(const QString& path, const QString& password);

// The external-database table reference: "[;database=" + path + ";pwd=" + password + "]." + table,
// values written through settingValue().
QString externalTable(const QString& path, const QString& password, const QString& table);

// A value of a connection text or of an external reference: as it is, or, when something in it
// would end it early (";", "]", a double quote, blanks at its ends), in double quotes with each
// double quote doubled.
QString settingValue(const QString& value);

struct Setting {
    QString key;   // trimmed, lower case
    QString value; // unquoted; an unquoted value as written, blanks included
    bool quoted = false;
};
// The key=value pairs of a connection text or of the inside of an external reference, split at
// the semicolons outside quoted values. Parts without "=" are left out.
QList<Setting> readSettings(const QString& text);

// The position of the "]" that closes the external reference whose "[" is at text[open] (a quoted
// value may hold "]"); -1 when it is not closed.
int externalReferenceEnd(const QString& text, int open);

// The text with every password blanked ("pwd=" and "Database Password=" values), for messages.
QString redact(const QString& text);

} // namespace jet
