#include "outsidelookup.h"

#include "jet/connection.h"
#include "mainwindow.h"
#include "program.h"
#include "router.h"
#include "search/exactmatch.h"
#include "search/titlesearch.h"

#include <QComboBox>

namespace reader {

QString OutsideLookup::exactRecord(const QString& text) const {
    jet::Connection c;
    c.open(Program::instance().mainConnectionString());
    return exactmatch::record(c, text, exactmatch::allTables());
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
