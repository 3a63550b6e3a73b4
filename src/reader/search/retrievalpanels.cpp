/*
 * Swaps the search centre's left pane between its query view and one of the retrieval panels, and
 * places the result tree under a panel. Each widget change runs in its own tryStep, so a failure
 * on one widget does not stop the others. Positions are in twips through TwipsGeometry.
 */
#include "retrievalpanels.h"

#include "../controls.h"
#include "../failures.h"
#include "../mainwindow.h"
#include "widgets/cataloguetree.h"
#include "widgets/twipsgeometry.h"

#include <QCheckBox>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>

namespace reader::retrievalpanels {

using G = widgets::TwipsGeometry;

namespace {
void showQueryView(Controls& ui, bool visible) {
    for (QWidget* x :
         {static_cast<QWidget*>(ui.multiKeywordPanel), static_cast<QWidget*>(ui.rangeFrame),
          static_cast<QWidget*>(ui.typeFrame), static_cast<QWidget*>(ui.openBatchRetrieval),
          static_cast<QWidget*>(ui.openKeyDataExtraction), static_cast<QWidget*>(ui.openIntelligentRetrieval)})
        tryStep([&] { x->setVisible(visible); });
}
} // namespace

void open(MainWindow& w, QFrame* panel) {
    Controls& ui = w.ui;
    showQueryView(ui, false);
    // Every other panel, the result list, the tree and the back button are hidden; the panel
    // itself is left alone and shown below.
    for (QWidget* x : {static_cast<QWidget*>(ui.batchPanel), static_cast<QWidget*>(ui.intelligentPanel),
                       static_cast<QWidget*>(ui.keyDataPanel), static_cast<QWidget*>(ui.backToSearchView),
                       static_cast<QWidget*>(ui.resultList), static_cast<QWidget*>(ui.catalogueTree)})
        if (x != panel)
            tryStep([&] { x->hide(); });
    tryStep([&] {
        G::move(panel, panelLeft, panelTop);
        panel->show();
        panel->raise();
    });
}

void back(MainWindow& w, QFrame* panel) {
    Controls& ui = w.ui;
    tryStep([&] { ui.catalogueTree->hide(); });
    tryStep([&] { panel->hide(); });
    showQueryView(ui, true);
}

void showTree(MainWindow& w, QFrame* panel) {
    Controls& ui = w.ui;
    tryStep([&] {
        const int top = G::top(panel);
        const int height = G::height(panel);
        // With a top of 220, a height of 3000 and a left pane of 9000, the tree's top is 3320 and
        // its height is 9000-220-3000-800 = 4980, clamped at 0.
        G::setTop(ui.catalogueTree, height + top + 100);
        G::setHeight(ui.catalogueTree, std::max(0, G::height(ui.leftPane) - top - height - 800));
    });
    tryStep([&] {
        ui.catalogueTree->show();
        ui.catalogueTree->raise();
    });
}

bool rangeChecked(MainWindow& w, int box) {
    // The box is looked up by the object name "Check4(n)", so a box with no such name counts as
    // ticked.
    const auto* c = w.findChild<QCheckBox*>(QStringLiteral("Check4(%1)").arg(box));
    return !c || c->isChecked();
}

} // namespace reader::retrievalpanels
