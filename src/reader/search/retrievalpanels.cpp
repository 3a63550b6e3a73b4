#include "retrievalpanels.h"

#include "../controls.h"
#include "../mainwindow.h"
#include "widgets/cataloguetree.h"
#include "widgets/steps.h"
#include "widgets/twipsgeometry.h"

#include <QCheckBox>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>

namespace reader::retrievalpanels {

using G = widgets::TwipsGeometry;
using widgets::tryStep;

namespace {
void showQueryView(Controls& ui, bool visible) {
    for (QWidget* x : {static_cast<QWidget*>(ui.Frame15), static_cast<QWidget*>(ui.Frame9),
                       static_cast<QWidget*>(ui.Frame10), static_cast<QWidget*>(ui.Command14),
                       static_cast<QWidget*>(ui.Command15), static_cast<QWidget*>(ui.Command27)})
        tryStep([&] { x->setVisible(visible); });
}
} // namespace

void open(MainWindow& w, QFrame* panel) {
    Controls& ui = w.ui;
    showQueryView(ui, false);
    for (QWidget* x : {static_cast<QWidget*>(ui.Frame18), static_cast<QWidget*>(ui.Frame19),
                       static_cast<QWidget*>(ui.Frame20), static_cast<QWidget*>(ui.Command25),
                       static_cast<QWidget*>(ui.datalist2), static_cast<QWidget*>(ui.TreeView1)})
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
    tryStep([&] { ui.TreeView1->hide(); });
    tryStep([&] { panel->hide(); });
    showQueryView(ui, true);
}

void showTree(MainWindow& w, QFrame* panel) {
    Controls& ui = w.ui;
    tryStep([&] {
        const int top = G::top(panel);
        const int height = G::height(panel);
        G::setTop(ui.TreeView1, height + top + 100);
        G::setHeight(ui.TreeView1, std::max(0, G::height(ui.Picture2) - top - height - 800));
    });
    tryStep([&] {
        ui.TreeView1->show();
        ui.TreeView1->raise();
    });
}

bool rangeChecked(MainWindow& w, int box) {
    const auto* c = w.findChild<QCheckBox*>(QStringLiteral("Check4(%1)").arg(box));
    return !c || c->isChecked();
}

} // namespace reader::retrievalpanels
