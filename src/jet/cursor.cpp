/*
 * Reads a translated Jet select row by row through one prepared SQLite statement tied to the
 * connection's shared Session. open translates and prepares the statement, records the column
 * names and the schemas the query reads, and registers the cursor with the Session. next steps the
 * statement and closes the cursor at the end or on an error. close unregisters from the Session,
 * while detach, which the Session calls when its connection closes, only drops the statement and
 * the pointer.
 */
#include "cursor.h"

#include "connection.h"
#include "error.h"
#include "session.h"
#include "sqltext.h"

#include <sqlite3.h>

namespace jet {

Cursor::Cursor() = default;

Cursor::~Cursor() {
    close();
}

void Cursor::open(const QString& jetSql, Connection& connection) {
    close();
    if (!connection.isOpen())
        throw Error(QStringLiteral("The connection is closed"), redact(jetSql));
    std::shared_ptr<Session> session = connection.session();
    QStringList schemas;
    const Translation translation = session->translate(jetSql, &schemas);
    sqlite3_stmt* stmt = session->prepare(translation.sql, jetSql);
    names_.clear();
    // The column names come from the prepared statement, before any row is read.
    const int columns = sqlite3_column_count(stmt);
    for (int c = 0; c < columns; ++c)
        names_.append(QString::fromUtf8(sqlite3_column_name(stmt, c)));
    // Members change only after translate and prepare have succeeded, so a throw from either
    // leaves the cursor closed.
    stmt_ = stmt;
    schemas_ = schemas;
    source_ = redact(jetSql);
    session_ = std::move(session);
    session_->add(this);
}

void Cursor::close() {
    if (stmt_) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
    if (session_) {
        session_->remove(this);
        session_.reset();
    }
    schemas_.clear();
    onRow_ = false;
}

void Cursor::detach() {
    if (stmt_) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
    session_.reset();
    schemas_.clear();
    onRow_ = false;
}

bool Cursor::isOpen() const {
    return stmt_ != nullptr;
}

bool Cursor::next() {
    if (!stmt_)
        throw Error(QStringLiteral("The cursor is closed"), source_);
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        onRow_ = true;
        return true;
    }
    if (rc == SQLITE_DONE) {
        close();
        return false;
    }
    // The message is read before close finalizes stmt_, whose handle leads to the database's
    // error.
    const QString message = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(stmt_)));
    const QString source = source_;
    close();
    throw Error(message, source);
}

int Cursor::fieldIndex(const QString& name) const {
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString Cursor::field(int index) const {
    if (!stmt_ || !onRow_ || index < 0 || index >= names_.size())
        throw Error(QStringLiteral("Item cannot be found in the collection: %1").arg(index), source_);
    const unsigned char* text = sqlite3_column_text(stmt_, index);
    // A SQL NULL gives a null pointer and reads as an empty string. The byte count is taken after
    // the text call, as SQLite requires.
    if (!text)
        return QString();
    return QString::fromUtf8(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt_, index));
}

bool Cursor::reads(const QString& schema) const {
    return stmt_ && schemas_.contains(schema);
}

} // namespace jet
