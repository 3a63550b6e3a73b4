/*
 * Builds and reads the texts that carry paths and passwords: string literals, connection strings
 * and external table references of the form "[;database=...;pwd=...]". settingValue() writes a
 * value so that readSettings() and externalReferenceEnd() read it back whole. The quoting rule is
 * shared: a double quote opens the value and a doubled quote stands for one. redact() blanks
 * passwords in the same two syntaxes before text goes into messages.
 */
#include "sqltext.h"

#include <QRegularExpression>

namespace jet {

QString quote(const QString& text, QChar delimiter) {
    QString doubled(delimiter);
    doubled += delimiter;
    QString result = text;
    result.replace(delimiter, doubled);
    return result;
}

QString connectionString(const QString& path, const QString& password) {
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source= ") + settingValue(path) +
           QStringLiteral(";Persist Security Info=false;Jet OLEDB:Database Password=") + settingValue(password);
}

QString externalTable(const QString& path, const QString& password, const QString& table) {
    return QStringLiteral("[;database=") + settingValue(path) + QStringLiteral(";pwd=") + settingValue(password) +
           QStringLiteral("].") + table;
}

QString settingValue(const QString& value) {
    // A value needs quoting for any of ";", "]" or a double quote, or for blanks at its ends. For
    // example "a;b" becomes "\"a;b\"" and say "hi" becomes "\"say \"\"hi\"\"\"".
    const bool plain = !value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char(']')) &&
                       !value.contains(QLatin1Char('"')) &&
                       (value.isEmpty() || (!value.front().isSpace() && !value.back().isSpace()));
    if (plain)
        return value;
    return QLatin1Char('"') + quote(value, QLatin1Char('"')) + QLatin1Char('"');
}

namespace {

// Reads the value that starts at text[i] (just after "="); i ends on the ";" after it or at the end.
QString readValue(const QString& text, int& i, bool& quoted) {
    const int n = int(text.size());
    int j = i;
    // Leading blanks are skipped only to see whether a quote follows. An unquoted value keeps
    // them, so "pwd= x" reads as " x".
    while (j < n && text.at(j).isSpace())
        ++j;
    quoted = j < n && text.at(j) == QLatin1Char('"');
    if (quoted) {
        QString value;
        // An unclosed quote runs to the end of the text and keeps what it has read.
        for (++j; j < n; ++j) {
            if (text.at(j) == QLatin1Char('"')) {
                if (j + 1 < n && text.at(j + 1) == QLatin1Char('"')) {
                    value += QLatin1Char('"');
                    ++j;
                    continue;
                }
                break;
            }
            value += text.at(j);
        }
        // Whatever stands between the closing quote and the next ";" is not part of the value.
        i = j;
        while (i < n && text.at(i) != QLatin1Char(';'))
            ++i;
        return value;
    }
    const int end = int(text.indexOf(QLatin1Char(';'), i));
    const int stop = end < 0 ? n : end;
    const QString value = text.mid(i, stop - i);
    i = stop;
    return value;
}

} // namespace

QList<Setting> readSettings(const QString& text) {
    QList<Setting> settings;
    const int n = int(text.size());
    int i = 0;
    while (i < n) {
        // Both positions are searched from i. A ";" that comes before the "=" means the part up to
        // it has no "=", so it is skipped. In "a=1;b;c=\"x;y\"" this gives a=1 and c=x;y (quoted),
        // and drops b.
        const int eq = int(text.indexOf(QLatin1Char('='), i));
        const int semicolon = int(text.indexOf(QLatin1Char(';'), i));
        if (eq < 0)
            break;
        if (semicolon >= 0 && semicolon < eq) {
            i = semicolon + 1; // a part without "="
            continue;
        }
        Setting setting;
        setting.key = text.mid(i, eq - i).trimmed().toLower();
        i = eq + 1;
        setting.value = readValue(text, i, setting.quoted);
        settings.append(setting);
        // When the value ran to the end of the text, i passes n and the loop stops.
        ++i; // past the ";"
    }
    return settings;
}

int externalReferenceEnd(const QString& text, int open) {
    const int n = int(text.size());
    bool valueStart = false; // just after "=", where a quoted value may begin
    // Blanks after "=" keep valueStart set, so "pwd= \"a]b\"" still counts as quoted. Any other
    // character clears it, which makes a quote in the middle of a value plain text.
    for (int i = open + 1; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char(']'))
            return i;
        if (c == QLatin1Char('=')) {
            valueStart = true;
            continue;
        }
        if (valueStart && c == QLatin1Char('"')) {
            for (++i; i < n; ++i) {
                if (text.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                        ++i;
                        continue;
                    }
                    break;
                }
            }
            // The quote never closed, so the reference is treated as unclosed.
            if (i >= n)
                return -1;
            valueStart = false;
            continue;
        }
        if (!c.isSpace())
            valueStart = false;
    }
    return -1;
}

QString redact(const QString& text) {
    // A quoted password may hold ";" and "]": it goes as a whole.
    static const QRegularExpression pwd(QStringLiteral("(;\\s*pwd\\s*=)(\\s*\"(?:[^\"]|\"\")*\"?|[^;\\]]*)"),
                                        QRegularExpression::CaseInsensitiveOption);
    // Here an unquoted value stops only at ";". A connection string has no "]" to end it.
    static const QRegularExpression database(QStringLiteral("(Database Password\\s*=)(\\s*\"(?:[^\"]|\"\")*\"?|[^;]*)"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString result = text;
    result.replace(pwd, QStringLiteral("\\1"));
    result.replace(database, QStringLiteral("\\1"));
    return result;
}

} // namespace jet
