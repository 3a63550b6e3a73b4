#pragma once

#include "failures.h"
#include "jet/connection.h"

namespace reader {

// Runs write as one transaction of the connection: committed whole, or rolled back with the failure
// passed on, so that a failed or interrupted write leaves the rows as they were.
template <typename Write> void inTransaction(jet::Connection& connection, Write&& write) {
    connection.beginTrans();
    try {
        write();
        connection.commitTrans();
    } catch (...) {
        try {
            connection.rollbackTrans();
        } catch (...) {
            logCaught();
        }
        throw;
    }
}

} // namespace reader
