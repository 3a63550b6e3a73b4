#pragma once

#include <QString>

// The search-history listing: its query on howsearch and its lines. The filter enters the query
// only through jet::quote(); it is a LIKE pattern, so % and _ keep their wildcard meaning.
namespace reader::historylines {

// By count ("次数") or by date ("日期", newest first).
QString query(const QString& filter, bool byCount);
// "查询记录" + "              次数 " + "最后查询时间".
QString header();
// One row: the name padded to 22 bytes of the Chinese code page, or cut to at most 18 bytes; the
// count with at least four digits (0 and empty count as 1); the date.
QString line(const QString& name, const QString& datehow, const QString& readhow, bool byDate);
// The length of a text in bytes of the Chinese (GBK) code page.
int gbkWidth(const QString& text);

} // namespace reader::historylines
