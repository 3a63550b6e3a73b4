#pragma once

#include <QString>
#include <QStringList>
#include <memory>

struct sqlite3_stmt;

namespace jet {

class Connection;
class Session;

// A forward-only reader of a Jet select: rows are read from the database one at a time as they are
// asked for, nothing is kept, and the count is not known before the end. For long result lists that
// are shown while they are read. Closing its connection closes it.
class Cursor {
public:
    Cursor();
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // Prepares the statement; no row is read yet. Closes first. Throws jet::Error.
    void open(const QString& jetSql, Connection& connection);
    void close();
    bool isOpen() const;

    // Moves to the next row; false at the end, where the cursor closes. Throws jet::Error.
    bool next();

    int fieldCount() const { return int(names_.size()); }
    QStringList fieldNames() const { return names_; }
    // The column of a name, matched without regard to case; -1 when there is none.
    int fieldIndex(const QString& name) const;
    // The current row's value as text; a null reads as "".
    QString field(int index) const;

    // True while the cursor reads the database attached under `schema`.
    bool reads(const QString& schema) const;

private:
    friend class Session;
    void detach(); // the connection closes under us

    std::shared_ptr<Session> session_;
    sqlite3_stmt* stmt_ = nullptr;
    QStringList names_;
    QStringList schemas_;
    QString source_;
    bool onRow_ = false;
};

} // namespace jet
