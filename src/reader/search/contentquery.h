#pragma once

#include <QString>

namespace jet {
class Recordset;
}

namespace reader {

// Opens a record set on the shared connection. A query that fails there (the index suggestions leave the
// connection on an index database, or it is closed) goes back to the main content database and runs once more.
void openOnContent(jet::Recordset& rs, const QString& sql);

} // namespace reader
