/*
 * Decides whether a centre table's trigram index still matches the table, and remembers each
 * answer. inStep keys one program-wide cache by absolute file path and table name. It reuses the
 * stored answer while the file's size and time of change are unchanged. Otherwise it runs check,
 * which compares the row count and highest rowid of the table with those of the index's "_docsize"
 * table, then looks up the table's last row through the index by a trigram taken from that row's
 * name or mark. A database error during the check counts as out of step, and that answer is cached
 * as well.
 */
#include "searchindex.h"

#include "../failures.h"
#include "keywordsql.h"

#include "jet/error.h"
#include "jet/recordset.h"
#include "jet/sqltext.h"
#include "platform/fileerror.h"
#include "platform/paths.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>

namespace reader::searchindex {

namespace {

// Cache entry: the file size and time of change seen at the last check, with the answer that check
// gave.
struct Known {
    qint64 size = -1;
    QDateTime changed;
    bool inStep = false;
};

// A function-local static, so every caller shares one cache for the life of the program, created
// on first use.
QHash<QString, Known>& known() {
    static QHash<QString, Known> cache;
    return cache;
}

// The first three characters of the text that the trigram index keeps as they are.
QString trigramOf(const QString& text) {
    // Works on code points, so a character outside the BMP counts as one of the three. It takes
    // the first window of three printable non-space code points: "ab cde" skips "ab ", "b c" and "
    // cd" and returns "cde".
    const QList<uint> points = text.toUcs4();
    for (qsizetype i = 0; i + 3 <= points.size(); ++i) {
        bool plain = true;
        for (qsizetype k = i; k < i + 3; ++k)
            plain = plain && QChar::isPrint(char32_t(points[k])) && points[k] != ' ';
        if (plain)
            return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData() + i), 3);
    }
    // No such window exists, either because the text is shorter than three code points or because
    // a blank or an unprintable character falls in every window.
    return {};
}

// Each step adds evidence. Equal counts and equal highest ids show the index has an entry per row.
// The match query then shows the last row is indexed under its own text.
bool check(jet::Connection& c, const QString& file, const QString& password, const QString& table) {
    const QString rows = jet::externalTable(file, password, table);
    const QString index = keywordsql::indexTable(table);
    const QString entries = jet::externalTable(file, password, index + "_docsize");
    jet::Recordset rs;
    rs.open("select count(*) as n, max(rowid) as biggest from " + rows, c);
    const QString count = rs.field("n"), last = rs.field("biggest");
    rs.close();
    rs.open("select count(*) as n, max(id) as biggest from " + entries, c);
    if (rs.field("n") != count || rs.field("biggest") != last)
        return false;
    rs.close();
    // An empty table with an empty index is in step; there is no row to probe.
    if (count == "0")
        return true;
    rs.open("select name, mark from " + rows + " where rowid = " + QString::number(last.toLongLong()), c);
    QString trigram = trigramOf(rs.field("name"));
    if (trigram.isEmpty())
        trigram = trigramOf(rs.field("mark"));
    rs.close();
    // Without a usable trigram the last row cannot be probed, so the count comparison alone
    // decides.
    if (trigram.isEmpty())
        return true;
    rs.open("select rowid from " + jet::externalTable(file, password, index) + " where " + index + " match '" +
                jet::quote(keywordsql::matchText(trigram, {})) + "' and rowid = " + QString::number(last.toLongLong()),
            c);
    // Exactly one row means the index found the last row by its own text.
    return rs.recordCount() == 1;
}

} // namespace

bool inStep(jet::Connection& connection, const QString& file, const QString& password, const QString& table) {
    QFileInfo info;
    // A path that hostPath cannot map returns false without caching, so the next call tries again.
    try {
        info = QFileInfo(platform::hostPath(file));
    } catch (const platform::FileError&) {
        logCaught();
        return false;
    }
    // The newline keeps the path and the table name apart inside a single key.
    const QString key = info.absoluteFilePath() + '\n' + table;
    const qint64 size = info.size();
    const QDateTime changed = info.lastModified();
    auto it = known().constFind(key);
    // The cached answer is reused only while both the size and the time match the file on disk
    // now.
    if (it != known().cend() && it->size == size && it->changed == changed)
        return it->inStep;
    bool ok = false;
    try {
        ok = check(connection, file, password, table);
    } catch (const jet::Error&) {
        logCaught();
        ok = false;
    }
    // The answer is cached even after an error, so a failing file is not probed again until it
    // changes.
    known().insert(key, {size, changed, ok});
    return ok;
}

} // namespace reader::searchindex
