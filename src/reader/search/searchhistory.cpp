#include "searchhistory.h"

#include "jet/connection.h"
#include "jet/passwords.h"
#include "jet/recordset.h"
#include "jet/sqltext.h"

namespace reader {

SearchHistory::SearchHistory() : connection_(std::make_unique<jet::Connection>()) {}
SearchHistory::~SearchHistory() = default;

void SearchHistory::record(const QString& dataRoot, const QString& text, const QDateTime& when) {
    if (text.trimmed().isEmpty())
        return;
    jet::Connection& db = *connection_;
    const QString target = jet::connectionString(dataRoot + database, jet::Passwords::instance().index);
    if (!db.isOpen() || db.connectionString() != target) {
        db.open(target);
        // A search must not wait for the disk: a history row lost to a power failure is of no harm.
        db.execute("pragma synchronous=normal");
    }
    jet::Recordset rs;
    rs.open("select * from howsearch where name='" + jet::quote(text) + "'", db);
    // The comparison may ignore case; the row kept is the one whose text is exactly this one.
    bool found = false;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        if (rs.field("name") == text) {
            found = true;
            break;
        }
    }
    if (found) {
        rs.setField("readhow", rs.field("readhow").toInt() + 1);
    } else {
        rs.addNew();
        rs.setField("name", text);
        rs.setField("readhow", 1);
    }
    rs.setField("datehow", when.toString("yyyy-MM-dd"));
    rs.setField("timehow", when.toString("HH:mm:ss"));
    rs.update();
    rs.close();
}

} // namespace reader
