#pragma once

#include "resultgroups.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace reader {

// A finished key-data report: its keyword, its passage count, its lines as reportLines holds them
// (index 0 unused, the lines from 1, an empty entry after the last) and the result tree it was
// built from, so that it can be shown again without searching.
struct Report {
    QString keyword;
    qint32 hits = 0;
    QVector<QString> lines;
    QList<resultgroups::Group> tree;

    bool isEmpty() const { return keyword.isEmpty(); }
};

// The saved reports: rows 0 to 5 hold the saved ones in list order, row 6 the latest complete
// report, which every new report overwrites. The list shows one keyword per saved row.
namespace reportcache {

constexpr int savedRows = 6;
constexpr int latestRow = 6;
constexpr int rows = 7;

// Saves a report under its keyword unless the list has it already (exact comparison) or it is
// empty. With six entries the oldest is dropped and the others move down one row, so that entry i
// keeps using row i. Returns whether it saved.
bool save(QStringList& entries, QVector<Report>& cache, const Report& report);

// The list index of the keyword (trimmed, exact), or -1.
int find(const QStringList& entries, const QString& keyword);

// reportLines for the given lines: index 0 unused, the lines, one empty entry after them.
QVector<QString> linesOf(const QStringList& lines);

} // namespace reportcache
} // namespace reader
