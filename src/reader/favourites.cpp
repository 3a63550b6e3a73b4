/*
 * Keeps the user's favourite documents in a database of their own. Names are listed in
 * favouritesList and document codes in st.favouriteCodes, in the same row order, and open and
 * remove index both by row. load reads every kept favourite once. add reads the shown record's
 * name and number from the main content database, asks the user for a name, rejects duplicates and
 * inserts the new row in a transaction. open checks that the code is still kept before routing to
 * it, and remove deletes the matching row. Each database use opens connection_ and closes it
 * again, and any failure goes through databaseFailed, which closes both and tells the user.
 */
#include "favourites.h"

#include "failures.h"
#include "jet/connection.h"
#include "jet/passwords.h"
#include "jet/recordset.h"
#include "jet/sqltext.h"
#include "mainwindow.h"
#include "popuppanel.h"
#include "program.h"
#include "router.h"
#include "store/layout.h"
#include "transaction.h"
#include "usersql.h"
#include "widgets/dialogs.h"
#include "widgets/twips.h"

#include <QFrame>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

namespace reader {

using widgets::Dialogs;

namespace {
// Shown both for favourites database failures and when add cannot read the shown record from the
// content database.
const char* const unavailable = "收藏数据库无法打开或写入,收藏没有改变!!";
}

// The connection exists from construction on but is opened only around each use.
Favourites::Favourites(MainWindow& w) : w_(w), connection_(std::make_unique<jet::Connection>()) {}
Favourites::~Favourites() = default;

QString Favourites::databasePath() {
    return store::layout::programPath(Program::instance().dataRoot, store::layout::favouritesDatabase);
}

void Favourites::connectControls() {
    Controls& ui = w_.ui;
    QObject::connect(ui.addFavourite, &QPushButton::clicked, ui.mainWindow, guarded([this] { add(); }));
    QObject::connect(ui.deleteFavourite, &QPushButton::clicked, ui.mainWindow, guarded([this] { remove(); }));
    QObject::connect(ui.closeFavourites, &QPushButton::clicked, ui.mainWindow, guarded([this] { close(); }));
    QObject::connect(ui.favouritesList, &QListWidget::itemClicked, ui.mainWindow,
                     guarded([this] { open(w_.ui.favouritesList->currentRow()); }));
}

void Favourites::openDatabase() {
    connection_->open(jet::connectionString(databasePath(), jet::Passwords::instance().main));
}

// Each close is tried on its own, so a close that throws still lets the user be told.
void Favourites::databaseFailed() {
    tryStep([&] { w_.favouritesRecordset->close(); });
    tryStep([&] { connection_->close(); });
    Dialogs::message(unavailable, {}, Dialogs::Buttons::Ok, w_.ui.mainWindow);
}

// loaded_ is set only after a full read, so a failed load is tried again on the next call.
bool Favourites::load() {
    if (loaded_)
        return true;
    Controls& ui = w_.ui;
    // Rows are gathered into locals first, so a failure partway through leaves the list and
    // favouriteCodes untouched.
    QStringList names, codes;
    jet::Recordset& rs = *w_.favouritesRecordset;
    try {
        openDatabase();
        rs.open(usersql::allFavourites(), *connection_);
        for (; !rs.eof(); rs.moveNext()) {
            names << rs.field("cellname");
            codes << rs.field("xxbh");
        }
        rs.close();
        connection_->close();
    } catch (...) {
        logCaught();
        databaseFailed();
        return false;
    }
    // Names and codes are filled in the same order, keeping row i of the list matched to code i.
    ui.favouritesList->clear();
    for (const QString& name : names)
        addEntry(name);
    w_.st.favouriteCodes = codes;
    loaded_ = true;
    return true;
}

void Favourites::showPanel() {
    if (!load())
        return;
    // Nothing stays highlighted that "删除收藏" would not delete.
    if (!w_.ui.deleteFavourite->isEnabled())
        clearChoice();
    showOverDocument(w_.ui, w_.ui.favouritesPanel);
}

void Favourites::add() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    const QString code = w_.router().shownRecord();
    if (code.isEmpty()) {
        Dialogs::message("请选择要收藏的文件!!", {}, Dialogs::Buttons::Ok, ui.mainWindow);
        return;
    }
    // A code with no table is dropped silently.
    const QString table = usersql::centreTable(code);
    if (table.isEmpty())
        return;

    QString name, number;
    jet::Recordset& rs = *w_.mainRecords;
    try {
        // mainRecords is shared, so whatever it held is closed before it is reused. A record that
        // is no longer found ends the add quietly.
        rs.close();
        rs.open(usersql::keptRecord(table, code), Program::instance().mainConnection());
        if (rs.recordCount() < 1) {
            rs.close();
            return;
        }
        name = rs.field("name");
        number = rs.field("xxbh");
        rs.close();
    } catch (...) {
        logCaught();
        tryStep([&] { rs.close(); });
        Dialogs::message(unavailable, {}, Dialogs::Buttons::Ok, ui.mainWindow);
        return;
    }
    // The duplicate checks need the favourites of earlier runs in the list.
    if (!load())
        return;

    // The dialog's position is in twips; with no primary screen it stays at (0,0).
    QPoint centre;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        centre = QPoint(widgets::twips::fromPixels(screen->size().width()) / 2,
                        widgets::twips::fromPixels(screen->size().height()) / 2);
    const QString answer = Dialogs::input("请输入要收藏的内容名称", "OrvaneDexlore", name, centre, ui.mainWindow);
    // The checks run in this order: the name is checked first, then the document, then emptiness.
    // An empty answer therefore shows the empty-name message only when no entry is named empty and
    // the document is not kept already.
    for (int i = 0; i < ui.favouritesList->count(); ++i) {
        if (ui.favouritesList->item(i)->text() == answer) {
            Dialogs::message("收藏名称已存在,请重新输入要收藏内容的名称!!", {}, Dialogs::Buttons::Ok, ui.mainWindow);
            return;
        }
    }
    // Each document can be kept once, whatever name it was given.
    if (st.favouriteCodes.contains(number)) {
        Dialogs::message("收藏文件已存在,请重新选择要收藏的文件!!", {}, Dialogs::Buttons::Ok, ui.mainWindow);
        return;
    }
    if (answer.isEmpty()) {
        Dialogs::message("数据不能为空!!", {}, Dialogs::Buttons::Ok, ui.mainWindow);
        return;
    }

    jet::Recordset& kept = *w_.favouritesRecordset;
    try {
        openDatabase();
        // The row is added through the full favourites query; an empty name or number leaves its
        // field unset.
        inTransaction(*connection_, [&] {
            kept.open(usersql::allFavourites(), *connection_);
            kept.addNew();
            if (!name.isEmpty())
                kept.setField("name", name);
            if (!number.isEmpty())
                kept.setField("xxbh", number);
            kept.setField("cellname", answer);
            kept.update();
        });
        kept.close();
        connection_->close();
    } catch (...) {
        logCaught();
        databaseFailed();
        return;
    }
    // The list and codes change only after the insert succeeds, so they stay aligned with the
    // table.
    addEntry(answer);
    st.favouriteCodes << number;
}

void Favourites::open(int row) {
    Controls& ui = w_.ui;
    // Delete is enabled on every click, even when the bounds check below returns.
    ui.deleteFavourite->setEnabled(true);
    // The row is checked against favouriteCodes as well, so a list longer than the codes cannot
    // index past them.
    if (ui.favouritesList->count() == 0 || row < 0 || row >= w_.st.favouriteCodes.size())
        return;
    const QString code = w_.st.favouriteCodes[row];
    jet::Recordset& rs = *w_.favouritesRecordset;
    bool kept = false;
    try {
        openDatabase();
        rs.open(usersql::favouriteByCode(code), *connection_);
        kept = rs.recordCount() > 0;
        rs.close();
        connection_->close();
    } catch (...) {
        logCaught();
        databaseFailed();
        return;
    }
    // A code no longer in the table opens nothing, and its list entry stays.
    if (!kept)
        return;
    w_.router().route(code);
    // The catalogue selection follows only when routing actually showed this code.
    if (w_.router().shownRecord() == code)
        w_.router().selectInCatalogue(code);
}

void Favourites::remove() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    const int row = ui.favouritesList->currentRow();
    if (ui.favouritesList->count() == 0 || row < 0 || row >= st.favouriteCodes.size())
        return;
    const QString name = ui.favouritesList->item(row)->text();
    const QString code = st.favouriteCodes[row];
    jet::Recordset& rs = *w_.favouritesRecordset;
    try {
        openDatabase();
        rs.open(usersql::favouriteByName(name), *connection_);
        // Names are unique by the adding rule, but a table kept elsewhere may repeat one: the
        // entry's own document decides.
        while (!rs.eof() && rs.field("xxbh") != code)
            rs.moveNext();
        if (rs.eof()) {
            rs.close();
            connection_->close();
            return;
        }
        inTransaction(*connection_, [&] { rs.deleteCurrent(); });
        rs.close();
        connection_->close();
    } catch (...) {
        logCaught();
        databaseFailed();
        return;
    }
    // takeItem hands over the item, which is then freed; removeAt keeps the codes aligned with the
    // list.
    delete ui.favouritesList->takeItem(row);
    st.favouriteCodes.removeAt(row);
    clearChoice();
}

void Favourites::addEntry(const QString& name) {
    auto* item = new QListWidgetItem(name, w_.ui.favouritesList);
    // A name wider than the list is cut short there; the tip shows it whole.
    item->setToolTip(name);
}

void Favourites::clearChoice() {
    Controls& ui = w_.ui;
    ui.favouritesList->clearSelection();
    // With no current item, currentRow becomes -1, so remove does nothing until another entry is
    // clicked.
    ui.favouritesList->setCurrentItem(nullptr);
    ui.deleteFavourite->setEnabled(false);
}

void Favourites::close() {
    w_.ui.favouritesPanel->hide();
    clearChoice();
}

} // namespace reader
