/*
 * Runs the batch retrieval panel. It splits the typed keywords and, for each keyword in turn,
 * searches every source whose range box is checked. The matches become one catalogue-tree group
 * per keyword. openPanel and backToCentre swap the panel in and out through retrievalpanels, and
 * search fills the catalogue tree before showing it in the panel's place. connectControls binds
 * the four controls, each through guarded.
 */
#include "batchretrieval.h"

#include "../failures.h"
#include "../mainwindow.h"
#include "keydata.h"
#include "keydatasql.h"
#include "resultgroups.h"
#include "retrievalpanels.h"
#include "widgets/cataloguetree.h"
#include "widgets/dialogs.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace reader {

using widgets::Dialogs;

void BatchRetrieval::openPanel() {
    Controls& ui = w_.ui;
    w_.keyData().cancelled();
    retrievalpanels::open(w_, ui.batchPanel);
    tryStep([&] { ui.batchKeywords->setFocus(); });
}

void BatchRetrieval::backToCentre() {
    retrievalpanels::back(w_, w_.ui.batchPanel);
}

void BatchRetrieval::search() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    const QStringList keywords = resultgroups::batchKeywords(ui.batchKeywords->text());
    if (keywords.isEmpty())
        return;
    if (keywords.size() > maxKeywords) {
        Dialogs::message("最多只能输入10个关键字，请用空格分开！", {}, Dialogs::Buttons::Ok, &w_);
        return;
    }
    // The second field option searches contents; any other state of the options searches titles.
    const bool titles = !ui.batchFieldOptions[1]->isChecked();
    QList<resultgroups::Group> groups;
    bool found = false;
    for (int i = 0; i < keywords.size(); ++i) {
        QList<resultgroups::Record> records;
        for (const keydatasql::Source& s : keydatasql::sources())
            if (retrievalpanels::rangeChecked(w_, s.rangeBox))
                records += w_.keyData().matches(s, keywords[i], titles);
        groups.append(resultgroups::batchGroup(i, keywords[i], titles, records));
        // A group is appended even when it has no children, so group i always belongs to keyword
        // i; found only records whether any keyword matched at all.
        found = found || !groups.last().children.isEmpty();
    }
    if (!found) {
        Dialogs::message("没有检索到您需要的数据!!", {}, Dialogs::Buttons::Ok, &w_);
        return;
    }
    // Only the first three keywords are highlighted; value() fills the places of missing keywords
    // with empty strings, so one or two keywords still give a list of three.
    st.highlightWords = {keywords.value(0), keywords.value(1), keywords.value(2)};
    ui.catalogueTree->clearNodes();
    resultgroups::addGroups(ui.catalogueTree, groups);
    retrievalpanels::showTree(w_, ui.batchPanel);
}

void BatchRetrieval::connectControls() {
    Controls& ui = w_.ui;
    QObject::connect(ui.openBatchRetrieval, &QPushButton::clicked, ui.mainWindow, guarded([this] { openPanel(); }));
    QObject::connect(ui.backFromBatch, &QPushButton::clicked, ui.mainWindow, guarded([this] { backToCentre(); }));
    QObject::connect(ui.runBatch, &QPushButton::clicked, ui.mainWindow, guarded([this] { search(); }));
    QObject::connect(ui.batchKeywords, &QLineEdit::returnPressed, ui.mainWindow, guarded([this] { search(); }));
}

} // namespace reader
