#include "entrypoints.h"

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
#include "widgets/cataloguetree.h"
#include "widgets/steps.h"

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

using widgets::tryStep;

QString EntryPoints::personalListSql() {
    return "select name,xxbh from " +
           jet::externalTable(Program::instance().dataRoot + "\\个人资源管理\\per.mdb",
                              jet::Passwords::instance().personal, "percode") +
           "  order by name";
}

void EntryPoints::highlight(QPushButton* active) {
    Controls& ui = w_.ui;
    for (QPushButton* b : {ui.Command4, ui.Command8, ui.Command9, ui.Command10, ui.Command91})
        look::setBackColour(b, b == active ? look::fromBgr(look::highlightColour) : QColor());
}

void EntryPoints::catalogueButton() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    tryStep([&] { ui.Combo2->hide(); });
    tryStep([&] { ui.List5->hide(); });
    tryStep([&] { ui.Timer2->stop(); });
    tryStep([&] { ui.Check2[0]->show(); });
    tryStep([&] { ui.Check2[1]->hide(); });
    tryStep([&] { ui.Check3[0]->show(); });
    tryStep([&] { ui.Check3[1]->hide(); });
    tryStep([&] { highlight(ui.Command4); });
    tryStep([&] { ui.TreeView1->show(); });
    tryStep([&] { ui.datalist2->hide(); });
    tryStep([&] { ui.HScroll1->hide(); });
    tryStep([&] { ui.Label12->setText(ui.Command4->toolTip() + QString(46, ' ')); });
    st.tickerOn = "1";
    st.sideView = 1;
}

void EntryPoints::fillList() {
    ResultList::fill(w_, *w_.mainRecords);
}

void EntryPoints::listButton() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    Program& p = Program::instance();
    ui.dataList6->hide();
    ui.Frame99->hide();
    ui.Combo2->show();
    ui.Command3->show();
    ui.Command11->show();
    ui.Command9->setEnabled(true);
    for (QCheckBox* c : {ui.Check2[0], ui.Check2[1], ui.Check3[0], ui.Check3[1]})
        c->hide();
    ui.Timer2->stop();
    jet::Recordset& rs = *w_.mainRecords;
    const QString caption = ui.Label5->text();
    if (caption == "我的代码") {
        ui.Command3->setEnabled(false);
        ui.Command11->setEnabled(false);
        st.treeSql = personalListSql();
        rs.close();
        rs.open(st.treeSql, p.connection());
        if (rs.recordCount() < 1) {
            rs.close();
        } else {
            fillList();
            st.homeDocument = p.documentRoot + "\\9098787891\\main.htm";
            ui.datalist2->show();
        }
    } else if (caption == " 检索 ") {
        ui.Command3->setEnabled(false);
        ui.Command11->setEnabled(false);
    } else if (st.sideView != 2) {
        if (p.connection().isOpen()) {
            rs.close();
            try {
                openOnContent(rs, " select name,xxbh,link  from " + st.listTable);
                fillList();
            } catch (const jet::Error&) {
                // The catalogue said that the table cannot be read; the search box still opens, and its
                // searches read the search databases.
                rs.close();
                ui.datalist2->clear();
            }
        }
        ui.datalist2->show();
        ui.TreeView1->hide();
        highlight(ui.Command8);
    }
    ui.TreeView1->hide();
    ui.datalist2->show();
    ui.HScroll1->show();
    st.sideView = 2;
}

void EntryPoints::historyDoubleClick() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    if (ui.Text15)
        ui.Text15->hide();
    const int row = ui.dataList6->currentRow();
    if (row > 0) {
        // The listing keeps each row's whole search text: a text with blanks, or one the line cuts
        // short, is searched as it was saved.
        const QListWidgetItem* item = ui.dataList6->item(row);
        const QString saved = item->data(Qt::UserRole).toString();
        const QString text = saved.isEmpty() ? item->text().trimmed().section(' ', 0, 0) : saved;
        ui.dataList6->hide();
        keywordsql::Query query;
        if (keywordsql::fromHistoryText(text, query)) {
            // A multi-keyword query runs again with its joins.
            w_.searchCentre().rerun(text);
        } else {
            ui.Combo2->setEditText(text);
            // The title search of the search centre runs as its button does.
            ui.Command3->click();
        }
        // The results are what the user asked for: the list comes out from behind the history.
        ui.TreeView1->hide();
        ui.datalist2->show();
        ui.datalist2->raise();
        for (QPushButton* b : {ui.Command4, ui.Command9, ui.Command10})
            look::setBackColour(b, QColor());
        look::setBackColour(ui.Command8, look::fromBgr(look::highlightColour));
        ui.Command3->show();
        ui.Command11->show();
        ui.Combo2->show();
        ui.Frame99->hide();
        st.sideView = 2;
    }
    if (st.manualExpand == "0") {
        for (int node = 1; node <= 2 && node <= ui.TreeView1->nodeCount(); ++node)
            ui.TreeView1->setNodeExpanded(node, true);
    }
}

void EntryPoints::connectControls() {
    Controls& ui = w_.ui;
    QObject::connect(ui.Command4, &QPushButton::clicked, ui.frmmain, [this] { catalogueButton(); });
    QObject::connect(ui.Command8, &QPushButton::clicked, ui.frmmain, [this] {
        try {
            listButton();
        } catch (...) {
            // A database that cannot be read leaves the list as it was.
            w_.mainRecords->close();
            w_.ui.datalist2->show();
        }
    });
    QObject::connect(ui.dataList6, &QListWidget::itemDoubleClicked, ui.frmmain, [this] {
        try {
            historyDoubleClick();
        } catch (...) {
        }
    });
}

} // namespace reader
