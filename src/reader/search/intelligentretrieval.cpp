/*
 * The intelligent retrieval panel's actions: opening it, going back, and a keyword search that
 * fills the shared result tree. The tree gets an explanation group, built from each ticked
 * centre's explanation records, followed by the key-data match groups for the same keyword. A
 * report of the explanation passages is then rendered on the report page. The panel's buttons and
 * Enter in the combo box all lead to these handlers through connectControls.
 */
#include "intelligentretrieval.h"

#include "../browsing.h"
#include "../failures.h"
#include "../highlighting.h"
#include "../mainwindow.h"
#include "../router.h"
#include "jet/recordset.h"
#include "keydata.h"
#include "keydatasql.h"
#include "reportlines.h"
#include "resultgroups.h"
#include "retrievalpanels.h"
#include "widgets/cataloguetree.h"
#include "widgets/dialogs.h"
#include "widgets/webbrowser.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace reader {

using widgets::Dialogs;

void IntelligentRetrieval::openPanel() {
    Controls& ui = w_.ui;
    // The panels share the result tree: a key-data run that is building ends first.
    w_.keyData().cancelled();
    retrievalpanels::open(w_, ui.intelligentPanel);
    tryStep([&] { ui.intelligentKeyword->setFocus(); });
}

void IntelligentRetrieval::backToCentre() {
    Controls& ui = w_.ui;
    retrievalpanels::back(w_, ui.intelligentPanel);
    tryStep([&] { ui.intelligentKeyword->setEditText(QString()); });
}

void IntelligentRetrieval::comboClick() {
    w_.ui.indexList->hide();
}

void IntelligentRetrieval::search() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    const QString keyword = ui.intelligentKeyword->currentText().trimmed();
    if (keyword.isEmpty())
        return;
    // An empty keyword has already returned, so this stops only a one-character keyword; two
    // characters or more go on.
    if (keyword.size() < 2) {
        Dialogs::message("输入的查询内容应大于两个字节！！！", {}, Dialogs::Buttons::Ok, &w_);
        return;
    }
    ui.catalogueTree->hide();
    // The combo box keeps each keyword once: a keyword already in its list is not added again.
    if (ui.intelligentKeyword->findText(keyword) < 0)
        ui.intelligentKeyword->addItem(keyword);
    // Only the first highlight word is set; the other two are cleared, so a word kept from an
    // earlier refine stops being highlighted.
    st.highlightWords = {keyword, QString(), QString()};

    // What the keyword means: the records that explain it, in the centres that are ticked.
    QList<resultgroups::Record> explained;
    QStringList lines;
    for (const keydatasql::Source& s : keydatasql::sources()) {
        if (!retrievalpanels::rangeChecked(w_, s.rangeBox))
            continue;
        jet::Recordset rs;
        rs.open(keydatasql::explanations(Router::tableFor(s.prefix), keyword), KeyData::contentConnection());
        for (; !rs.eof(); rs.moveNext()) {
            const QString name = rs.field("name").trimmed();
            // A row missing its record number or name is left out of both the tree group and the
            // report lines.
            if (rs.field("xxbh").isEmpty() || name.isEmpty())
                continue;
            explained.append({rs.field("xxbh"), name});
            // Each explained record adds two report lines: its heading, then one passage of the
            // form "jbmc：jbnr".
            lines << reportlines::recordHeading(name)
                  << reportlines::passage(rs.field("jbmc") + "：" + rs.field("jbnr"));
        }
    }
    QList<resultgroups::Group> groups;
    if (!explained.isEmpty())
        groups.append(resultgroups::explanationGroup(keyword, explained));
    // Then where it is used.
    groups.append(w_.keyData().matchGroups(keyword));
    // This happens only when no explanation row was kept and matchGroups gave no non-empty group.
    if (groups.isEmpty()) {
        Dialogs::message("没有检索到您需要的数据!!", {}, Dialogs::Buttons::Ok, &w_);
        return;
    }
    ui.catalogueTree->clearNodes();
    resultgroups::addGroups(ui.catalogueTree, groups);
    // Tree nodes are numbered from 1, so this expands the first group.
    tryStep([&] { ui.catalogueTree->setNodeExpanded(1, true); });
    tryStep([&] { browse(ui.documentBrowser, KeyData::reportPage()); });
    tryStep([&] { ui.sourceBrowser->hide(); });
    // The hit count passed is the number of explained records, not the number of matched records.
    w_.highlighting().renderReport(keyword, int(explained.size()), reportcache::linesOf(lines));
    retrievalpanels::showTree(w_, ui.intelligentPanel);
}

void IntelligentRetrieval::connectControls() {
    Controls& ui = w_.ui;
    QObject::connect(ui.openIntelligentRetrieval, &QPushButton::clicked, ui.mainWindow,
                     guarded([this] { openPanel(); }));
    QObject::connect(ui.backFromIntelligent, &QPushButton::clicked, ui.mainWindow, guarded([this] { backToCentre(); }));
    QObject::connect(ui.runIntelligent, &QPushButton::clicked, ui.mainWindow, guarded([this] { search(); }));
    QObject::connect(ui.intelligentKeyword->lineEdit(), &QLineEdit::returnPressed, ui.mainWindow,
                     guarded([this] { search(); }));
}

} // namespace reader
