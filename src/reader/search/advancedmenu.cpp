/*
 * The advanced search menu swaps the search box, its buttons and the index list for the menu and
 * its three buttons, and moves the tree and the result list to make room; close puts them back and
 * clears the advanced condition. The option buttons store a mode letter in State and save the
 * choice through the settings, but only once the options are loaded. Searching within the results
 * runs one keyword query per centre found among the listed entries. It then keeps only the
 * matching list items and rewrites resultCodes in step with them.
 */
#include "advancedmenu.h"

#include "../entrypoints.h"
#include "../failures.h"
#include "../mainwindow.h"
#include "../settingsfiles.h"
#include "keywordsearch.h"
#include "searchcentre.h"
#include "widgets/cataloguetree.h"
#include "widgets/dialogs.h"
#include "widgets/twipsgeometry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHash>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>

namespace reader {

using G = widgets::TwipsGeometry;

void AdvancedMenu::connectControls() {
    Controls& ui = w_.ui;
    QObject::connect(ui.advancedButton, &QPushButton::clicked, ui.mainWindow, guarded([this] { open(); }));
    QObject::connect(ui.closeAdvancedMenu, &QPushButton::clicked, ui.mainWindow, guarded([this] { close(); }));
    QObject::connect(ui.showAllData, &QPushButton::clicked, ui.mainWindow, guarded([this] { allData(); }));
    QObject::connect(ui.searchInResults, &QPushButton::clicked, ui.mainWindow, guarded([this] { searchInResults(); }));
    struct Choice {
        QRadioButton* button;
        int group;
        int value;
    };
    // Groups: 0 is the range (technical centre or all centres), 1 shows or hides the record's
    // location, and 2 picks the field mode. Group 3 is the suggestions box, connected below.
    const Choice choices[] = {{ui.techCentreOption, 0, 0},   {ui.allCentresOption, 0, 1}, {ui.showLocationOption, 1, 0},
                              {ui.hideLocationOption, 1, 1}, {ui.fieldOptions[0], 2, 0},  {ui.fieldOptions[1], 2, 1}};
    for (const Choice& c : choices)
        QObject::connect(c.button, &QRadioButton::toggled, ui.mainWindow, [this, c](bool on) {
            // Only the button that turns on reports, so one click in a group calls optionClick
            // once, not once more for the button turning off.
            if (on)
                guarded([&] { optionClick(c.group, c.value); })();
        });
    QObject::connect(ui.suggestionsOption, &QCheckBox::toggled, ui.mainWindow,
                     [this](bool on) { guarded([&] { optionClick(3, on ? 1 : 0); })(); });
    // "在结果中查询" follows the result list's entries. The button is the context: while the window is
    // torn down, the list's model may still report its last reset.
    QAbstractItemModel* model = ui.resultList->model();
    QPushButton* inResults = ui.searchInResults;
    // The lambda captures the model and the button, not this. The connections use the button as
    // context, so they end when the button is destroyed.
    const auto follow = [model, inResults] { inResults->setEnabled(model->rowCount() > 0); };
    // Row inserts, removals and resets cover addItems and clear, so the button follows every
    // change made by ResultList::fill or searchInResults.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        QObject::connect(model, signal, inResults, follow);
    QObject::connect(model, &QAbstractItemModel::modelReset, inResults, follow);
}

void AdvancedMenu::updateInResultsButton() {
    w_.ui.searchInResults->setEnabled(w_.ui.resultList->count() > 0);
}

void AdvancedMenu::placeResultList() {
    Controls& ui = w_.ui;
    // Example: a menu with top 1000 and height 2000 puts the list at top 3030. A left pane 6000
    // high gives a height of 6000 - 3000 - 770 = 2230; a pane 3500 high gives 0.
    const int menuBottom = G::top(ui.advancedMenu) + G::height(ui.advancedMenu);
    G::setTop(ui.resultList, menuBottom + 30);
    // A small window leaves no room below the menu: the list then has no height, never a negative one.
    G::setHeight(ui.resultList, std::max(0, G::height(ui.leftPane) - menuBottom - 420 - 350));
}

void AdvancedMenu::open() {
    Controls& ui = w_.ui;
    // Each move or show step is its own tryStep call, so one step's error does not keep the steps
    // after it from running.
    tryStep([&] { G::setTop(ui.advancedMenu, G::top(ui.treeButton) + G::height(ui.treeButton) - 50); });
    tryStep([&] { G::setTop(ui.catalogueTree, G::top(ui.listButton) + G::height(ui.listButton) + 40); });
    tryStep([&] { placeResultList(); });
    tryStep([&] {
        for (QPushButton* b : {ui.searchInResults, ui.showAllData, ui.closeAdvancedMenu})
            b->show();
        updateInResultsButton();
    });
    tryStep([&] {
        for (QWidget* x : {static_cast<QWidget*>(ui.advancedButton), static_cast<QWidget*>(ui.searchButton),
                           static_cast<QWidget*>(ui.searchBox), static_cast<QWidget*>(ui.indexList)})
            x->hide();
    });
    tryStep([&] {
        ui.advancedMenu->show();
        ui.advancedMenu->raise();
    });
    // The flag is set after all the steps have run.
    w_.st.advancedMenuOpen = true;
}

void AdvancedMenu::close() {
    Controls& ui = w_.ui;
    // The condition is cleared before any control moves, so the next search starts without the
    // menu's condition.
    w_.st.advancedCondition.clear();
    tryStep([&] {
        ui.advancedMenu->hide();
        for (QPushButton* b : {ui.searchInResults, ui.showAllData, ui.closeAdvancedMenu})
            b->hide();
    });
    tryStep([&] {
        ui.advancedButton->show();
        ui.searchButton->show();
        ui.searchBox->show();
    });
    tryStep([&] {
        G::setTop(ui.resultList, G::top(ui.searchBox) + G::height(ui.searchBox) + 20);
        // The list's height is the pane height less a fixed 1270 twips, never below 0.
        G::setHeight(ui.resultList, std::max(0, G::height(ui.leftPane) - 1270));
    });
    tryStep([&] {
        // The history list takes the result list's new top, so the two overlap.
        G::setTop(ui.historyList, G::top(ui.resultList));
        G::setHeight(ui.historyList, std::max(0, G::height(ui.catalogueTree) - 300));
    });
    tryStep([&] {
        const int below = G::top(ui.catalogueTree) + G::height(ui.catalogueTree) + 30;
        for (QCheckBox* c : {ui.clickRunsBox, ui.titlesOnlyBox, ui.manualExpandBox, ui.showRecordPlaceBox})
            G::setTop(c, below);
    });
    // The result scroll is placed 10 twips above the list's bottom, over its last strip.
    tryStep([&] { G::setTop(ui.resultScroll, G::top(ui.resultList) + G::height(ui.resultList) - 10); });
    w_.st.advancedMenuOpen = false;
}

void AdvancedMenu::allData() {
    w_.st.advancedCondition.clear();
    // The list is read again even when it is already showing.
    tryStep([&] {
        // Setting sideView to 0 makes the list button read the list again even when it is already
        // showing.
        w_.st.sideView = 0;
        w_.entryPoints().listButton();
    });
    close();
}

void AdvancedMenu::optionClick(int group, int value) {
    Controls& ui = w_.ui;
    State& st = w_.st;
    // Toggles made before the options are loaded are neither stored in State nor saved.
    if (st.optionsLoaded != 1)
        return;
    switch (group) {
    case 0:
        st.rangeMode = value == 0 ? "s" : "a";
        break;
    case 1:
        st.locationMode = value == 0 ? "v" : "n";
        // The place and titles-only boxes below the tree are kept in step with the radio choice.
        ui.showRecordPlaceBox->setChecked(value == 0);
        break;
    case 2:
        st.fieldMode = value == 0 ? "m" : "a";
        ui.titlesOnlyBox->setChecked(value == 0);
        break;
    case 3:
        st.indexSuggestions = value == 1;
        break;
    default:
        return;
    }
    // The choice is saved under its group and value, and the stored condition is dropped so the
    // next search is built afresh.
    w_.settings().setdatalistviewhow(group, value);
    st.advancedCondition.clear();
}

QString AdvancedMenu::rangeMode() const {
    const QString m = w_.st.rangeMode;
    // An empty mode means no option has been clicked yet; the radio button's current state then
    // decides. The same holds for the two modes below.
    return m.isEmpty() ? (w_.ui.techCentreOption->isChecked() ? "s" : "a") : m;
}

QString AdvancedMenu::locationMode() const {
    const QString m = w_.st.locationMode;
    return m.isEmpty() ? (w_.ui.hideLocationOption->isChecked() ? "n" : "v") : m;
}

QString AdvancedMenu::fieldMode() const {
    const QString m = w_.st.fieldMode;
    return m.isEmpty() ? (w_.ui.fieldOptions[0]->isChecked() ? "m" : "a") : m;
}

void AdvancedMenu::searchInResults() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    QListWidget* list = ui.resultList;
    if (list->count() == 0)
        return;
    const QString keyword =
        widgets::Dialogs::input("请输入要在结果中查询的关键字:", "在结果中查询", {}, {}, ui.mainWindow);
    if (keyword.isEmpty())
        return;
    const keywordsql::Query query{{keyword}, {}, fieldMode() == "m", true};
    // One query per centre of the listed entries; entries of other tables match nothing.
    QHash<const keywordsql::Centre*, QSet<QString>> matches;
    QList<const keywordsql::Centre*> unreadable;
    for (int i = 0; i < list->count(); ++i) {
        // value() gives an empty code for a row beyond resultCodes, and an entry whose code has no
        // centre is never searched.
        const keywordsql::Centre* c = keywordsql::centreOfCode(st.resultCodes.value(i));
        // Each centre is searched once. Its set is created before the search, so a centre with no
        // hits still counts as searched.
        if (c && !matches.contains(c)) {
            QSet<QString>& codes = matches[c];
            for (const KeywordSearch::Hit& h : w_.searchCentre().keywords().find(query, {c}, unreadable))
                codes.insert(h.code);
        }
    }
    // The list stays as it was rather than losing the entries of a centre that could not be searched.
    if (w_.searchCentre().tellUnreadable(unreadable))
        return;
    QList<QListWidgetItem*> kept;
    QStringList codes;
    for (int i = 0; i < list->count(); ++i) {
        const QString code = st.resultCodes.value(i);
        const keywordsql::Centre* c = keywordsql::centreOfCode(code);
        // matches[c] already exists here, because the first loop created a set for every centre
        // found.
        if (c && matches[c].contains(code)) {
            // The items are cloned because list->clear() below deletes the originals.
            kept << list->item(i)->clone();
            codes << code;
        }
    }
    if (kept.isEmpty()) {
        widgets::Dialogs::message("结果中没有检索到您需要的数据!!", {}, widgets::Dialogs::Buttons::Ok, ui.mainWindow);
        return;
    }
    st.highlightWords[1] = keyword;
    st.resultCount = int(kept.size());
    // Only the first resultCount codes are overwritten; later codes stay in the vector, past the
    // new count.
    for (int i = 0; i < codes.size(); ++i)
        st.resultCodes[i] = codes[i];
    // Clearing the list and adding the clones fire the model signals that update the in-results
    // button.
    list->clear();
    for (QListWidgetItem* item : kept)
        list->addItem(item);
}

} // namespace reader
