#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace jet {

class Connection;
class Session;
class RowStore;

// An ADO-style record set with keyset semantics: the rows are fixed when it opens (the count is
// known at once), values are read by column name (a null reads as ""), and a record set opened
// with a plain select on one table can add, change and delete rows.
// Long values of such a record set are read from the database when asked for, so a large result
// does not hold them all in memory.
class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // Runs a Jet select on the connection and positions on the first row. Closes first.
    void open(const QString& jetSql, Connection& connection);
    void close();
    bool isOpen() const;

    int recordCount() const;
    bool eof() const;
    bool bof() const;
    void moveFirst();
    void moveNext();
    void moveLast();
    void movePrevious();

    int fieldCount() const;
    QString fieldName(int index) const;
    QStringList fieldNames() const;
    // The value as text; a null reads as "". Names are matched without regard to case.
    QString field(const QString& name) const;
    QString field(int index) const;
    // The value with its type (QVariant() for null).
    QVariant value(const QString& name) const;
    QVariant value(int index) const;
    bool isNull(const QString& name) const;

    // Writes (only on a record set opened with a plain select on one table).
    bool updatable() const;
    void addNew();
    void setField(const QString& name, const QVariant& value);
    void update();
    void cancelUpdate();
    void deleteCurrent();

    // The statement the record set was opened with (passwords blanked).
    QString source() const;

    // Bytes of memory the rows hold (values kept in memory plus bookkeeping): long values read on
    // demand or kept in a temporary file do not count.
    qint64 memoryBytes() const;

private:
    friend class Session;
    void detach(); // the connection closes under us
    std::unique_ptr<RowStore> rows_;
};

} // namespace jet
