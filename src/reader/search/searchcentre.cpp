/*
 * Runs the search centre's multi-keyword query and switches the left pane between the query view
 * and the result view. frameQuery builds a keywordsql::Query from the three keyword boxes and the
 * join options. runQuery records the search, turns each ticked range centre into a ResultFeed
 * source and starts the feed. Each search is written to the search history. When the write must
 * wait, a single-shot timer retries it after 3 seconds, and a history that can only be read is
 * reported once. tellOutcome picks the message that follows a run: a keyword too long, centres
 * that cannot be read, or no match.
 */
#include "searchcentre.h"

#include "../failures.h"
#include "../look.h"
#include "../mainwindow.h"
#include "../moduleswitch.h"
#include "../program.h"
#include "advancedmenu.h"
#include "searchhistory.h"
#include "widgets/cataloguetree.h"
#include "widgets/dialogs.h"
#include "widgets/twipsgeometry.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

namespace reader {

namespace {
const char* const noMatch = "没有检索到您需要的数据!!";
} // namespace

using G = widgets::TwipsGeometry;

SearchCentre::SearchCentre(MainWindow& w) : w_(w) {}
SearchCentre::~SearchCentre() = default;

void SearchCentre::connectControls() {
    Controls& ui = w_.ui;
    QObject::connect(ui.runMultiKeyword, &QPushButton::clicked, ui.mainWindow, guarded([this] { query(); }));
    QObject::connect(ui.viewMultiKeywordResults, &QPushButton::clicked, ui.mainWindow,
                     guarded([this] { viewResults(); }));
    QObject::connect(ui.backToSearchView, &QPushButton::clicked, ui.mainWindow, guarded([this] { backToQuery(); }));
    QObject::connect(ui.closeSearchCentre, &QPushButton::clicked, ui.mainWindow, guarded([this] { close(); }));
    // Null range boxes get no connection; each click passes its box's index.
    for (int i = 0; i < int(ui.rangeBoxes.size()); ++i)
        if (ui.rangeBoxes[i])
            QObject::connect(ui.rangeBoxes[i], &QCheckBox::clicked, ui.mainWindow, [this, i] { rangeBoxClick(i); });
    // The timer is owned by the main window and is single-shot, so each Waiting result leads to at
    // most one pending retry.
    historyRetry_ = new QTimer(ui.mainWindow);
    historyRetry_->setObjectName("historyRetry");
    historyRetry_->setSingleShot(true);
    historyRetry_->setInterval(3000);
    QObject::connect(historyRetry_, &QTimer::timeout, ui.mainWindow, guarded([this] { retryHistory(); }));
}

void SearchCentre::rangeBoxClick(int index) {
    // Box 0 cannot be unticked: a click on it ticks it again.
    if (index == 0)
        w_.ui.rangeBoxes[0]->setChecked(true);
}

keywordsql::Query SearchCentre::frameQuery() const {
    const Controls& ui = w_.ui;
    keywordsql::Query q;
    // The advanced menu's field mode "m" searches titles only.
    q.titlesOnly = w_.advancedMenu().fieldMode() == "m";
    // Our own query: a keyword is searched for as written, "%" and "_" included.
    q.literal = true;
    const QLineEdit* boxes[] = {ui.firstKeyword, ui.secondKeyword, ui.thirdKeyword};
    for (int i = 0; i < 3; ++i) {
        const QString keyword = boxes[i]->text().trimmed();
        if (keyword.isEmpty())
            continue;
        // Each keyword joins what precedes it by the choice of the pair to its left.
        if (!q.keywords.isEmpty())
            q.joins << (ui.keywordJoinOptions[(i - 1) * 2]->isChecked() ? keywordsql::Join::And : keywordsql::Join::Or);
        q.keywords << keyword;
    }
    return q;
}

QList<const keywordsql::Centre*> SearchCentre::tickedCentres() const {
    QList<const keywordsql::Centre*> out;
    for (const keywordsql::Centre& c : keywordsql::centres())
        if (w_.ui.rangeBoxes[c.box] && w_.ui.rangeBoxes[c.box]->isChecked())
            out << &c;
    return out;
}

ResultFeed& SearchCentre::feed() {
    // Made on first use: the list it watches exists by then.
    if (!feed_)
        feed_ = std::make_unique<ResultFeed>(w_);
    return *feed_;
}

int SearchCentre::showResults(const QList<ResultFeed::Source>& sources, QList<const keywordsql::Centre*>& unreadable,
                              const QString& wanted) {
    // Location mode "v" makes the feed append each entry's centre caption.
    return feed().start(sources, w_.advancedMenu().locationMode() == "v", unreadable, wanted);
}

bool SearchCentre::tellUnreadable(const QList<const keywordsql::Centre*>& unreadable) {
    // The return value says whether a message was shown, and tellOutcome uses it to hold back the
    // no-match message.
    if (unreadable.isEmpty())
        return false;
    QStringList names;
    for (const keywordsql::Centre* c : unreadable)
        names << c->caption;
    widgets::Dialogs::message(names.join("、") + "的查询数据无法读取，请检查数据文件是否完整。", {},
                              widgets::Dialogs::Buttons::Ok, w_.ui.mainWindow);
    return true;
}

void SearchCentre::recordSearch(const QString& text) {
    SearchHistory::Result result = SearchHistory::Result::Failed;
    // If record throws, result stays Failed and counted does nothing.
    tryStep([&] { result = history_.record(Program::instance().dataRoot, text, QDateTime::currentDateTime()); });
    counted(result);
}

void SearchCentre::retryHistory() {
    SearchHistory::Result result = SearchHistory::Result::Failed;
    tryStep([&] { result = history_.retry(); });
    counted(result);
}

void SearchCentre::counted(SearchHistory::Result result) {
    // Waiting starts the 3-second retry unless one is already pending.
    if (result == SearchHistory::Result::Waiting && historyRetry_ && !historyRetry_->isActive())
        historyRetry_->start();
    // toldReadOnly_ limits this message to once per SearchCentre.
    if (result == SearchHistory::Result::ReadOnly && !toldReadOnly_) {
        toldReadOnly_ = true;
        widgets::Dialogs::message("查询历史数据库只能读取,查询次数不再记录!!", {}, widgets::Dialogs::Buttons::Ok,
                                  w_.ui.mainWindow);
    }
}

void SearchCentre::query() {
    Controls& ui = w_.ui;
    const keywordsql::Query q = frameQuery();
    // With no keyword, nothing runs and nothing is recorded.
    if (q.keywords.isEmpty())
        return;
    QList<const keywordsql::Centre*> unreadable;
    const int shown = runQuery(q, unreadable);
    // A count of 0 means the feed ran to its end and found nothing.
    if (shown == 0) {
        tellOutcome(shown, unreadable, noMatch);
        return;
    }
    // The results are a list: "查看结果" shows the list rather than the catalogue tree.
    look::setBackColour(ui.treeButton, QColor());
    look::setBackColour(ui.listButton, look::fromBgr(look::highlightColour));
    viewResults();
    tellOutcome(shown, unreadable, {});
}

int SearchCentre::runQuery(const keywordsql::Query& q, QList<const keywordsql::Centre*>& unreadable) {
    State& st = w_.st;
    // With its joins, so that the history runs it again as it was.
    recordSearch(keywordsql::historyText(q));
    // value(i) gives an empty string for a missing keyword, so words left over from an earlier
    // search are cleared.
    for (int i = 0; i < 3; ++i)
        st.highlightWords[i] = q.keywords.value(i);
    QList<ResultFeed::Source> sources;
    for (const keywordsql::Centre* c : tickedCentres())
        sources << keywords_.source(q, *c);
    return showResults(sources, unreadable);
}

void SearchCentre::rerun(const QString& historyText) {
    Controls& ui = w_.ui;
    keywordsql::Query q = frameQuery();
    // q starts from the frame's query before the history text is read into it. When reading fails,
    // nothing runs and the boxes stay as they are.
    if (!keywordsql::fromHistoryText(historyText, q))
        return;
    // The frame shows the query that runs.
    QLineEdit* boxes[] = {ui.firstKeyword, ui.secondKeyword, ui.thirdKeyword};
    for (int i = 0; i < 3; ++i)
        boxes[i]->setText(q.keywords.value(i));
    for (int i = 0; i < 2; ++i) {
        const bool orJoin = i < q.joins.size() && q.joins[i] == keywordsql::Join::Or;
        // Join i ticks option i*2 for And or option i*2+1 for Or, and a missing join ticks And.
        // Joins [Or] tick options 1 and 2.
        ui.keywordJoinOptions[i * 2 + (orJoin ? 1 : 0)]->setChecked(true);
    }
    // Keywords beyond the frame's three are searched too.
    QList<const keywordsql::Centre*> unreadable;
    // Unlike query, this does not switch to the result view.
    const int shown = runQuery(q, unreadable);
    tellOutcome(shown, unreadable, noMatch);
}

void SearchCentre::tellOutcome(int shown, const QList<const keywordsql::Centre*>& unreadable, const QString& noMatch) {
    Controls& ui = w_.ui;
    if (shown == 0) {
        // Entries already streamed in are cleared, and the count is reset to match.
        ui.resultList->clear();
        w_.st.resultCount = 0;
    }
    // A keyword refused as too long is not "nothing found", nor a database that cannot be read.
    if (feed().refused()) {
        widgets::Dialogs::message(ResultFeed::tooLong, {}, widgets::Dialogs::Buttons::Ok, ui.mainWindow);
        return;
    }
    // Not "nothing found" while a centre could not be searched.
    if (!tellUnreadable(unreadable) && shown == 0)
        widgets::Dialogs::message(noMatch, {}, widgets::Dialogs::Buttons::Ok, ui.mainWindow);
}

void SearchCentre::viewResults() {
    Controls& ui = w_.ui;
    tryStep([&] {
        for (QPushButton* b : {ui.treeButton, ui.listButton, ui.historyButton})
            b->setEnabled(true);
    });
    tryStep([&] {
        // The view shown depends on the tree button's highlight colour; query highlights the list
        // button, so its results open as the list.
        if (look::backColour(ui.treeButton) == look::fromBgr(look::highlightColour)) {
            G::setTop(ui.catalogueTree, G::top(ui.listButton) + G::height(ui.listButton) + 40);
            ui.catalogueTree->show();
        } else {
            ui.resultList->show();
            ui.backToSearchView->show();
        }
    });
    // The tree's height follows the left pane, 550 twips less, whether or not the tree is shown.
    tryStep([&] { G::setHeight(ui.catalogueTree, G::height(ui.leftPane) - 550); });
    tryStep([&] { ui.multiKeywordPanel->hide(); });
    // The range and type frames and the panel buttons would lie over the results.
    tryStep([&] {
        for (QWidget* x :
             {static_cast<QWidget*>(ui.rangeFrame), static_cast<QWidget*>(ui.typeFrame),
              static_cast<QWidget*>(ui.openIntelligentRetrieval), static_cast<QWidget*>(ui.openBatchRetrieval),
              static_cast<QWidget*>(ui.openKeyDataExtraction)})
            x->hide();
    });
    tryStep([&] {
        ui.backToSearchView->show();
        ui.backToSearchView->raise();
        // The search box is not part of this panel; its button would stand alone above the results.
        ui.searchButton->hide();
    });
    tryStep([&] {
        // The check boxes go 30 twips below the tree's bottom, even when the list is the view
        // shown.
        const int below = G::top(ui.catalogueTree) + G::height(ui.catalogueTree) + 30;
        for (QCheckBox* c : {ui.clickRunsBox, ui.titlesOnlyBox, ui.manualExpandBox, ui.showRecordPlaceBox})
            G::setTop(c, below);
    });
}

void SearchCentre::close() {
    const State& st = w_.st;
    // A negative returnIndex means no module was recorded, so module "0" at index 1 opens instead.
    if (st.returnIndex < 0)
        w_.modules().openModule("0", 1);
    else
        w_.modules().openModule(st.returnGroup, st.returnIndex);
}

void SearchCentre::backToQuery() {
    Controls& ui = w_.ui;
    // The view buttons are disabled again; viewResults is what enables them.
    tryStep([&] {
        for (QPushButton* b : {ui.treeButton, ui.listButton, ui.historyButton})
            b->setEnabled(false);
    });
    tryStep([&] {
        for (QPushButton* b : {ui.openIntelligentRetrieval, ui.openBatchRetrieval, ui.openKeyDataExtraction})
            b->show();
    });
    tryStep([&] {
        ui.catalogueTree->hide();
        ui.resultList->hide();
        ui.backToSearchView->hide();
    });
    tryStep([&] {
        for (QFrame* f : {ui.multiKeywordPanel, ui.rangeFrame, ui.typeFrame})
            f->show();
    });
    tryStep([&] {
        ui.intelligentPanel->hide();
        // The intelligent panel and the result scroll area are hidden as well, so only the query
        // view remains.
        ui.resultScroll->hide();
    });
}

} // namespace reader
