/*
 * Opens rs on the shared connection; after a jet::Error it reopens that connection with the main
 * connection string and retries once, so a second failure reaches the caller.
 */
#include "contentquery.h"

#include "../failures.h"
#include "../program.h"
#include "jet/connection.h"
#include "jet/error.h"
#include "jet/recordset.h"

namespace reader {

void openOnContent(jet::Recordset& rs, const QString& sql) {
    Program& p = Program::instance();
    try {
        rs.open(sql, p.connection());
    } catch (const jet::Error&) {
        logCaught();
        rs.close();
        p.connection().close();
        p.connection().open(p.mainConnectionString());
        rs.open(sql, p.connection());
    }
}

} // namespace reader
