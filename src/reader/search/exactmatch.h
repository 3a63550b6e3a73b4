#pragma once

#include <QString>
#include <QStringList>

namespace jet {
class Connection;
}

namespace reader::exactmatch {

// The record a text names exactly, looked for in the given centre tables in turn: a term a developer
// types for it ("GridView", "System.Web.UI.WebControls.GridView", "GridView.DataBind", "List<T>"), else a
// title equal to the text; empty when there is none. A table without terms (an older store) is skipped.
QString record(jet::Connection& c, const QString& text, const QStringList& tables);

// The centre tables a look-up searches, the class reference's first.
QStringList allTables();

} // namespace reader::exactmatch
