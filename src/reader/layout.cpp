/*
 * Places the main window's controls in twips through TwipsGeometry: the usekz frame inside the
 * window, the left pane (Picture2), image1 between the panes, and the right pane (Picture1).
 * startform11 and startform set the first geometry, and windowResize fits the frame and panes to
 * the window. The two pane handlers lay out each pane's contents from that pane's own width and
 * height, so a pane has to be sized before its handler runs. The splitter handlers share a drag
 * state in the window's State (splitterDrag, dragX), which splitterTick reads on each poll or
 * pointer move. Most placements run as separate tryStep calls.
 */
#include "layout.h"

#include "mainwindow.h"
#include "search/advancedmenu.h"
#include "widgets/cataloguetree.h"
#include "widgets/steps.h"
#include "widgets/twipsgeometry.h"
#include "widgets/webbrowser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <algorithm>

namespace reader {

using G = widgets::TwipsGeometry;
using widgets::tryStep;

// Lays the panes side by side from the window width, each step reading one done before it.
// Picture2 takes its width from image1's current left, image1 then sits 50 right of Picture2, and
// Picture1 starts 30 past image1 and ends 205 short of the window's width. For a 15000-wide window
// with image1 at 3000 and 100 wide, Picture2 is 2950 wide at 10, image1 stays at 3000, and
// Picture1 starts at 3130 and is 11665 wide.
void Layout::startform11() {
    Controls& ui = w_.ui;
    QWidget* form = ui.frmmain;
    ui.image1->show();
    G::setWidth(ui.usekz, G::width(form) - 175);
    G::setHeight(ui.usekz, G::height(form) - G::top(ui.usekz) - 850);
    G::setHeight(ui.Picture1, G::height(ui.usekz));
    G::setWidth(ui.Picture2, G::left(ui.image1) - 50);
    G::setLeft(ui.Picture2, 10);
    G::setLeft(ui.image1, G::width(ui.Picture2) + 50);
    G::setLeft(ui.Picture1, G::left(ui.image1) + G::width(ui.image1) + 30);
    G::setHeight(ui.Picture2, G::height(ui.usekz));
    G::setWidth(ui.Picture1, G::width(form) - 175 - G::left(ui.Picture1) - 30);
}

// Sets only heights and the frame's left, so the panes keep their widths; the frame is sized first
// because both panes copy its height.
void Layout::startform() {
    Controls& ui = w_.ui;
    G::setHeight(ui.usekz, G::height(ui.frmmain) - G::top(ui.usekz) - 850);
    G::setLeft(ui.usekz, 10);
    G::setHeight(ui.Picture1, G::height(ui.usekz));
    G::setHeight(ui.Picture2, G::height(ui.usekz));
}

// Holds the window at least 3200 high and 5200 wide. Setting the window's size here resizes it
// again, and MainWindow::resizeEvent runs that nested resize after this call rather than inside
// it.
void Layout::windowResize() {
    Controls& ui = w_.ui;
    QWidget* form = ui.frmmain;
    tryStep([&] {
        // Imagebar1 fills the row to the right of Imagebar only when the window is wider than
        // Imagebar; otherwise it keeps its last geometry.
        if (G::width(form) > G::width(ui.Imagebar)) {
            G::setWidth(ui.Imagebar1, G::width(form) - G::width(ui.Imagebar));
            G::setLeft(ui.Imagebar1, G::left(ui.Imagebar) + G::width(ui.Imagebar));
        }
    });
    tryStep([&] {
        if (G::height(form) <= 3000)
            G::setHeight(form, 3200);
    });
    // The frame's height is set after the minimum-height step so it reads the enlarged window; the
    // panes and image1 then copy it.
    tryStep([&] { G::setHeight(ui.usekz, G::height(form) - G::top(ui.usekz) - 850); });
    tryStep([&] { G::setLeft(ui.usekz, 10); });
    tryStep([&] { G::setHeight(ui.Picture2, G::height(ui.usekz)); });
    tryStep([&] { G::setHeight(ui.Picture1, G::height(ui.usekz)); });
    tryStep([&] { G::setHeight(ui.image1, G::height(ui.usekz)); });
    tryStep([&] {
        if (G::width(form) <= 5000)
            G::setWidth(form, 5200);
    });
    // Picture1 keeps its left and ends 30 short of the frame, e.g. a 15000-wide frame with
    // Picture1 at 3130 gives a width of 11840.
    tryStep([&] { G::setWidth(ui.usekz, G::width(form) - 140); });
    tryStep([&] { G::setWidth(ui.Picture1, G::width(ui.usekz) - G::left(ui.Picture1) - 30); });
    // Text2 spans a strip 800 above the window's bottom, from 20 left of the window to 30 past its
    // right edge (window width plus 50).
    tryStep([&] { G::setTop(ui.Text2, G::height(form) - 800); });
    tryStep([&] { G::setWidth(ui.Text2, G::width(form) + 50); });
    tryStep([&] { G::setLeft(ui.Text2, -20); });
    // Label12 takes Text2's whole geometry, so this step must come after the three Text2 steps.
    tryStep([&] { G::set(ui.Label12, G::get(ui.Text2)); });
}

// Width and height are read once from Picture1, so every step places against the pane's size at
// entry. The browser sits 590 down, 20 narrower and 950 shorter than the pane. It is placed first
// because most of the other controls are placed against it.
void Layout::rightPaneResize() {
    Controls& ui = w_.ui;
    const int width = G::width(ui.Picture1);
    const int height = G::height(ui.Picture1);
    QWidget* browser = ui.WebBrowser1;
    tryStep([&] { G::setWidth(ui.Frame4, width); });
    tryStep([&] { G::set(browser, 0, 590, width - 20, height - 950); });
    tryStep([&] { G::setTop(ui.Command45, G::top(browser) - 300); });
    // Command45 stands 5000 right of the second check box's right edge and 300 above the browser.
    tryStep([&] { G::setLeft(ui.Command45, G::left(ui.check1[1]) + G::width(ui.check1[1]) + 5000); });
    tryStep([&] { G::setHeight(ui.image1, height + 1000); });
    // Command49 to Command51 are set in a row that starts at the browser's middle along its
    // bottom, then hidden on every resize.
    tryStep([&] {
        G::move(ui.Command49, G::width(browser) / 2, G::top(browser) + G::height(browser) - G::height(ui.Command49));
        G::move(ui.Command50, G::left(ui.Command49) + G::width(ui.Command49) + 30, G::top(ui.Command49));
        G::move(ui.Command51, G::left(ui.Command50) + G::width(ui.Command50) + 30, height - G::height(ui.Command49));
        ui.Command49->hide();
        ui.Command50->hide();
        ui.Command51->hide();
    });
    tryStep([&] { G::setLeft(ui.Check6, G::left(ui.Label25[1]) + G::width(ui.Label25[1])); });
    tryStep([&] { G::setTop(ui.Check6, G::top(ui.check1[0])); });
    tryStep([&] { G::move(ui.check6label, G::left(ui.Check6) + 300, G::top(ui.Check6)); });
    // Frame13 goes in the top row beside check6label when at least 4000 remain after a 200 gap and
    // a 100 margin, e.g. a 12000 pane with check6label ending at 6800 gives left 7000 and width
    // 4900. A narrower pane lays it over the browser's top at the browser's width. Label7 follows
    // Frame13's width in both cases.
    tryStep([&] {
        const int left = G::left(ui.check6label) + G::width(ui.check6label) + 200;
        if (width - left - 100 >= 4000)
            G::set(ui.Frame13, left, 40, width - left - 100, 480);
        else
            G::set(ui.Frame13, 0, G::top(browser), G::width(browser), 480);
        G::setWidth(ui.Label7, G::width(ui.Frame13) - 120);
    });
    // Picture11 starts where the browser ends.
    tryStep([&] { G::setTop(ui.Picture11, G::top(browser) + G::height(browser)); });
    tryStep([&] { G::setWidth(ui.Picture11, width + 40); });
}

// Width and height are taken from Picture2 at entry. Widths are set only while the pane is wider
// than 1600, so a narrower pane keeps its last widths. The heights and tops after that block are
// set on every call.
void Layout::leftPaneResize() {
    Controls& ui = w_.ui;
    const int W = G::width(ui.Picture2);
    const int H = G::height(ui.Picture2);
    if (W > 1600) {
        tryStep([&] { G::set(ui.Frame5, 0, G::top(ui.Frame5), W, H + 300); });
        tryStep([&] { G::setLeft(ui.Command29, W - G::width(ui.Command29) - 50); });
        tryStep([&] { G::setWidth(ui.TreeView1, W - 5); });
        tryStep([&] { G::setWidth(ui.HScroll1, W); });
        tryStep([&] { G::setWidth(ui.datalist2, G::width(ui.TreeView1)); });
        // Combo2 leaves room for Command3, Command11 and 100 more, and List5 copies its width.
        tryStep([&] { G::setWidth(ui.Combo2, W - G::width(ui.Command3) - G::width(ui.Command11) - 100); });
        tryStep([&] { G::setWidth(ui.List5, G::width(ui.Combo2)); });
        tryStep([&] { G::setLeft(ui.Command11, W - G::width(ui.Command11)); });
        // Command3 is placed against Command11's new left, so Command11 has to move first.
        tryStep([&] { G::setLeft(ui.Command3, G::left(ui.Command11) - G::width(ui.Command3)); });
        for (QPushButton* b : {ui.Command14, ui.Command15, ui.Command27})
            tryStep([&] { G::setWidth(b, W - 70); });
        // Command20, Command21 and closeSearchCentre share one left, taken from Command20's width
        // and lying 70 past the pane's right edge less that width.
        tryStep([&] { G::setLeft(ui.Command20, W - G::width(ui.Command20) + 70); });
        tryStep([&] { G::setLeft(ui.Command21, W - G::width(ui.Command20) + 70); });
        tryStep([&] { G::setLeft(ui.closeSearchCentre, W - G::width(ui.Command20) + 70); });
        // The three text fields end before Command20's width plus 260.
        for (QLineEdit* t : {ui.Text1, ui.Text3, ui.Text4})
            tryStep([&] { G::setWidth(t, W - G::width(ui.Command20) - 260); });
        // "缩略图显示" keeps the place of "设置" in the row of side buttons (at the tree's right end
        // it lay over "自动执行").
        tryStep([&] { G::setLeft(ui.Command48, G::left(ui.Command10)); });
        // Only a Frame99 wider than 3000 puts the two options at its right. Option99[1] goes first
        // because Option99[0] is placed from it, and Combo99 ends 100 before them. E.g. W 5000
        // with 800-wide options gives Option99[1] at 4080, Option99[0] at 3180 and Combo99 3080
        // wide.
        tryStep([&] {
            G::setWidth(ui.Frame99, W - 20);
            if (G::width(ui.Frame99) > 3000) {
                G::setLeft(ui.Option99[1], W - 120 - G::width(ui.Option99[0]));
                G::setLeft(ui.Option99[0], G::left(ui.Option99[1]) - 100 - G::width(ui.Option99[1]));
                G::setWidth(ui.Combo99, G::left(ui.Option99[0]) - 100);
            }
        });
    }
    tryStep([&] { G::setWidth(ui.dataList6, G::width(ui.TreeView1)); });
    tryStep([&] { G::setWidth(ui.Line4, W - G::left(ui.Line4)); });
    tryStep([&] { G::setWidth(ui.Frame8[0], W); });
    // Frame8[1] to Frame8[3] are 30 narrower than Frame8[0], which is set just before.
    for (int i = 1; i <= 3; ++i)
        tryStep([&] { G::setWidth(ui.Frame8[i], G::width(ui.Frame8[0]) - 30); });
    // Heights come in this order because dataList6 reads TreeView1's new height, and the check
    // boxes and HScroll1 below read TreeView1 and datalist2 after they change.
    tryStep([&] { G::setHeight(ui.TreeView1, H - 950); });
    tryStep([&] { G::setHeight(ui.datalist2, H - 1270); });
    tryStep([&] { G::setHeight(ui.dataList6, G::height(ui.TreeView1) - 300); });
    tryStep([&] { G::setTop(ui.dataList6, G::top(ui.datalist2)); });
    // The open advanced menu keeps the result list below it.
    if (w_.st.advancedMenuState == "111")
        tryStep([&] { w_.advancedMenu().placeResultList(); });
    tryStep([&] { G::setLeft(ui.Command48, G::left(ui.Command10)); });
    for (QFrame* l : {ui.Line10, ui.Line6, ui.Line9})
        tryStep([&] { G::setWidth(l, W - G::left(l)); });
    for (QFrame* f : {ui.Frame20, ui.Frame19, ui.Frame18})
        tryStep([&] { G::setWidth(f, W); });
    for (QFrame* f : {ui.Frame9, ui.Frame10, ui.Frame15})
        tryStep([&] { G::setWidth(f, W + 200); });
    tryStep([&] { G::setTop(ui.Check2[0], G::top(ui.TreeView1) + G::height(ui.TreeView1) + 30); });
    tryStep([&] { G::setTop(ui.Check3[0], G::top(ui.TreeView1) + G::height(ui.TreeView1) + 30); });
    tryStep([&] { G::setTop(ui.Check2[1], G::top(ui.Check2[0])); });
    tryStep([&] { G::setTop(ui.Check3[1], G::top(ui.Check3[0])); });
    tryStep([&] { G::setTop(ui.HScroll1, G::top(ui.datalist2) + G::height(ui.datalist2) - 10); });
    // The scroll bar shows only while datalist2 is shown.
    tryStep([&] { ui.HScroll1->setVisible(!ui.datalist2->isHidden()); });
}

// A press records the pointer's global x in pixels and marks a drag; splitterTick does nothing
// until this has run.
void Layout::splitterDown(int cursorX) {
    w_.st.dragX = cursorX;
    w_.st.splitterDrag = 1;
}

void Layout::splitterUp() {
    w_.st.splitterDrag = 0;
}

// Moves image1 by the pointer's travel since the last call, turned into twips at 15 per pixel, and
// makes both panes follow. dragX is updated before the checks, so the next call measures from this
// position even when this call moves nothing.
void Layout::splitterTick(int cursorX) {
    State& st = w_.st;
    Controls& ui = w_.ui;
    if (st.splitterDrag != 1)
        return;
    const int prev = st.dragX;
    const int cur = cursorX;
    st.dragX = cur;
    const int frameLeft = G::left(ui.usekz);
    const int frameWidth = G::width(ui.usekz);
    // Nothing moves unless the previous x is below (frame left + frame width - 2000) / 15 and the
    // current x is more than 120 past the frame's left.
    if (!(prev < (frameLeft + frameWidth - 2000) / 15.0 && cur > frameLeft + 120))
        return;
    // The pane rules of a step, with the step held inside the 2000-twip margins so that a fast
    // pointer cannot carry the splitter past them.
    auto move = [&](int target) {
        // delta is taken before image1 moves, so Picture1 shrinks by exactly the distance image1
        // goes right, or grows by the distance it goes left.
        const int delta = target - G::left(ui.image1);
        G::setLeft(ui.image1, target);
        G::setWidth(ui.Picture2, G::left(ui.image1) - 50);
        G::setWidth(ui.Picture1, G::width(ui.Picture1) - delta);
        G::setLeft(ui.Picture1, G::left(ui.image1) + G::width(ui.image1) + 30);
    };
    // E.g. a move from x 400 to 410 is a step of 150: with image1 at 3000 and a 15000-wide frame
    // it goes to 3150, and never past 13000. Going back from 410 to 400 returns it to 3000, and
    // never below 2000. Equal positions move nothing, since each branch needs a direction.
    const int step = (cur - prev) * 15;
    if (frameWidth - 2000 > G::left(ui.image1) && cur > prev)
        move(std::min(G::left(ui.image1) + step, frameWidth - 2000));
    if (G::left(ui.image1) > 2000 && prev > cur)
        move(std::max(G::left(ui.image1) + step, 2000));
}

// Scrolls datalist2 by moving it left by value and widening it by the same amount, so its right
// edge stays 30 past the scroll bar's width. E.g. value 600 puts it at -600 with a width of
// HScroll1's width plus 630.
void Layout::hscrollChange(int value) {
    Controls& ui = w_.ui;
    G::setWidth(ui.datalist2, G::width(ui.HScroll1) + value + 30);
    G::setLeft(ui.datalist2, -value);
}

} // namespace reader
