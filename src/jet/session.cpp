/*
 * Holds one SQLite connection and the state that must close with it: the record sets and cursors
 * that read through it, and the external databases attached under generated aliases. translate()
 * passes each external database a Jet statement names to schemaFor(), which returns the schema
 * name that the translated SQL uses for it; prepare() then compiles the result. Attachments are
 * reused while the gate's check on them still passes, and the least recently used is detached when
 * the slots run out. No attached database that an open record set or cursor reads is ever
 * detached.
 */
#include "session.h"

#include "cursor.h"
#include "error.h"
#include "gate.h"
#include "recordset.h"
#include "rowstore.h"
#include "sqltext.h"

#include "platform/fileerror.h"
#include "platform/paths.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace jet {

namespace {
// SQLite attaches at most ten databases; one slot stays free for the statement being prepared.
constexpr int kMaxAttached = 9;
} // namespace

Session::Session(sqlite3* db, const QString& programPath, const QString& hostPath, const QString& canonicalPath)
    : db_(db), programPath_(programPath), hostPath_(hostPath), canonicalPath_(canonicalPath) {}

Session::~Session() {
    close();
}

void Session::close() {
    // Works on a copy, so the loop does not depend on whether a detach call changes the live set.
    const QSet<Recordset*> open = recordsets_;
    for (Recordset* recordset : open)
        recordset->detach();
    recordsets_.clear();
    const QSet<Cursor*> cursors = cursors_;
    for (Cursor* cursor : cursors)
        cursor->detach();
    cursors_.clear();
    // Record sets and cursors are detached before the handle closes, so none of them is left
    // holding statements on a closed connection.
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    attached_.clear();
}

void Session::cannotOpen(const QString& path, const QString& statement) {
    throw Error(QStringLiteral("Could not open the database %1").arg(path), redact(statement));
}

Translation Session::translate(const QString& jetSql, QStringList* schemas) {
    return jet::translate(jetSql, [&](const ExternalDatabase& database) {
        const QString schema = schemaFor(database, jetSql);
        if (schemas)
            schemas->append(schema);
        return schema;
    });
}

sqlite3_stmt* Session::prepare(const QString& sql, const QString& jetSql) {
    if (!db_)
        throw Error(QStringLiteral("The connection is closed"), redact(jetSql));
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    // SQLite may leave a statement behind even on failure, so it is finalised before throwing.
    if (sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &stmt, &tail) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_finalize(stmt);
        throw Error(message, redact(jetSql));
    }
    // Only one statement is accepted: anything but blanks after the first (for example "select 1;
    // drop table t") is refused.
    if (tail && QByteArray(tail).trimmed().size() > 0) {
        sqlite3_finalize(stmt);
        throw Error(QStringLiteral("Characters found after end of SQL statement"), redact(jetSql));
    }
    // SQLite reports success with no statement for text that is empty or only comments.
    if (!stmt)
        throw Error(QStringLiteral("The statement is empty"), redact(jetSql));
    return stmt;
}

bool Session::inUse(const QString& schema) const {
    for (const Recordset* recordset : recordsets_) {
        if (recordset->rows_ && recordset->rows_->schema == schema)
            return true;
    }
    for (const Cursor* cursor : cursors_) {
        if (cursor->reads(schema))
            return true;
    }
    return false;
}

QString Session::schemaFor(const ExternalDatabase& database, const QString& jetSql) {
    if (!db_)
        throw Error(QStringLiteral("The connection is closed"), redact(jetSql));
    QString host;
    try {
        host = platform::hostPath(database.path);
    } catch (const platform::FileError&) {
        cannotOpen(database.path, jetSql);
    }
    const QFileInfo info(host);
    const QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty() || !info.isFile())
        cannotOpen(database.path, jetSql);

    // A reference to the connection's own file uses its main schema instead of attaching it a
    // second time, but the password is still checked.
    if (canonical == canonicalPath_) {
        if (!gate::verify(db_, QStringLiteral("main"), database.password))
            cannotOpen(database.path, jetSql);
        return QStringLiteral("main");
    }
    for (qsizetype i = 0; i < attached_.size(); ++i) {
        Attached& entry = attached_[i];
        if (entry.canonicalPath != canonical)
            continue;
        if (gate::verify(db_, entry.alias, database.password)) {
            // Each reuse takes a fresh counter value, and the eviction loop compares these values
            // to find the least recently used entry.
            entry.lastUse = ++uses_;
            return entry.alias;
        }
        // The file may have changed under the connection (emptied, then put back): what SQLite knows of
        // it is stale, so it is attached afresh. One that a record set still reads stays as it is.
        if (inUse(entry.alias))
            cannotOpen(database.path, jetSql);
        const QByteArray detach = "detach database \"" + entry.alias.toUtf8() + "\"";
        sqlite3_exec(db_, detach.constData(), nullptr, nullptr, nullptr);
        attached_.removeAt(i);
        break;
    }
    // Make room: detach the database used least recently that no open record set reads.
    while (attached_.size() >= kMaxAttached) {
        int victim = -1;
        for (int i = 0; i < attached_.size(); ++i) {
            if (!inUse(attached_[i].alias) && (victim < 0 || attached_[i].lastUse < attached_[victim].lastUse))
                victim = i;
        }
        if (victim < 0)
            throw Error(QStringLiteral("Too many databases in use at once"), redact(jetSql));
        const QByteArray detach = "detach database \"" + attached_[victim].alias.toUtf8() + "\"";
        sqlite3_exec(db_, detach.constData(), nullptr, nullptr, nullptr);
        attached_.removeAt(victim);
    }

    // The counter only grows, so aliases run jet1, jet2 and so on, and a detached alias name is
    // never given to a different file in this session.
    const QString alias = QStringLiteral("jet%1").arg(++aliases_);
    const QByteArray detach = "detach database \"" + alias.toUtf8() + "\"";
    const auto attach = [&](const QByteArray& file) {
        sqlite3_stmt* stmt = nullptr;
        const QByteArray sql = "attach database ? as \"" + alias.toUtf8() + "\"";
        sqlite3_prepare_v2(db_, sql.constData(), -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, file.constData(), int(file.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(stmt);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) {
            const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
            // An attach refused because of an open transaction is reported as SQLite phrased it,
            // rather than as "could not open", because the file itself is not at fault.
            if (message.contains(QLatin1String("transaction")))
                throw Error(message, redact(jetSql));
            return false;
        }
        // A file that attached but fails the gate's check is detached again, so it takes no slot.
        if (!gate::verify(db_, alias, database.password)) {
            sqlite3_exec(db_, detach.constData(), nullptr, nullptr, nullptr);
            return false;
        }
        return true;
    };
    // The second attempt is made only when readOnlyWal() says the file cannot be read the ordinary
    // way. It goes through the immutable URI.
    if (!attach(host.toUtf8()) && !(readOnlyWal(host) && attach(immutableUri(host))))
        cannotOpen(database.path, jetSql);
    attached_.append({alias, canonical, ++uses_});
    return alias;
}

} // namespace jet
