/*
 * Drives the search box. Each edit either refills the result list from the content or, in the
 * index side view, fills a suggestion list from an index database chosen by the text's prefix. Two
 * key filters route Enter, Escape and Down between the box and the list. A focus watcher and an
 * application-wide click filter close the list once neither widget owns the focus or the click.
 * Choosing a suggestion puts it in the box and runs the title search. Suggestions reuse the main
 * record set and can leave the shared connection on an index database.
 */
#include "indexsearch.h"

#include "../failures.h"
#include "../mainwindow.h"
#include "../program.h"
#include "../resultlist.h"
#include "contentquery.h"
#include "jet/connection.h"
#include "jet/passwords.h"
#include "jet/recordset.h"
#include "jet/sqltext.h"
#include "searchsql.h"
#include "titlesearch.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <functional>

namespace reader {

namespace {
// Key presses of the search box and the suggestion list.
class KeyFilter : public QObject {
public:
    KeyFilter(QObject* parent, std::function<bool(int)> onKey) : QObject(parent), onKey_(std::move(onKey)) {}
    // Returning true swallows the key; if the handler throws, the exception is logged and the key
    // is swallowed as well.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        try {
            return onKey_(key);
        } catch (...) {
            logCaught();
            return true;
        }
    }

private:
    std::function<bool(int)> onKey_;
};

// Mouse presses anywhere in the program, while the suggestions are open.
class ClickOutside : public QObject {
public:
    ClickOutside(QObject* parent, std::function<void(QObject*)> onPress)
        : QObject(parent), onPress_(std::move(onPress)) {}
    // This filter only watches: it always returns false, so every press still reaches its target.
    bool eventFilter(QObject* target, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress && target->isWidgetType())
            tryStep([&] { onPress_(target); });
        return false;
    }

private:
    std::function<void(QObject*)> onPress_;
};

bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}
} // namespace

void IndexSearch::connectControls() {
    Controls& ui = w_.ui;
    ui.searchBox->setToolTip("在输入框输入查询内容，回车或单击“搜索”按纽，即可进行查询。");
    QObject::connect(ui.searchBox, &QComboBox::editTextChanged, ui.mainWindow, guarded([this] { textChanged(); }));
    // One filter sits on both the combo box and its line edit, which receives the key presses
    // while the user is editing.
    auto* boxKeys = new KeyFilter(ui.searchBox, [this](int key) { return boxKeyDown(key); });
    ui.searchBox->installEventFilter(boxKeys);
    if (ui.searchBox->lineEdit())
        ui.searchBox->lineEdit()->installEventFilter(boxKeys);
    QObject::connect(ui.indexList, &QListWidget::itemDoubleClicked, ui.mainWindow,
                     guarded([this] { suggestionDoubleClick(); }));
    // In the list, Escape closes it and gives the focus back to the box, and Enter takes the
    // current term; every other key keeps its normal list behaviour.
    ui.indexList->installEventFilter(new KeyFilter(ui.indexList, [this](int key) {
        if (key == Qt::Key_Escape) {
            closeSuggestions();
            w_.ui.searchBox->setFocus();
            return true;
        }
        if (!isEnter(key))
            return false;
        suggestionEnter();
        return true;
    }));
    // The list lies over the results: it goes when the box and the list lose the focus, or on a click
    // anywhere else.
    // Both end with this unit, which goes before the window's widgets.
    context_ = std::make_unique<QObject>();
    QObject::connect(qApp, &QApplication::focusChanged, context_.get(), [this](QWidget*, QWidget* now) {
        if (!w_.ui.indexList->isHidden() && !ownsSuggestions(now))
            closeSuggestions();
    });
    qApp->installEventFilter(new ClickOutside(context_.get(), [this](QObject* target) {
        if (!w_.ui.indexList->isHidden() && !ownsSuggestions(qobject_cast<QWidget*>(target)))
            closeSuggestions();
    }));
}

bool IndexSearch::ownsSuggestions(const QWidget* widget) const {
    const Controls& ui = w_.ui;
    // A widget inside the list or the box, at any depth, counts as theirs; a null widget, as when
    // the focus leaves the program, does not.
    for (const QWidget* x = widget; x; x = x->parentWidget())
        if (x == ui.indexList || x == ui.searchBox)
            return true;
    return false;
}

void IndexSearch::closeSuggestions() {
    w_.ui.indexList->hide();
}

IndexSearch::IndexSearch(MainWindow& w) : w_(w) {}
IndexSearch::~IndexSearch() = default;

void IndexSearch::textChanged() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    const QString caption = ui.catalogueCaption->text();
    const QString text = ui.searchBox->currentText();
    jet::Recordset& rs = *w_.mainRecords;
    // The catalogue caption picks the mode. The first caption queries all centres, and the second
    // rebuilds the personal code table and filters it. Any other caption shows suggestions only
    // when they are enabled and side view 2 is shown.
    if (caption == " 检索 ") {
        st.treeSql = searchsql::allCentres(text);
        rs.close();
        openOnContent(rs, st.treeSql);
        fillResults();
    } else if (caption == "我的代码") {
        st.personalCodeTable =
            searchsql::personalCodeTable(Program::instance().dataRoot, jet::Passwords::instance().personal);
        st.treeSql = searchsql::personalFilter(st.personalCodeTable, text);
        rs.close();
        openOnContent(rs, st.treeSql);
        fillResults();
    } else if (st.indexSuggestions && st.sideView == 2) {
        suggest();
    }
}

void IndexSearch::fillResults() {
    Controls& ui = w_.ui;
    jet::Recordset& rs = *w_.mainRecords;
    // An empty result closes the record set and leaves the result list as it was.
    if (rs.recordCount() <= 0) {
        rs.close();
        return;
    }
    ResultList::fill(w_, rs);
    ui.resultList->show();
}

void IndexSearch::suggest() {
    Controls& ui = w_.ui;
    const QString text = ui.searchBox->currentText();
    if (text.trimmed().isEmpty()) {
        ui.indexList->hide();
        return;
    }
    Program& p = Program::instance();
    // The prefix picks both the index database and the suggestion query.
    const QString prefix = searchsql::suggestionPrefix(text);
    jet::Connection& c = p.connection();
    // Keystrokes that keep the first letter ask the same database: opening it again would cost more than the
    // query.
    const QString target =
        jet::connectionString(searchsql::indexDatabase(p.dataRoot, prefix), jet::Passwords::instance().index);
    // The connection is moved only when its string differs; a closed connection is also opened
    // here.
    if (!c.isOpen() || c.connectionString() != target)
        c.open(target);
    jet::Recordset& rs = *w_.mainRecords;
    rs.close();
    rs.open(searchsql::suggestions(prefix), c);
    const bool found = rs.recordCount() > 0;
    if (found) {
        QStringList terms;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            terms << rs.field("sy");
        ui.indexList->clear();
        ui.indexList->addItems(terms);
        // The list is narrower than many names: each says itself whole when pointed at.
        for (int i = 0; i < ui.indexList->count(); ++i)
            ui.indexList->item(i)->setToolTip(terms[i]);
    }
    rs.close();
    // A prefix without terms leaves an open list as it is, but does not bring back a closed one with the
    // terms of an earlier prefix.
    if (found) {
        ui.indexList->show();
        ui.indexList->raise();
    }
}

bool IndexSearch::boxKeyDown(int key) {
    Controls& ui = w_.ui;
    if (isEnter(key)) {
        closeSuggestions();
        // Enter always closes the list, runs the title search and consumes the key.
        guarded([this] { w_.titleSearch().search(); })();
        return true;
    }
    if (key == Qt::Key_Escape && !ui.indexList->isHidden()) {
        closeSuggestions();
        return true;
    }
    // Down moves the focus into the open list and selects its first row when no row is current.
    if (key == Qt::Key_Down && !ui.indexList->isHidden()) {
        ui.indexList->setFocus();
        if (ui.indexList->currentRow() < 0 && ui.indexList->count() > 0)
            ui.indexList->setCurrentRow(0);
        return true;
    }
    // Other keys, and Escape or Down while the list is closed, go on to the box.
    return false;
}

void IndexSearch::suggestionDoubleClick() {
    Controls& ui = w_.ui;
    QListWidgetItem* item = ui.indexList->currentItem();
    ui.indexList->hide();
    // A double click with no current item only closes the list.
    if (!item)
        return;
    const QString term = item->text();
    tryStep([&] { ui.searchBox->setEditText(term); });
    // Putting the term in the box suggests again; the chosen term closes the list for good.
    tryStep([&] { w_.titleSearch().search(); });
    ui.indexList->hide();
}

void IndexSearch::suggestionEnter() {
    Controls& ui = w_.ui;
    QListWidgetItem* item = ui.indexList->currentItem();
    if (item) {
        const QString term = item->text();
        tryStep([&] { ui.searchBox->setEditText(term); });
        tryStep([&] { w_.titleSearch().search(); });
    }
    // Enter hides the list only after the search, so a list reopened by the new box text is closed
    // as well.
    ui.indexList->hide();
}

} // namespace reader
