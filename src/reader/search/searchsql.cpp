/*
 * Builds the SQL texts of the title, content, panel, centre, suggestion and lookup queries by
 * joining strings. Every piece of box text goes through jet::quote first. The functions keep no
 * state between calls. indexDatabase chooses a suggestion database by the prefix's first
 * character. staysBelow checks a file name read from a personal code record before it is joined to
 * the personal folder.
 */
#include "searchsql.h"

#include "jet/sqltext.h"
#include "store/layout.h"

#include <QStringList>

namespace reader::searchsql {

namespace {
// Quotes the text and wraps it for a LIKE substring match: sql becomes '%sql%'.
QString contains(const QString& text) {
    return "'%" + jet::quote(text) + "%'";
}
} // namespace

QString titleSearch(const QString& table, const QString& text) {
    // Sorted by xxbh, so entries come in record code order.
    return "select  name  ,xxbh,link  from " + table + " where  name like " + contains(text) + " order by xxbh ";
}

QString contentSearch(const QString& table, const QString& text) {
    return "select  name  ,xxbh,link  from " + table + " where  (name like " + contains(text) + " or mark like " +
           contains(text) + ") order by xxbh ";
}

QString centreList(const QString& table) {
    return "select name,xxbh,link  from " + table;
}

QString centreSorted(const QString& table) {
    return "select name,xxbh,link  from " + table + " order by name";
}

QString panelTree(const QString& table, const QString& text) {
    // Rows with a null eee are included whatever the text, alongside every row whose title or mark
    // holds it.
    return "select distinct * from " + table + "  where eee is null or  name like " + contains(text) +
           " or mark like " + contains(text) + "order by xxbh";
}

QString panelList(const QString& table, const QString& text) {
    return "select name,xxbh,link   from " + table + " where eee is not null and name like " + contains(text) +
           "or mark like " + contains(text);
}

QString allCentres(const QString& text) {
    // One head per centre table, six in all. Each matches titles that begin with the text and is
    // sorted by name. UNION joins them and drops duplicate rows.
    static const char* const heads[] = {
        "select name,xxbh from jszx  where name like '",  "select name,xxbh from  slzx   where name like '",
        "select name,xxbh from  xmzx  where name like '", "select name,xxbh from  fazx   where name like '",
        "select name,xxbh from  spzx  where name like '", "select name,xxbh from  jmzx  where name like '",
    };
    QStringList parts;
    for (const char* head : heads)
        parts << QString(head) + jet::quote(text) + "%' order by name";
    return parts.join(" union ");
}

QString personalFilter(const QString& personalTable, const QString& text) {
    // The mark pattern ends in "% ", so the mark must hold the text with a blank somewhere after
    // it.
    return "select name,xxbh from " + personalTable + "  where name like " + contains(text) + " or mark like '%" +
           jet::quote(text) + "% ' order by name";
}

QString personalCodeTable(const QString& dataRoot, const QString& password) {
    return jet::externalTable(store::layout::programPath(dataRoot, store::layout::personalDatabase), password,
                              "percode");
}

QString suggestionPrefix(const QString& text) {
    const int apostrophe = text.indexOf('\'');
    // Example: "O'Brien x" has its apostrophe at index 1, so left(2) gives "O'" and one more quote
    // makes "O''". Text without an apostrophe is only trimmed: " sql " becomes "sql".
    const QString cut = apostrophe < 0 ? text : text.left(apostrophe + 1) + "'";
    return cut.trimmed();
}

QString indexDatabase(const QString& dataRoot, const QString& prefix) {
    const QChar first = prefix.isEmpty() ? QChar() : prefix.at(0);
    // After toUpper, code units 65 to 90 are A to Z. "sql" gives 'S' (83) and the letter database
    // for 's', passed as typed. An empty prefix gives QChar() (0) and the other-character
    // database.
    const char16_t upper = first.toUpper().unicode();
    if (upper > 64 && upper < 91)
        return store::layout::programPath(dataRoot, store::layout::letterIndexDatabase(first));
    return store::layout::programPath(dataRoot, store::layout::otherIndexDatabase);
}

QString suggestions(const QString& prefix) {
    // Capped at 500 rows. The pattern is a double-quoted literal, so the quoting escapes '"'.
    return "select top 500 * from suoyin where sy like \"" + jet::quote(prefix, '"') + "%\"";
}

QString centreTableOf(const QString& code) {
    bool ok = false;
    // Characters 5 and 6 of the code: "ABCD10…" gives 10 and " jszx". Non-digits make toInt fail,
    // and the result is empty.
    const int digits = code.mid(4, 2).toInt(&ok);
    if (!ok)
        return {};
    switch (digits) {
    case 10:
        return " jszx";
    case 21:
        return " slzx";
    case 31:
        return " xmzx";
    case 51:
        return " fazx";
    case 16:
        return " spzx";
    default:
        return {};
    }
}

QString centreLookup(const QString& tableText, const QString& code) {
    // tableText is used as a parenthesised subquery, so it may be a table name or a full select.
    return "select name,xxbh from (" + tableText + ") where (xxbh='" + jet::quote(code) + "')";
}

QString personalRecord(const QString& personalTable, const QString& code) {
    return "select * from " + personalTable + " where  xxbh ='" + jet::quote(code) + "'";
}

bool staysBelow(const QString& relative) {
    // Rejects an empty name, a leading separator and any colon (drive letters and other roots).
    if (relative.isEmpty() || relative.startsWith('\\') || relative.startsWith('/') || relative.contains(':'))
        return false;
    // After backslashes replace slashes, an empty part (a doubled or trailing separator) or "." or
    // ".." fails, even with blanks around it. "a\\..\\b" fails; "notes\\x.htm" passes.
    const QStringList parts = QString(relative).replace('/', '\\').split('\\');
    for (const QString& part : parts)
        if (part.isEmpty() || part.trimmed() == ".." || part.trimmed() == ".")
            return false;
    return true;
}

} // namespace reader::searchsql
