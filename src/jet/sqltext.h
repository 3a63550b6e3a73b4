#pragma once

#include <QChar>
#include <QString>

// Building Jet SQL and connection texts. User text enters SQL only through quote().
namespace jet {

// The text as the inside of a string literal delimited by `delimiter`: each delimiter is doubled.
// quote("it's") == "it''s"; the caller writes the delimiters around it: "... like '" + quote(t) + "%'".
QString quote(const QString& text, QChar delimiter = QLatin1Char('\''));

// "Provider=Microsoft.Jet.OLEDB.4.0;Data Source= " + path + ";Persist Security Info=false;
// Jet OLEDB:Database Password=" + password (the blank after "Data Source=" included).
QString connectionString(const QString& path, const QString& password);

// The external-database table reference: "[;database=" + path + ";pwd=" + password + "]." + table.
QString externalTable(const QString& path, const QString& password, const QString& table);

// The text with every password blanked ("pwd=" and "Database Password=" values), for messages.
QString redact(const QString& text);

} // namespace jet
