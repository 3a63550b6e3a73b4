/*
 * Shows the search-history listing in place of the search controls and the catalogue. It reads the
 * howsearch table through a connection this unit owns. open hides the search widgets, marks the
 * history button, stops the auto-run timer and then builds the list. combo299free runs the query
 * again whenever the filter text or the order changes. Row 0 is the header, and every other row
 * keeps its full search text under Qt::UserRole.
 */
#include "historylisting.h"

#include "../failures.h"
#include "../look.h"
#include "../mainwindow.h"
#include "../program.h"
#include "historycolumns.h"
#include "historylines.h"
#include "jet/connection.h"
#include "jet/passwords.h"
#include "jet/recordset.h"
#include "jet/sqltext.h"
#include "store/layout.h"
#include "widgets/cataloguetree.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

namespace reader {

HistoryListing::HistoryListing(MainWindow& w) : w_(w) {}
HistoryListing::~HistoryListing() = default;

QString HistoryListing::historyDatabase() {
    return store::layout::programPath(Program::instance().dataRoot, store::layout::historyDatabase);
}

void HistoryListing::open() {
    Controls& ui = w_.ui;
    // Each widget is hidden in its own tryStep, so one failing widget does not stop the others
    // from being hidden.
    for (QWidget* x : {static_cast<QWidget*>(ui.searchBox), static_cast<QWidget*>(ui.searchButton),
                       static_cast<QWidget*>(ui.advancedButton), static_cast<QWidget*>(ui.indexList),
                       static_cast<QWidget*>(ui.resultList), static_cast<QWidget*>(ui.resultScroll),
                       static_cast<QWidget*>(ui.catalogueTree), static_cast<QWidget*>(ui.advancedMenu)})
        tryStep([&] { x->hide(); });
    for (QPushButton* b : {ui.treeButton, ui.listButton, ui.historyButton, ui.settingsButton, ui.autoRunButton})
        tryStep(
            [&] { look::setBackColour(b, b == ui.historyButton ? look::fromBgr(look::highlightColour) : QColor()); });
    ui.autoRunTimer->stop();
    ui.historyFrame->show();
    ui.historyFrame->raise();
    ui.historyList->show();
    ui.historyList->raise();
    combo299free();
}

void HistoryListing::combo299free() {
    Controls& ui = w_.ui;
    // A connection of its own: the shared one stays on the content for the other units.
    if (!connection_)
        connection_ = std::make_unique<jet::Connection>();
    // The connection is created once and opened on first use; a closed connection is opened again
    // on the next listing.
    if (!connection_->isOpen())
        connection_->open(jet::connectionString(historyDatabase(), jet::Passwords::instance().index));
    // The first order option lists by count; any other state lists by date.
    const bool byCount = ui.historyOrder[0]->isChecked();
    jet::Recordset rs;
    rs.open(historylines::query(ui.historyFilter->currentText(), byCount), *connection_);
    const QStringList names = rs.fieldNames();
    // The columns are found by name, so their order in the query does not matter.
    const int name = int(names.indexOf(QStringLiteral("name")));
    const int date = int(names.indexOf(QStringLiteral("datehow")));
    const int count = int(names.indexOf(QStringLiteral("readhow")));
    QStringList lines{historylines::header()};
    // texts runs parallel to lines, with an empty entry for the header, so texts[i] belongs to row
    // i.
    QStringList texts{QString()};
    lines.reserve(rs.recordCount() + 1);
    texts.reserve(rs.recordCount() + 1);
    for (; !rs.eof(); rs.moveNext()) {
        const QString text = rs.field(name);
        lines << historylines::line(text, rs.field(date), rs.field(count), !byCount);
        texts << text;
    }
    rs.close();
    QListWidget* list = ui.historyList;
    // Columns that line up whatever the font makes of the padding.
    if (!dynamic_cast<HistoryColumns*>(list->itemDelegate()))
        list->setItemDelegate(new HistoryColumns(list));
    list->clear();
    list->addItems(lines);
    {
        // The whole search text of each row, for the double click (the line may cut it short). It
        // is not shown, so the view need not hear of it.
        const QSignalBlocker quiet(list->model());
        // The loop starts at 1, so the header row gets no search text.
        for (int i = 1; i < lines.size(); ++i)
            list->item(i)->setData(Qt::UserRole, texts[i]);
    }
}

void HistoryListing::connectControls() {
    Controls& ui = w_.ui;
    QObject::connect(ui.historyButton, &QPushButton::clicked, ui.mainWindow, guarded([this] { open(); }));
    // Every edit of the filter text queries the database again.
    QObject::connect(ui.historyFilter, &QComboBox::editTextChanged, ui.mainWindow, guarded([this] { combo299free(); }));
    for (QRadioButton* o : ui.historyOrder)
        QObject::connect(o, &QRadioButton::clicked, ui.mainWindow, guarded([this] { combo299free(); }));
}

} // namespace reader
