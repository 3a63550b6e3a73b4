/*
 * These static helpers move the back/forward cursor over the history columns and drop the entries
 * ahead of the cursor before the router records a new visit.
 */
#include "readinghistory.h"

#include "router.h"

namespace reader {

std::optional<int> ReadingHistory::back(qint16& cursor, qint16 position) {
    // Example of a first step back: cursor 0 and position 5 give cursor 4 and column 4. At
    // position 1 there is nothing before the current page.
    if (cursor == 0) {
        if (position <= 1)
            return std::nullopt;
        cursor = qint16(position - 1);
        return cursor;
    }
    if (cursor > 0)
        --cursor;
    return cursor;
}

std::optional<int> ReadingHistory::forward(qint16& cursor, qint16 position) {
    // Forward works only after a back step has set the cursor, and only while the cursor is below
    // the newest entry.
    if (cursor < 1 || cursor >= position)
        return std::nullopt;
    ++cursor;
    return cursor;
}

void ReadingHistory::visit(QString (&codes)[2][31], qint16& position, qint16& cursor, const QString& number,
                           const QString& title) {
    // Example: position 6 and cursor 3 clear columns 4 to 6 and set position 3, so recordVisit
    // writes the new page at column 4.
    if (cursor > 0 && cursor < position) {
        for (int i = cursor + 1; i <= position; ++i) {
            codes[0][i].clear();
            codes[1][i].clear();
        }
        position = cursor;
    }
    cursor = 0;
    Router::recordVisit(codes, position, number, title);
}

} // namespace reader
