/*
 * The process-wide Program singleton holds the two path roots and one jet connection that callers
 * share. That connection is reopened only when it is closed or another connection string is asked
 * for. The main database's connection string and table reference are both built from dataRoot, so
 * setRoots must run before either is used.
 */
#include "program.h"

#include "jet/connection.h"
#include "jet/passwords.h"
#include "jet/sqltext.h"
#include "store/layout.h"

namespace reader {

Program::Program() : connection_(std::make_unique<jet::Connection>()) {}

Program& Program::instance() {
    static Program program;
    return program;
}

jet::Connection& Program::connection() {
    return *connection_;
}

jet::Connection& Program::connectionOn(const QString& connectionString) {
    // Asking again for the string the connection is already open on leaves it as it is.
    if (!connection_->isOpen() || connection_->connectionString() != connectionString)
        connection_->open(connectionString);
    return *connection_;
}

void Program::setRoots(const QString& applicationFolder) {
    // Example: "E:\" (3 characters) becomes "E:"; "C:\App\" is kept whole here and loses its
    // trailing backslash below, giving "C:\App".
    QString root = applicationFolder.size() < 4 ? applicationFolder.left(2) : applicationFolder;
    // The size check keeps a lone "/" from being chopped to an empty root.
    while (root.endsWith('\\') || (root.size() > 1 && root.endsWith('/')))
        root.chop(1);
    dataRoot = root;
    documentRoot = root;
}

QString Program::mainConnectionString() const {
    return jet::connectionString(store::layout::programPath(dataRoot, store::layout::mainDatabase),
                                 jet::Passwords::instance().main);
}

QString Program::mainTableReference(const QString& table) const {
    return jet::externalTable(store::layout::programPath(dataRoot, store::layout::mainDatabase),
                              jet::Passwords::instance().main, table);
}

} // namespace reader
