#pragma once

#include "jet/passwords.h"
#include "storemodel.h"

#include <QString>
#include <functional>

namespace jet {
class Connection;
}

namespace content {

// Writes a store into an empty folder: every database through jet (each with its password) and
// every file. Large stores can write their files one by one instead of holding them in the model.
class StoreWriter {
public:
    StoreWriter(const QString& root, const jet::Passwords& passwords);

    // Rows of a centre table made on demand, for stores too large to hold in memory: called with the
    // table's name and a function that takes one row, possibly several times; it must give the same
    // rows each time. Replaces the model's rows.
    using RowSource = std::function<void(const QString& table, const std::function<void(const CentreRow&)>& add)>;
    void setRowSource(RowSource source) { rowSource_ = std::move(source); }

    void write(const StoreModel& model);
    void writeDatabases(const StoreModel& model);
    void writeFile(const StoreFile& file);

    static const QStringList& centreColumns();

private:
    QString path(const QString& relative) const;
    void forEachRow(const StoreModel& model, const QString& table, const std::function<void(const CentreRow&)>& add);
    // Creates the database and opens the connection on it.
    void create(jet::Connection& connection, const QString& relative, const QString& password);
    void writeCentreTables(const StoreModel& model);
    void writeTermTable(jet::Connection& db, const StoreModel& model, const QString& table);
    void writeSearchDatabases(const StoreModel& model);
    void writeSearchIndex(jet::Connection& db, const QString& table);
    void writeIndexDatabases(const StoreModel& model);
    void writeUserDatabases();
    void writePersonal(const StoreModel& model);

    QString root_;
    jet::Passwords passwords_;
    RowSource rowSource_;
};

} // namespace content
