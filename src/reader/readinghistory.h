#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace reader {

// The back and forward steps over the reading history: historyCursor moves through the columns
// the router filled up to historyPosition; 0 means the user has not stepped back yet.
class ReadingHistory {
public:
    // The column to route for "后退", moving the cursor; none when there is nothing to go back to.
    static std::optional<int> back(qint16& cursor, qint16 position);
    // The column to route for "前进", moving the cursor; none at the newest entry or before any back.
    static std::optional<int> forward(qint16& cursor, qint16 position);
    // A new document opened: after stepping back, the entries ahead of the cursor go and the new one
    // follows the page the user came from, as a browser's history does, so that "后退" returns there.
    static void visit(QString (&codes)[2][31], qint16& position, qint16& cursor, const QString& number,
                      const QString& title);
};

} // namespace reader
