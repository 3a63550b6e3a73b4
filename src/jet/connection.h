#pragma once

#include <QString>
#include <memory>

namespace jet {

class Session;

// An ADO-style connection on one database file. Not copyable; closing it closes its record sets.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens "Provider=…;Data Source= PATH;…;Jet OLEDB:Database Password=PASSWORD" (see
    // jet::connectionString). PATH is a program path, mapped by platform::hostPath. A missing file,
    // a wrong password and a file that is not a database fail alike (jet::Error). Closes first.
    void open(const QString& connectionString);
    void close();
    bool isOpen() const;
    // How long a statement (and the opening's password check) waits for another program's lock
    // before it fails; 2 s unless set. Kept across openings.
    void setBusyTimeout(int milliseconds);
    // Whether the open database can only be read (a read-only file or folder, a mounted medium).
    bool readOnly() const;
    QString connectionString() const;
    // The host path of the open database file (empty when closed).
    QString hostPath() const;

    // Runs a schema or data statement (create table, create index, insert, update, delete) in Jet
    // SQL. Returns the number of rows changed. Throws jet::Error naming the statement.
    int execute(const QString& jetSql);

    // Transactions around many writes (the content compiler); nesting is not supported.
    void beginTrans();
    void commitTrans();
    void rollbackTrans();

    // Creates an empty database file protected by `password` (a program path; the folder must
    // exist, the file must not).
    static void createDatabase(const QString& path, const QString& password);

    std::shared_ptr<Session> session() const { return session_; }

private:
    std::shared_ptr<Session> session_;
    QString connectionString_;
    int busyTimeout_ = 2000;
};

} // namespace jet
