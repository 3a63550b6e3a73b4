#include "searchhistory.h"

#include "../failures.h"
#include "jet/connection.h"
#include "jet/error.h"
#include "jet/passwords.h"
#include "jet/recordset.h"
#include "jet/sqltext.h"
#include "store/layout.h"

namespace reader {

SearchHistory::SearchHistory() : connection_(std::make_unique<jet::Connection>()) {
    // A search runs on the window's thread: it must not stand still while another program writes.
    connection_->setBusyTimeout(0);
}
SearchHistory::~SearchHistory() = default;

SearchHistory::Result SearchHistory::record(const QString& dataRoot, const QString& text, const QDateTime& when) {
    if (text.trimmed().isEmpty())
        return pending_.isEmpty() ? Result::Written : Result::Waiting;
    pending_.append({dataRoot, text, when});
    return retry();
}

SearchHistory::Result SearchHistory::retry() {
    while (!pending_.isEmpty()) {
        Count& count = pending_.first();
        jet::Connection& db = *connection_;
        const QString target =
            jet::connectionString(store::layout::programPath(count.dataRoot, store::layout::historyDatabase),
                                  jet::Passwords::instance().index);
        try {
            if (!db.isOpen() || db.connectionString() != target) {
                db.open(target);
                // A search must not wait for the disk: a history row lost to a power failure is of no harm.
                if (!db.readOnly())
                    db.execute("pragma synchronous=normal");
            }
        } catch (const jet::Error&) {
            logCaught();
            // Busy or not, a database that cannot be opened is not written by trying again.
            pending_.removeFirst();
            if (pending_.isEmpty())
                return Result::Failed;
            continue;
        }
        if (db.readOnly()) {
            pending_.clear();
            return Result::ReadOnly;
        }
        try {
            write(count);
            pending_.removeFirst();
        } catch (const jet::Error&) {
            logCaught();
            if (++count.tries >= tries)
                pending_.removeFirst();
            return pending_.isEmpty() ? Result::Failed : Result::Waiting;
        }
    }
    return Result::Written;
}

void SearchHistory::write(const Count& count) {
    jet::Recordset rs;
    rs.open("select * from howsearch where name='" + jet::quote(count.text) + "'", *connection_);
    // The comparison may ignore case; the row kept is the one whose text is exactly this one.
    bool found = false;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        if (rs.field("name") == count.text) {
            found = true;
            break;
        }
    }
    if (found) {
        rs.setField("readhow", rs.field("readhow").toInt() + 1);
    } else {
        rs.addNew();
        rs.setField("name", count.text);
        rs.setField("readhow", 1);
    }
    rs.setField("datehow", count.when.toString("yyyy-MM-dd"));
    rs.setField("timehow", count.when.toString("HH:mm:ss"));
    rs.update();
    rs.close();
}

} // namespace reader
