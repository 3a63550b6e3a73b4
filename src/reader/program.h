#pragma once

#include <QString>
#include <memory>

namespace jet {
class Connection;
}

namespace reader {

// Program-wide values set once by the start-up screen: the two path roots and the shared content
// connection that every unit queries.
class Program {
public:
    static Program& instance();

    QString dataRoot;
    QString documentRoot;
    jet::Connection& connection();
    // The shared connection, opened on the given database unless it already is (errors pass to the
    // caller). Keeping it where it is lets a failed write leave it usable for the next reader.
    jet::Connection& connectionOn(const QString& connectionString);
    jet::Connection& mainConnection() { return connectionOn(mainConnectionString()); }

    // Sets both roots from the application folder: its first two characters when it is a drive
    // root ("E:\"), the folder itself otherwise; never with a trailing backslash.
    void setRoots(const QString& applicationFolder);

    // The connection string of the main content database under the data root.
    QString mainConnectionString() const;
    // "[;database=<main database below the data root>;pwd=<main password>]." + table
    QString mainTableReference(const QString& table) const;

private:
    Program();
    std::unique_ptr<jet::Connection> connection_;
};

} // namespace reader
