#pragma once

struct sqlite3;

namespace jet {

// Registers the Jet string functions on a connection: len, jet_left, jet_right (left and right are
// join keywords in SQLite; the dialect renames them), mid, ucase, lcase, nz. Lengths and positions
// count UTF-16 units, as Jet does.
void registerFunctions(sqlite3* db);

} // namespace jet
