#include "advancedmenu.h"

#include "../entrypoints.h"
#include "../mainwindow.h"
#include "../settingsfiles.h"
#include "keywordsearch.h"
#include "searchcentre.h"
#include "widgets/cataloguetree.h"
#include "widgets/dialogs.h"
#include "widgets/steps.h"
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
using widgets::guarded;
using widgets::tryStep;

void AdvancedMenu::connectControls() {
    Controls& ui = w_.ui;
    QObject::connect(ui.Command11, &QPushButton::clicked, ui.frmmain, guarded([this] { open(); }));
    QObject::connect(ui.Command19, &QPushButton::clicked, ui.frmmain, guarded([this] { close(); }));
    QObject::connect(ui.Command18, &QPushButton::clicked, ui.frmmain, guarded([this] { allData(); }));
    QObject::connect(ui.Command13, &QPushButton::clicked, ui.frmmain, guarded([this] { searchInResults(); }));
    struct Choice {
        QRadioButton* button;
        int group;
        int value;
    };
    const Choice choices[] = {{ui.Option8, 0, 0}, {ui.Option9, 0, 1},    {ui.Option1, 1, 0},
                              {ui.Option2, 1, 1}, {ui.Option4[0], 2, 0}, {ui.Option4[1], 2, 1}};
    for (const Choice& c : choices)
        QObject::connect(c.button, &QRadioButton::toggled, ui.frmmain, [this, c](bool on) {
            if (on)
                guarded([&] { optionClick(c.group, c.value); })();
        });
    QObject::connect(ui.suggestionsOption, &QCheckBox::toggled, ui.frmmain,
                     [this](bool on) { guarded([&] { optionClick(3, on ? 1 : 0); })(); });
    // "在结果中查询" follows the result list's entries. The button is the context: while the window is
    // torn down, the list's model may still report its last reset.
    QAbstractItemModel* model = ui.datalist2->model();
    QPushButton* inResults = ui.Command13;
    const auto follow = [model, inResults] { inResults->setEnabled(model->rowCount() > 0); };
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        QObject::connect(model, signal, inResults, follow);
    QObject::connect(model, &QAbstractItemModel::modelReset, inResults, follow);
}

void AdvancedMenu::updateInResultsButton() {
    w_.ui.Command13->setEnabled(w_.ui.datalist2->count() > 0);
}

void AdvancedMenu::placeResultList() {
    Controls& ui = w_.ui;
    const int menuBottom = G::top(ui.Frame8[0]) + G::height(ui.Frame8[0]);
    G::setTop(ui.datalist2, menuBottom + 30);
    // A small window leaves no room below the menu: the list then has no height, never a negative one.
    G::setHeight(ui.datalist2, std::max(0, G::height(ui.Picture2) - menuBottom - 420 - 350));
}

void AdvancedMenu::open() {
    Controls& ui = w_.ui;
    tryStep([&] { G::setTop(ui.Frame8[0], G::top(ui.Command4) + G::height(ui.Command4) - 50); });
    tryStep([&] { G::setTop(ui.TreeView1, G::top(ui.Command8) + G::height(ui.Command8) + 40); });
    tryStep([&] { placeResultList(); });
    tryStep([&] {
        for (QPushButton* b : {ui.Command13, ui.Command18, ui.Command19})
            b->show();
        updateInResultsButton();
    });
    tryStep([&] {
        for (QWidget* x : {static_cast<QWidget*>(ui.Command11), static_cast<QWidget*>(ui.Command3),
                           static_cast<QWidget*>(ui.Combo2), static_cast<QWidget*>(ui.List5)})
            x->hide();
    });
    tryStep([&] {
        ui.Frame8[0]->show();
        ui.Frame8[0]->raise();
    });
    w_.st.advancedMenuState = "111";
}

void AdvancedMenu::close() {
    Controls& ui = w_.ui;
    w_.st.advancedCondition.clear();
    tryStep([&] {
        ui.Frame8[0]->hide();
        for (QPushButton* b : {ui.Command13, ui.Command18, ui.Command19})
            b->hide();
    });
    tryStep([&] {
        ui.Command11->show();
        ui.Command3->show();
        ui.Combo2->show();
    });
    tryStep([&] {
        G::setTop(ui.datalist2, G::top(ui.Combo2) + G::height(ui.Combo2) + 20);
        G::setHeight(ui.datalist2, std::max(0, G::height(ui.Picture2) - 1270));
    });
    tryStep([&] {
        G::setTop(ui.dataList6, G::top(ui.datalist2));
        G::setHeight(ui.dataList6, std::max(0, G::height(ui.TreeView1) - 300));
    });
    tryStep([&] {
        const int below = G::top(ui.TreeView1) + G::height(ui.TreeView1) + 30;
        for (QCheckBox* c : {ui.Check2[0], ui.Check2[1], ui.Check3[0], ui.Check3[1]})
            G::setTop(c, below);
    });
    tryStep([&] { G::setTop(ui.HScroll1, G::top(ui.datalist2) + G::height(ui.datalist2) - 10); });
    w_.st.advancedMenuState = "000";
}

void AdvancedMenu::allData() {
    w_.st.advancedCondition.clear();
    // The list is read again even when it is already showing.
    tryStep([&] {
        w_.st.sideView = 0;
        w_.entryPoints().listButton();
    });
    close();
}

void AdvancedMenu::optionClick(int group, int value) {
    Controls& ui = w_.ui;
    State& st = w_.st;
    if (st.optionsLoaded != 1)
        return;
    switch (group) {
    case 0:
        st.rangeMode = value == 0 ? "s" : "a";
        break;
    case 1:
        st.locationMode = value == 0 ? "v" : "n";
        ui.Check3[1]->setChecked(value == 0);
        break;
    case 2:
        st.fieldMode = value == 0 ? "m" : "a";
        ui.Check2[1]->setChecked(value == 0);
        break;
    case 3:
        st.indexSuggestSwitch = value == 1 ? "3" : "1";
        break;
    default:
        return;
    }
    w_.settings().setdatalistviewhow(group, value);
    st.advancedCondition.clear();
}

QString AdvancedMenu::rangeMode() const {
    const QString m = w_.st.rangeMode;
    return m.isEmpty() ? (w_.ui.Option8->isChecked() ? "s" : "a") : m;
}

QString AdvancedMenu::locationMode() const {
    const QString m = w_.st.locationMode;
    return m.isEmpty() ? (w_.ui.Option2->isChecked() ? "n" : "v") : m;
}

QString AdvancedMenu::fieldMode() const {
    const QString m = w_.st.fieldMode;
    return m.isEmpty() ? (w_.ui.Option4[0]->isChecked() ? "m" : "a") : m;
}

void AdvancedMenu::searchInResults() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    QListWidget* list = ui.datalist2;
    if (list->count() == 0)
        return;
    const QString keyword =
        widgets::Dialogs::input("请输入要在结果中查询的关键字:", "在结果中查询", {}, {}, ui.frmmain);
    if (keyword.isEmpty())
        return;
    const keywordsql::Query query{{keyword}, {}, fieldMode() == "m", true};
    // One query per centre of the listed entries; entries of other tables match nothing.
    QHash<const keywordsql::Centre*, QSet<QString>> matches;
    QList<const keywordsql::Centre*> unreadable;
    for (int i = 0; i < list->count(); ++i) {
        const keywordsql::Centre* c = keywordsql::centreOfCode(st.resultCodes.value(i));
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
        if (c && matches[c].contains(code)) {
            kept << list->item(i)->clone();
            codes << code;
        }
    }
    if (kept.isEmpty()) {
        widgets::Dialogs::message("结果中没有检索到您需要的数据!!", {}, widgets::Dialogs::Buttons::Ok, ui.frmmain);
        return;
    }
    st.highlightWords[1] = keyword;
    st.resultCount = int(kept.size());
    for (int i = 0; i < codes.size(); ++i)
        st.resultCodes[i] = codes[i];
    list->clear();
    for (QListWidgetItem* item : kept)
        list->addItem(item);
}

} // namespace reader
