#pragma once

#include "jet/connection.h"
#include "jet/passwords.h"
#include "jet/recordset.h"

#include <QMap>
#include <QString>
#include <QStringList>

// Reading stores back the way the reader does: through jet with the product's passwords.
namespace storetest {

// The product's passwords, the ones the reader opens a store with.
inline const jet::Passwords pw = jet::Passwords::defaults();

// The rows of a query on a database file of the store, each as column → value.
QList<QMap<QString, QString>> rows(const QString& database, const QString& password, const QString& sql);
QStringList columns(const QString& database, const QString& password, const QString& table);
// Relative paths of every file below a folder, sorted.
QStringList filesBelow(const QString& folder);

} // namespace storetest
