/*
 * Runs the quick title search from the search box and handles clicks on its result list and on the
 * panel title. search builds the SQL for the current table and chooses sources, either the keyword
 * search databases or the table read directly. It then finds an exact-match record for the text
 * and hands both to the search centre, which fills the list and reports the outcome. resultClick
 * routes a chosen code to its page, or opens a file for "我的代码" entries. Three connections are
 * kept: list_ reads the table-backed list, exact_ serves exact matches and tool tips, and adodc1_
 * holds the panel's list recordset.
 */
#include "titlesearch.h"

#include "../browsing.h"
#include "../failures.h"
#include "../mainwindow.h"
#include "../notes.h"
#include "../program.h"
#include "../resultlist.h"
#include "../router.h"
#include "../treebuilders.h"
#include "../viewer.h"
#include "../windowlayout.h"
#include "advancedmenu.h"
#include "contentquery.h"
#include "entryplace.h"
#include "exactmatch.h"
#include "jet/connection.h"
#include "jet/cursor.h"
#include "jet/error.h"
#include "jet/passwords.h"
#include "jet/recordset.h"
#include "keywordsearch.h"
#include "resultcount.h"
#include "searchcentre.h"
#include "searchsql.h"
#include "store/layout.h"
#include "widgets/dialogs.h"
#include "widgets/webbrowser.h"

#include <QComboBox>
#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolTip>
#include <functional>

namespace reader {

namespace {
// Passed to tellOutcome as the message when a title search shows nothing.
const char* const noTitleMatch = "标题中没有检索到您需要的数据!!";

// Clicks on the panel title, which is a plain label.
class ClickFilter : public QObject {
public:
    ClickFilter(QObject* parent, std::function<void()> onClick) : QObject(parent), onClick_(std::move(onClick)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        // Acts on a left-button release and always returns false, so the label still gets the
        // event.
        if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            guarded(onClick_)();
        return false;
    }

private:
    std::function<void()> onClick_;
};

// Each result entry's tool tip, made when it is asked for: a list holds tens of thousands.
class EntryTips : public QObject {
public:
    EntryTips(QListWidget* list, std::function<QString(int row)> tipOf)
        : QObject(list), list_(list), tipOf_(std::move(tipOf)) {}
    // Builds the tip only when one is asked for, one row at a time.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ToolTip)
            return false;
        auto* help = static_cast<QHelpEvent*>(event);
        QListWidgetItem* item = list_->itemAt(help->pos());
        // Over empty space the event passes on, and the list shows its own tip.
        if (!item)
            return false; // the list's own tip
        QString tip;
        // tip is set only when tipOf_ returns a value. An empty tip returns false and leaves the
        // default tip.
        tryStep([&] { tip = tipOf_(list_->row(item)); });
        if (tip.isEmpty())
            return false;
        // The tip stays while the pointer is inside the item's rectangle.
        QToolTip::showText(help->globalPos(), tip, list_->viewport(), list_->visualItemRect(item));
        return true;
    }

private:
    QListWidget* list_;
    std::function<QString(int)> tipOf_;
};

} // namespace

TitleSearch::TitleSearch(MainWindow& w)
    : w_(w), adodc1_(std::make_unique<jet::Recordset>()), list_(std::make_unique<jet::Connection>()),
      exact_(std::make_unique<jet::Connection>()) {}
TitleSearch::~TitleSearch() = default;

void TitleSearch::connectControls() {
    Controls& ui = w_.ui;
    ui.searchButton->setToolTip(
        "能进行3个关键字以内查询，用空格分隔关键字，如查询关键字“sql”和“group”，在输入框输入sql "
        "group，回车或单击“搜索”按纽，即可进行查询。");
    QObject::connect(ui.searchButton, &QPushButton::clicked, ui.mainWindow, guarded([this] { search(); }));
    QObject::connect(ui.resultList, &QListWidget::itemClicked, ui.mainWindow, guarded([this] { resultClick(); }));
    ui.catalogueCaption->installEventFilter(new ClickFilter(ui.catalogueCaption, [this] { panelTitleClick(); }));
    // The label shows the list's entry count together with the caption.
    new ResultCount(ui.resultCountLabel, ui.resultList, ui.catalogueCaption);
    ui.resultList->viewport()->installEventFilter(
        new EntryTips(ui.resultList, [this](int row) { return entryTip(row); }));
}

QString TitleSearch::entryTip(int row) {
    const State& st = w_.st;
    QListWidgetItem* item = w_.ui.resultList->item(row);
    // No tip for rows without a code or for the personal code list, whose codes are not record
    // codes.
    if (!item || row >= st.resultCodes.size() || w_.ui.catalogueCaption->text() == "我的代码")
        return {};
    const QVariant own = item->data(Qt::UserRole);
    // UserRole holds the entry's own title when its text also shows the centre. Otherwise the text
    // is the title.
    const QString title = own.isValid() ? own.toString() : item->text();
    return entryplace::toolTip(exactConnection(), st.resultCodes[row], title);
}

jet::Connection& TitleSearch::exactConnection() {
    const QString target = Program::instance().mainConnectionString();
    // Reopens only when the connection is closed or the main connection string has changed.
    if (!exact_->isOpen() || exact_->connectionString() != target)
        exact_->open(target);
    return *exact_;
}

void TitleSearch::search() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    Program& p = Program::instance();
    jet::Recordset& rs = *w_.mainRecords;
    const QString text = ui.searchBox->currentText();
    // The search replaces the page: a note being typed is asked about first.
    if (!w_.notes().mayLeave(QString()))
        return;
    // The suggestions would lie over the results.
    ui.indexList->hide();
    // The typed text becomes the first word to highlight on the pages shown.
    st.highlightWords[0] = text;
    st.treeSql = searchsql::titleSearch(st.currentTable, text);
    st.centreListQuery = searchsql::centreList(st.currentTable);
    st.centreSortedQuery = searchsql::centreSorted(st.currentTable);
    rs.close();
    // Searches in a row would decode the same picture each time.
    const QString placeholder = store::layout::programPath(p.documentRoot, store::layout::welcomePicture);
    // The welcome picture is loaded only when it is not already shown.
    if (ui.documentBrowser->locationPath() != placeholder)
        browse(ui.documentBrowser, placeholder);
    w_.searchCentre().recordSearch(text);

    const AdvancedMenu& menu = w_.advancedMenu();
    // rangeMode "a" searches every centre through its search database. Otherwise content mode on a
    // known centre uses that centre's database. Title mode, or a table that is not a centre, reads
    // the table directly with LIKE.
    const bool allCentres = menu.rangeMode() == "a";
    const bool titlesOnly = menu.fieldMode() == "m";
    const keywordsql::Centre* current = keywordsql::centreOfTable(st.currentTable);
    QList<ResultFeed::Source> sources;
    if (allCentres || (!titlesOnly && current)) {
        // Through the search databases and their index.
        const keywordsql::Query query{{text}, {}, titlesOnly};
        if (allCentres)
            for (const keywordsql::Centre& c : keywordsql::centres())
                sources << w_.searchCentre().keywords().source(query, c);
        else
            sources << w_.searchCentre().keywords().source(query, *current);
    } else {
        // The current table itself: its titles, or titles and marks when it has no search database.
        if (!titlesOnly)
            st.treeSql = searchsql::contentSearch(st.currentTable, text);
        Program& p = Program::instance();
        // A shared connection left on a database without the table goes back to the main content
        // database. The rows are read on a connection of the list's own: the router reopens the shared
        // one while the list is still being read.
        jet::Connection& shared = p.connection();
        // A trial open on the shared connection shows whether the query works there. If it fails,
        // the shared connection is reopened on the main content database.
        try {
            jet::Cursor trial;
            trial.open(st.treeSql, shared);
        } catch (const jet::Error&) {
            logCaught();
            shared.close();
            shared.open(p.mainConnectionString());
        }
        // The source reads through list_, which is opened on the shared connection's database but
        // is a separate connection.
        sources << ResultFeed::Source{{{st.treeSql, &listConnection(shared.connectionString())}}, current};
    }
    // The keyword's own page among the results ("GridView" names GridView 类): the list keeps its order
    // and shows that entry.
    QStringList tables;
    // The exact-match lookup searches all tables, the current centre's table, or the current
    // table's bare name, in that order of choice.
    if (allCentres)
        tables = exactmatch::allTables();
    else if (current)
        tables << current->table;
    else if (!keywordsql::bareTable(st.currentTable).isEmpty())
        tables << keywordsql::bareTable(st.currentTable);
    QString wanted;
    // A connection of its own: the list's may be on another database while it is read.
    tryStep([&] { wanted = exactmatch::record(exactConnection(), text, tables); });
    QList<const keywordsql::Centre*> unreadable;
    const int shown = w_.searchCentre().showResults(sources, unreadable, wanted);
    w_.searchCentre().tellOutcome(shown, unreadable, noTitleMatch);
}

jet::Connection& TitleSearch::listConnection(const QString& target) {
    // The same reopen rule as exactConnection, keyed on the target string.
    if (!list_->isOpen() || list_->connectionString() != target)
        list_->open(target);
    return *list_;
}

void TitleSearch::resultClick() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    Program& p = Program::instance();
    QListWidget* list = ui.resultList;
    const int row = list->currentRow();
    // Ignores clicks with no current row or a row beyond the stored codes.
    if (row < 0 || row >= st.resultCodes.size())
        return;
    const QString caption = ui.catalogueCaption->text();
    if (caption == "我的代码") {
        // Personal codes are trimmed before they go into the lookup.
        personalEntry(st.resultCodes[row].trimmed());
        return;
    }
    if (caption == "工具")
        return;

    const QString code = st.resultCodes[row];
    // Only codes whose digits 5 and 6 name a centre go through the lookup. There the row's title
    // becomes the list tip and its number is routed.
    const QString table = searchsql::centreTableOf(code);
    if (!table.isEmpty()) {
        if (!p.connection().isOpen())
            p.connection().open(p.mainConnectionString());
        jet::Recordset& rs = *w_.mainRecords;
        rs.close();
        openOnContent(rs, searchsql::centreLookup(table, code));
        if (rs.recordCount() > 0) {
            const QString name = rs.field("name");
            const QString number = rs.field("xxbh");
            rs.close();
            if (!name.isEmpty())
                list->setToolTip(name);
            w_.router().route(number);
        } else {
            rs.close();
        }
    }
    // Without clickOpens, the click only sets a hint to double-click.
    if (!st.clickOpens) {
        list->setToolTip("双击列表选项,查看选定内容");
        return;
    }
    if (list->count() == 0 || st.centreListQuery.isEmpty())
        return;
    // An entry that shows its centre keeps its own title beside it.
    const QVariant title = list->item(row)->data(Qt::UserRole);
    // The current title and key are set before route, so the route sees this entry.
    st.currentTitle = title.isValid() ? title.toString() : list->item(row)->text();
    st.currentKey = st.resultCodes[row];
    w_.router().route(st.currentKey);
    w_.viewer().scrollBy(0, 2000000);
    w_.viewer().scrollBy(0, -2000000);
    setBrowserVisible(ui.documentBrowser, true);
}

void TitleSearch::personalEntry(const QString& code) {
    Controls& ui = w_.ui;
    State& st = w_.st;
    Program& p = Program::instance();
    jet::Recordset& rs = *w_.mainRecords;
    rs.close();
    if (st.personalCodeTable.isEmpty())
        st.personalCodeTable = searchsql::personalCodeTable(p.dataRoot, jet::Passwords::instance().personal);
    openOnContent(rs, searchsql::personalRecord(st.personalCodeTable, code));
    if (rs.recordCount() <= 0) {
        rs.close();
        return;
    }
    // jblb gives the kind and bz the file name below the personal folder.
    const QString kind = rs.field("jblb");
    const QString file = rs.field("bz");
    rs.close();
    // The file name comes from the database: it must not lead out of the personal folder.
    if (!searchsql::staysBelow(file))
        return;
    const QString path = store::layout::programPath(p.dataRoot, store::layout::personalFolder) + "\\" + file;
    // Kinds ending in '1' open in the document browser. Others open in the work browser, with a
    // blank picture in the document browser.
    if (kind.endsWith('1')) {
        browse(ui.documentBrowser, path);
        setBrowserVisible(ui.documentBrowser, true);
        return;
    }
    browse(ui.workBrowser, path);
    browse(ui.documentBrowser, store::layout::programPath(p.documentRoot, store::layout::blankPicture));
}

void TitleSearch::panelTitleClick() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    Program& p = Program::instance();
    jet::Recordset& rs = *w_.mainRecords;
    const QString text = ui.searchBox->currentText();
    // Each step is wrapped on its own in tryStep rather than the whole sequence in one.
    tryStep([&] {
        // The panel click always switches to jszx and the 实例中心 caption, whatever table was
        // current.
        st.currentTable = "jszx";
        ui.catalogueCaption->setText("实例中心");
    });
    tryStep([&] { st.treeSql = searchsql::panelTree(st.currentTable, text); });
    tryStep([&] {
        st.centreListQuery = searchsql::panelList(st.currentTable, text);
        adodc1_->close();
        openOnContent(*adodc1_, st.centreListQuery);
    });
    tryStep([&] {
        rs.close();
        openOnContent(rs, st.treeSql);
    });
    // The tree is built from rs, which was just opened on treeSql.
    tryStep([&] { w_.trees().buildTreeFromRecords(); });
    tryStep([&] { browse(ui.documentBrowser, store::layout::programPath(p.dataRoot, store::layout::blankPicture)); });
    tryStep([&] { w_.windowLayout().refit(); });
    // Moves adodc1_ one row forward unless it is already at its end.
    tryStep([&] {
        if (!adodc1_->eof())
            adodc1_->moveNext();
    });
}

} // namespace reader
