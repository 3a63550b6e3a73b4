#pragma once

#include <QString>

namespace jet {
class Connection;
}

namespace reader::entryplace {

// What a result entry's tool tip says: its whole title (a narrow list cuts it), then where it stands:
// for a page of a class reference its namespace and the reference it belongs to, else the chapters
// above it in its catalogue. Empty lines are left out.
QString toolTip(jet::Connection& c, const QString& code, const QString& title);

} // namespace reader::entryplace
