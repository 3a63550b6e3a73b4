/*
 * Runs keyword queries on a connection of its own, opened on the main connection string. sql()
 * builds a centre's select over an external table reference, optionally led by a lookup in the
 * centre's full-text index. find() and source() use the index only when the query yields a match
 * expression and searchindex::inStep reports the index in step with the table. When the indexed
 * query fails, find() logs the error and runs the plain LIKE query instead.
 */
#include "keywordsearch.h"

#include "../failures.h"
#include "../program.h"
#include "jet/connection.h"
#include "jet/error.h"
#include "jet/passwords.h"
#include "jet/recordset.h"
#include "jet/sqltext.h"
#include "searchindex.h"

namespace reader {

using keywordsql::Centre;

KeywordSearch::KeywordSearch() : connection_(std::make_unique<jet::Connection>()) {}
KeywordSearch::~KeywordSearch() = default;

jet::Connection& KeywordSearch::connection() {
    Program& p = Program::instance();
    // The connection follows the program's data root, which tests and restarts may change.
    if (!connection_->isOpen() || connection_->connectionString() != p.mainConnectionString())
        connection_->open(p.mainConnectionString());
    return *connection_;
}

QString KeywordSearch::sql(const keywordsql::Query& query, const Centre& centre, bool withIndex) {
    const QString file = Program::instance().dataRoot + centre.databaseFile;
    const QString password = jet::Passwords::instance().main;
    const QString table = jet::externalTable(file, password, centre.table);
    if (!withIndex)
        return keywordsql::select(table, keywordsql::condition(query));
    const QString index = keywordsql::indexTable(centre.table);
    return keywordsql::select(table, keywordsql::condition(query, jet::externalTable(file, password, index), index));
}

bool KeywordSearch::indexInStep(const Centre& centre) {
    return searchindex::inStep(connection(), Program::instance().dataRoot + centre.databaseFile,
                               jet::Passwords::instance().main, centre.table);
}

ResultFeed::Source KeywordSearch::source(const keywordsql::Query& query, const Centre& centre) {
    ResultFeed::Source s;
    jet::Connection& c = connection();
    // When the index is allowed, the indexed attempt is listed first and the LIKE-only one after
    // it. Both attempts use the same connection.
    if (!keywordsql::matchExpression(query).isEmpty() && indexInStep(centre))
        s.attempts << ResultFeed::Attempt{sql(query, centre, true), &c};
    s.attempts << ResultFeed::Attempt{sql(query, centre, false), &c};
    s.centre = &centre;
    return s;
}

QList<KeywordSearch::Hit> KeywordSearch::find(const keywordsql::Query& query, const Centre& centre) {
    jet::Recordset rs;
    // Worked out once, so the catch below knows whether the failed query was the indexed one.
    const bool indexUsed = !keywordsql::matchExpression(query).isEmpty() && indexInStep(centre);
    try {
        rs.open(sql(query, centre, indexUsed), connection());
    } catch (const jet::Error&) {
        // A failure of the plain query goes straight to the caller; only an indexed query gets a
        // second try without the index.
        if (!indexUsed)
            throw;
        logCaught();
        // A store made without the index.
        rs.open(sql(query, centre, false), connection());
    }
    QList<Hit> hits;
    hits.reserve(rs.recordCount());
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        hits.append({rs.field(0), rs.field(1), &centre});
    return hits;
}

QList<KeywordSearch::Hit> KeywordSearch::find(const keywordsql::Query& query, const QList<const Centre*>& centres,
                                              QList<const Centre*>& unreadable) {
    QList<Hit> hits;
    // A jet::Error from one centre is logged and that centre is added to unreadable while the
    // remaining centres are still searched. Any other exception propagates and ends the loop.
    for (const Centre* c : centres) {
        try {
            hits += find(query, *c);
        } catch (const jet::Error&) {
            logCaught();
            unreadable << c;
        }
    }
    return hits;
}

} // namespace reader
