/*
 * Switches the catalogue's side panel between its tree and its list, and replays a search picked
 * from the history list. catalogueButton shows the tree and hides the search controls. listButton
 * fills the list through the window's shared main recordset, reading either the personal database
 * or st.listTable depending on the caption. historyDoubleClick reruns a saved query and brings the
 * list to the front. All of them share the window's State, chiefly sideView (1 for the tree, 2 for
 * the list), and connectControls wires them to their buttons so that their failures are logged
 * rather than passed on to the event loop.
 */
#include "entrypoints.h"

#include "failures.h"
#include "jet/connection.h"
#include "jet/error.h"
#include "jet/passwords.h"
#include "jet/recordset.h"
#include "jet/sqltext.h"
#include "look.h"
#include "mainwindow.h"
#include "program.h"
#include "resultlist.h"
#include "search/contentquery.h"
#include "search/keywordsql.h"
#include "search/searchcentre.h"
#include "store/layout.h"
#include "widgets/cataloguetree.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace reader {

// The personal database is named through jet::externalTable from its path and the personal
// password, so listButton can run the query on the program's own connection. Rows are sorted by
// name.
QString EntryPoints::personalListSql() {
    return "select name,xxbh from " +
           jet::externalTable(store::layout::programPath(Program::instance().dataRoot, store::layout::personalDatabase),
                              jet::Passwords::instance().personal, "percode") +
           "  order by name";
}

// Each of the five side buttons goes back to the default colour (an empty QColor) except the
// active one, which gets the highlight colour. Passing a button outside the five clears all of
// them.
void EntryPoints::highlight(QPushButton* active) {
    Controls& ui = w_.ui;
    for (QPushButton* b : {ui.treeButton, ui.listButton, ui.historyButton, ui.settingsButton, ui.autoRunButton})
        look::setBackColour(b, b == active ? look::fromBgr(look::highlightColour) : QColor());
}

void EntryPoints::catalogueButton() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    // Each step is wrapped on its own, so a control that throws is logged and the remaining steps
    // still switch the panel.
    tryStep([&] { ui.searchBox->hide(); });
    tryStep([&] { ui.indexList->hide(); });
    tryStep([&] { ui.autoRunTimer->stop(); });
    tryStep([&] { ui.clickRunsBox->show(); });
    tryStep([&] { ui.titlesOnlyBox->hide(); });
    tryStep([&] { ui.manualExpandBox->show(); });
    tryStep([&] { ui.showRecordPlaceBox->hide(); });
    tryStep([&] { highlight(ui.treeButton); });
    tryStep([&] { ui.catalogueTree->show(); });
    tryStep([&] { ui.resultList->hide(); });
    tryStep([&] { ui.resultScroll->hide(); });
    // The search history belongs to 历史: it would lie over the catalogue.
    tryStep([&] {
        ui.historyList->hide();
        ui.historyFrame->hide();
    });
    tryStep([&] { ui.tickerLabel->setText(ui.treeButton->toolTip() + QString(46, ' ')); });
    // sideView 1 marks the tree as shown; listButton reloads the list only when sideView is not
    // already 2.
    st.tickerOn = true;
    st.sideView = 1;
}

void EntryPoints::fillList() {
    ResultList::fill(w_, *w_.mainRecords);
}

// Its steps are not wrapped, so any throw ends the method; the handler in connectControls then
// closes mainRecords and shows the list.
void EntryPoints::listButton() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    Program& p = Program::instance();
    ui.historyList->hide();
    ui.historyFrame->hide();
    ui.searchBox->show();
    ui.searchButton->show();
    ui.advancedButton->show();
    ui.historyButton->setEnabled(true);
    for (QCheckBox* c : {ui.clickRunsBox, ui.titlesOnlyBox, ui.manualExpandBox, ui.showRecordPlaceBox})
        c->hide();
    ui.autoRunTimer->stop();
    jet::Recordset& rs = *w_.mainRecords;
    const QString caption = ui.catalogueCaption->text();
    // The caption must match exactly. For the personal list the search buttons are disabled, and
    // an empty result closes the recordset and leaves the list as it was.
    if (caption == "我的代码") {
        ui.searchButton->setEnabled(false);
        ui.advancedButton->setEnabled(false);
        st.treeSql = personalListSql();
        rs.close();
        rs.open(st.treeSql, p.connection());
        if (rs.recordCount() < 1) {
            rs.close();
        } else {
            fillList();
            st.homeDocument = store::layout::programPath(p.documentRoot, store::layout::homeDocument);
            ui.resultList->show();
        }
    } else if (caption == " 检索 ") {
        ui.searchButton->setEnabled(false);
        ui.advancedButton->setEnabled(false);
    } else if (st.sideView != 2) {
        if (p.connection().isOpen()) {
            rs.close();
            try {
                openOnContent(rs, " select name,xxbh,link  from " + st.listTable);
                fillList();
            } catch (const jet::Error&) {
                logCaught();
                // The catalogue said that the table cannot be read; the search box still opens, and its
                // searches read the search databases.
                rs.close();
                ui.resultList->clear();
            }
        }
        ui.resultList->show();
        ui.catalogueTree->hide();
        highlight(ui.listButton);
    }
    // These run on every branch, including the two caption cases, so the list always ends up shown
    // and the next click skips the reload.
    ui.catalogueTree->hide();
    ui.resultList->show();
    ui.resultScroll->show();
    st.sideView = 2;
}

void EntryPoints::historyDoubleClick() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    if (ui.sourceCodeBox)
        ui.sourceCodeBox->hide();
    const int row = ui.historyList->currentRow();
    // Only rows after the first act. The first row, and no selection (-1), go straight to the
    // expand step.
    if (row > 0) {
        // The listing keeps each row's whole search text: a text with blanks, or one the line cuts
        // short, is searched as it was saved.
        const QListWidgetItem* item = ui.historyList->item(row);
        const QString saved = item->data(Qt::UserRole).toString();
        // With no saved text, the first word of the shown text is used; for example, "  word 12
        // hits" searches "word".
        const QString text = saved.isEmpty() ? item->text().trimmed().section(' ', 0, 0) : saved;
        ui.historyList->hide();
        keywordsql::Query query;
        if (keywordsql::fromHistoryText(text, query)) {
            // A multi-keyword query runs again with its joins.
            w_.searchCentre().rerun(text);
        } else {
            ui.searchBox->setEditText(text);
            // The title search of the search centre runs as its button does.
            ui.searchButton->click();
        }
        // The results are what the user asked for: the list comes out from behind the history.
        ui.catalogueTree->hide();
        ui.resultList->show();
        ui.resultList->raise();
        // The auto-run button is left out of this loop, so its colour stays as it was, unlike with
        // highlight().
        for (QPushButton* b : {ui.treeButton, ui.historyButton, ui.settingsButton})
            look::setBackColour(b, QColor());
        look::setBackColour(ui.listButton, look::fromBgr(look::highlightColour));
        ui.searchButton->show();
        ui.advancedButton->show();
        ui.searchBox->show();
        ui.historyFrame->hide();
        st.sideView = 2;
    }
    // Unless the user expands by hand, the first two nodes are opened, bounded by nodeCount so
    // that a smaller tree opens only the nodes it has.
    if (!st.manualExpand) {
        for (int node = 1; node <= 2 && node <= ui.catalogueTree->nodeCount(); ++node)
            ui.catalogueTree->setNodeExpanded(node, true);
    }
}

void EntryPoints::connectControls() {
    Controls& ui = w_.ui;
    // Not wrapped: catalogueButton catches each of its own steps.
    QObject::connect(ui.treeButton, &QPushButton::clicked, ui.mainWindow, [this] { catalogueButton(); });
    QObject::connect(ui.listButton, &QPushButton::clicked, ui.mainWindow, [this] {
        try {
            listButton();
        } catch (...) {
            logCaught();
            // A database that cannot be read leaves the list as it was.
            w_.mainRecords->close();
            w_.ui.resultList->show();
        }
    });
    // Any failure is only logged; the history list may already be hidden by then.
    QObject::connect(ui.historyList, &QListWidget::itemDoubleClicked, ui.mainWindow, [this] {
        try {
            historyDoubleClick();
        } catch (...) {
            logCaught();
        }
    });
}

} // namespace reader
