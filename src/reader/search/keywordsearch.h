#pragma once

#include "keywordsql.h"
#include "resultfeed.h"

#include <QList>
#include <QString>
#include <memory>

namespace jet {
class Connection;
}

namespace reader {

// Keyword searches over the centres' search databases, on a connection of their own so that the shared
// content connection stays where other units left it. Each database's full-text index answers the long
// keywords; a database without one is searched by LIKE alone, with the same result.
class KeywordSearch {
public:
    struct Hit {
        QString name;
        QString code;
        const keywordsql::Centre* centre = nullptr;
    };

    KeywordSearch();
    ~KeywordSearch();

    // The matching records of each centre in turn (in the order given), each centre's in number order. A centre
    // whose search database cannot be read is left out and named in unreadable.
    QList<Hit> find(const keywordsql::Query& query, const QList<const keywordsql::Centre*>& centres,
                    QList<const keywordsql::Centre*>& unreadable);
    QList<Hit> find(const keywordsql::Query& query, const keywordsql::Centre& centre);
    // A centre's search for the result list: through the index, and by LIKE alone where the index is missing.
    ResultFeed::Source source(const keywordsql::Query& query, const keywordsql::Centre& centre);
    // The SQL text find() runs for a centre, with or without the index.
    static QString sql(const keywordsql::Query& query, const keywordsql::Centre& centre, bool withIndex);

private:
    jet::Connection& connection();
    // Whether the centre's full-text index matches its table (otherwise LIKE reads the table).
    bool indexInStep(const keywordsql::Centre& centre);
    std::unique_ptr<jet::Connection> connection_;
};

} // namespace reader
