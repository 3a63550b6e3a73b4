/*
 * Keeps saved key-data reports in a seven-row cache beside the list of their keywords, and builds
 * reportLines vectors.
 */
#include "reportcache.h"

namespace reader::reportcache {

bool save(QStringList& entries, QVector<Report>& cache, const Report& report) {
    if (report.isEmpty() || entries.contains(report.keyword))
        return false;
    // Grows the cache to all seven rows so that latestRow exists as well.
    if (cache.size() < rows)
        cache.resize(rows);
    // With six entries, entry 0 is dropped, rows 1 to 5 move to rows 0 to 4, and the new report
    // lands in row 5; row 6 is left as it is.
    if (entries.size() >= savedRows) {
        entries.removeFirst();
        for (int i = 0; i + 1 < savedRows; ++i)
            cache[i] = cache[i + 1];
        cache[savedRows - 1] = Report{};
    }
    cache[entries.size()] = report;
    entries.append(report.keyword);
    return true;
}

int find(const QStringList& entries, const QString& keyword) {
    // Only the keyword looked up is trimmed; the entries are compared as they are stored.
    return int(entries.indexOf(keyword.trimmed()));
}

QVector<QString> linesOf(const QStringList& lines) {
    QVector<QString> out;
    out.reserve(lines.size() + 2);
    out.append(QString());
    for (const QString& l : lines)
        out.append(l);
    out.append(QString());
    return out;
}

} // namespace reader::reportcache
