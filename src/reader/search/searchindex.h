#pragma once

#include <QString>

namespace jet {
class Connection;
}

namespace reader::searchindex {

// Whether the trigram index of a centre table in the search database `file` is in step with the
// table: an entry for every row, the same last row, and that row found through the index by a
// trigram of its own title or mark. An index emptied or left from an older copy of the table finds
// nothing for the keywords it is asked about; the searches then read the table by LIKE. The answer is
// kept for the file while its size and time of change stay.
bool inStep(jet::Connection& connection, const QString& file, const QString& password, const QString& table);

} // namespace reader::searchindex
