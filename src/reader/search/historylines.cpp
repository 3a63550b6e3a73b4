/*
 * Builds the SQL query and the fixed-width text lines of the search-history listing, measuring
 * widths as GBK byte counts.
 */
#include "historylines.h"

#include "jet/sqltext.h"

namespace reader::historylines {

QString query(const QString& filter, bool byCount) {
    const QString pattern = "'%" + jet::quote(filter) + "%'";
    if (byCount)
        return "select name,datehow,readhow from howsearch where name like  " + pattern + " order by readhow desc";
    return "select name,datehow,readhow from howsearch   where name like  " + pattern +
           " order by datehow desc,timehow desc";
}

QString header() {
    return QStringLiteral("查询记录") + "              次数 " + "最后查询时间";
}

int gbkWidth(const QString& text) {
    int width = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // ASCII takes one byte; any other single UTF-16 unit takes two.
        if (c.unicode() < 0x80) {
            width += 1;
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            // Outside the code page: the conversion writes one "?" for the pair.
            width += 1;
            ++i;
        } else {
            width += 2;
        }
    }
    return width;
}

QString line(const QString& name, const QString& datehow, const QString& readhow, bool byDate) {
    const int n = readhow.trimmed().toInt();
    // For example, a count of 7 becomes 0007, while 12345 keeps its five digits.
    const QString count = QString::number(n > 0 ? n : 1).rightJustified(4, '0');
    const int width = gbkWidth(name);
    // A name of 10 ASCII characters gets 12 spaces of padding; a name of 22 or more bytes goes to
    // the cut below.
    if (width < 22)
        return name + QString(22 - width, ' ') + count + "   " + datehow;
    QString cut = name.left(21);
    // The cut keeps 21 characters, then drops one at a time from the end, or a whole surrogate
    // pair, until at most 18 bytes remain.
    while (!cut.isEmpty() && gbkWidth(cut) > 18)
        cut.chop(cut.size() >= 2 && cut.at(cut.size() - 1).isLowSurrogate() ? 2 : 1);
    // Rows ordered by date get one more space before the date.
    return cut + "   " + count + (byDate ? "    " : "   ") + datehow;
}

} // namespace reader::historylines
