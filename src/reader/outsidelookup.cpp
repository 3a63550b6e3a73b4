#include "outsidelookup.h"

#include "failures.h"
#include "jet/connection.h"
#include "jet/cursor.h"
#include "jet/error.h"
#include "jet/sqltext.h"
#include "mainwindow.h"
#include "program.h"
#include "router.h"
#include "search/keywordsql.h"
#include "search/titlesearch.h"
#include "store/termkey.h"

#include <QComboBox>

namespace reader {

namespace {

// The first number a statement gives; a table a store lacks (an older store has no term tables) is none.
QString firstNumber(jet::Connection& c, const QString& sql) {
    try {
        jet::Cursor rows;
        rows.open(sql, c);
        if (rows.next())
            return rows.field(0);
    } catch (const jet::Error&) {
        logCaught();
    }
    return {};
}

} // namespace

QString OutsideLookup::exactRecord(const QString& text) const {
    const QString key = store::termKey(text);
    if (key.isEmpty())
        return {};
    jet::Connection c;
    c.open(Program::instance().mainConnectionString());
    // The class reference lives in the technology centre: its names come first.
    QStringList tables;
    for (const keywordsql::Centre& centre : keywordsql::centres())
        tables << centre.table;
    tables.removeAll(QStringLiteral("jszx"));
    tables.prepend(QStringLiteral("jszx"));
    for (const QString& table : std::as_const(tables)) {
        const QString n = firstNumber(c, "select top 1 xxbh from " + table + "_terms where termkey = '" +
                                             jet::quote(key) + "' order by rank, xxbh");
        if (!n.isEmpty())
            return n;
    }
    for (const QString& table : std::as_const(tables)) {
        const QString n = firstNumber(c, "select top 1 xxbh from " + table + " where name = '" +
                                             jet::quote(text.trimmed()) + "' order by xxbh");
        if (!n.isEmpty())
            return n;
    }
    return {};
}

void OutsideLookup::lookUp(const QString& text) {
    w_.setWindowState(w_.windowState() & ~Qt::WindowMinimized);
    w_.show();
    w_.raise();
    w_.activateWindow();
    const QString number = exactRecord(text);
    if (!number.isEmpty()) {
        w_.router().route(number);
        return;
    }
    // As Enter in the search box: the results, or the message that there are none.
    w_.ui.searchBox->setEditText(text);
    w_.titleSearch().search();
}

} // namespace reader
