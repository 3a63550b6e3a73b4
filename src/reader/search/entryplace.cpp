/*
 * Builds a result entry's tool tip from its code. The code's prefixes at each catalogue level are
 * looked up in its centre table, and the names found decide between a namespace line with its
 * reference and a location path.
 */
#include "entryplace.h"

#include "../failures.h"
#include "jet/connection.h"
#include "jet/cursor.h"
#include "jet/error.h"
#include "jet/sqltext.h"
#include "searchsql.h"

#include <QMap>
#include <QStringList>

namespace reader::entryplace {

namespace {

// A level adds four digits to the eight of a catalogue's first level.
constexpr int firstLevelDigits = 8;
constexpr int levelDigits = 4;

// A namespace page files its own name as its first term; no other page at its level does.
bool isNamespace(jet::Connection& c, const QString& table, const QString& number, const QString& name) {
    // A failing query is logged and counts as not a namespace.
    try {
        jet::Cursor rows;
        rows.open("select term from " + table + "_terms where xxbh = '" + jet::quote(number) + "' and rank = 0", c);
        while (rows.next())
            if (rows.field(0) == name)
                return true;
    } catch (const jet::Error&) {
        logCaught();
    }
    return false;
}

} // namespace

QString toolTip(jet::Connection& c, const QString& code, const QString& title) {
    QStringList lines;
    if (!title.isEmpty())
        lines << title;
    // An unknown table, or a code no longer than its first level, has nothing above it, so only
    // the title comes back.
    const QString table = searchsql::centreTableOf(code).trimmed();
    if (table.isEmpty() || code.size() <= firstLevelDigits)
        return lines.join(QLatin1Char('\n'));
    QStringList numbers;
    // For a 16-digit code the prefixes are its first 8 and first 12 digits; the full code itself
    // is never asked for.
    for (qsizetype n = firstLevelDigits; n < code.size(); n += levelDigits)
        numbers << "'" + jet::quote(code.left(n)) + "'";
    QMap<QString, QString> above; // by number, so in catalogue order
    try {
        jet::Cursor rows;
        rows.open("select xxbh, name from " + table + " where xxbh in (" + numbers.join(',') + ")", c);
        while (rows.next())
            above.insert(rows.field(0), rows.field(1));
    } catch (const jet::Error&) {
        logCaught();
    }
    // A failed or empty look-up also falls back to the title alone, which may be an empty string.
    if (above.isEmpty())
        return lines.join(QLatin1Char('\n'));
    const QString second = code.left(firstLevelDigits + levelDigits);
    if (above.contains(second) && isNamespace(c, table, second, above.value(second))) {
        lines << QStringLiteral("命名空间：") + above.value(second);
        const QString reference = above.value(code.left(firstLevelDigits));
        if (!reference.isEmpty())
            lines << QStringLiteral("出处：") + reference;
    } else {
        // The map yields its values in key order, and a prefix sorts before its own extensions, so
        // the path runs from the first level down.
        lines << QStringLiteral("位置：") + QStringList(above.values()).join(QStringLiteral(" › "));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace reader::entryplace
