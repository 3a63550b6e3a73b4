#include "readinghistory.h"

namespace reader {

std::optional<int> ReadingHistory::back(qint16& cursor, qint16 position) {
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
    if (cursor < 1 || cursor >= position)
        return std::nullopt;
    ++cursor;
    return cursor;
}

} // namespace reader
