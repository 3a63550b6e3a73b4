#pragma once

#include "dialect.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

struct sqlite3;
struct sqlite3_stmt;

namespace jet {

class Cursor;
class Recordset;

// The state behind an open connection: the SQLite handle, the external databases attached to it
// and the record sets that close with it. Internal to the data layer.
class Session {
public:
    Session(sqlite3* db, const QString& programPath, const QString& hostPath, const QString& canonicalPath);
    ~Session();

    sqlite3* db() const { return db_; }
    bool isOpen() const { return db_ != nullptr; }
    const QString& programPath() const { return programPath_; }
    const QString& hostPath() const { return hostPath_; }

    // Closes the record sets opened on it, then the handle.
    void close();

    // Translates a statement, attaching the external databases it names (checked by the gate); their
    // schemas go to `schemas` when asked for.
    Translation translate(const QString& jetSql, QStringList* schemas = nullptr);

    // Prepares translated SQL; throws jet::Error naming jetSql (passwords blanked).
    sqlite3_stmt* prepare(const QString& sql, const QString& jetSql);

    void add(Recordset* recordset) { recordsets_.insert(recordset); }
    void remove(Recordset* recordset) { recordsets_.remove(recordset); }
    void add(Cursor* cursor) { cursors_.insert(cursor); }
    void remove(Cursor* cursor) { cursors_.remove(cursor); }

    // The error every failed opening throws: the same for a missing file and a wrong password.
    [[noreturn]] static void cannotOpen(const QString& path, const QString& statement = {});

private:
    QString schemaFor(const ExternalDatabase& database, const QString& jetSql);
    bool inUse(const QString& schema) const;

    struct Attached {
        QString alias;
        QString canonicalPath;
        quint64 lastUse = 0;
    };

    sqlite3* db_;
    QString programPath_;
    QString hostPath_;
    QString canonicalPath_;
    QList<Attached> attached_;
    int aliases_ = 0;
    quint64 uses_ = 0;
    QSet<Recordset*> recordsets_;
    QSet<Cursor*> cursors_;
};

// Whether a database in write-ahead mode cannot be read in the ordinary way because the files
// beside it cannot be made (its folder or the file is read-only); immutableUri then opens it as it is.
bool readOnlyWal(const QString& host);
QByteArray immutableUri(const QString& host);

} // namespace jet
