#pragma once

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <QVariant>
#include <memory>
#include <string>
#include <vector>

struct sqlite3_stmt;

namespace jet {

class Session;

// The rows of an open record set. Short values are kept in one arena; long values of a record set
// with row ids are read from the database when asked for; without row ids, values beyond a memory
// budget go to a temporary file. Internal to the data layer.
class RowStore {
public:
    enum Kind : quint8 { Null, Inline, Lazy, Spilled };
    struct Cell {
        qint64 offset = 0;
        qint32 length = 0;
        Kind kind = Null;
        quint8 type = 0; // SQLite storage class
    };

    ~RowStore();

    // Without row ids, values beyond this much memory go to a temporary file (tests lower it).
    static size_t arenaBudget;

    std::shared_ptr<Session> session;
    QString source; // the Jet statement, passwords blanked

    bool keyset = false;   // rows carry row ids
    bool writable = false; // plain select on one table without DISTINCT
    QString schema;
    QString table;

    QStringList names;
    QList<QByteArray> origins; // table column behind each result column (empty for expressions)
    int columns = 0;

    std::vector<qint64> rowids;
    std::vector<Cell> cells; // row-major
    std::vector<char> deleted;
    std::string arena;
    std::unique_ptr<QTemporaryFile> spill;
    int count = 0;    // rows not deleted
    int position = 0; // -1 before the first row, rows() after the last

    enum Edit { None, Adding, Editing };
    Edit edit = None;
    QMap<int, QVariant> pending;

    std::vector<sqlite3_stmt*> lazyStatements;

    int rows() const { return int(rowids.size()); }
    Cell& cell(int row, int column) { return cells[size_t(row) * size_t(columns) + size_t(column)]; }

    // Reads the statement to its end (the statement is finalised by the caller).
    void load(sqlite3_stmt* stmt, bool distinct);
    // Stores column `column` of the statement's current row into `cell`.
    void store(sqlite3_stmt* stmt, int column, Cell& cell, bool mayDefer);
    QByteArray bytes(int row, int column);
    void refresh(int row);
    void finalizeStatements();
};

} // namespace jet
