/*
 * Places the main window's controls in twips through TwipsGeometry, deriving each size from the
 * form, the content frame, a pane or the splitter's left edge. firstLayout and refit fit the
 * content frame and the panes to the form, and windowResize raises the form to its minimum size
 * before fitting the frame, panes and ticker line to it. rightPaneResize and leftPaneResize
 * arrange the controls inside each pane from that pane's size. The splitter handlers share the
 * drag flag and the last cursor x in the window state, and splitterTick does nothing until
 * splitterDown has set the flag.
 */
#include "windowlayout.h"

#include "failures.h"
#include "mainwindow.h"
#include "search/advancedmenu.h"
#include "widgets/cataloguetree.h"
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

// The splitter's current left edge fixes the split. For a 12000-wide form with the splitter at
// 3000 and 60 wide, the left pane is 2950 wide, and the right pane starts at 3090 and is 12000 -
// 175 - 3090 - 30 = 8705 wide.
void WindowLayout::firstLayout() {
    Controls& ui = w_.ui;
    QWidget* form = ui.mainWindow;
    ui.splitter->show();
    G::setWidth(ui.contentFrame, G::width(form) - 175);
    G::setHeight(ui.contentFrame, G::height(form) - G::top(ui.contentFrame) - 850);
    G::setHeight(ui.rightPane, G::height(ui.contentFrame));
    G::setWidth(ui.leftPane, G::left(ui.splitter) - 50);
    G::setLeft(ui.leftPane, 10);
    G::setLeft(ui.splitter, G::width(ui.leftPane) + 50);
    G::setLeft(ui.rightPane, G::left(ui.splitter) + G::width(ui.splitter) + 30);
    G::setHeight(ui.leftPane, G::height(ui.contentFrame));
    G::setWidth(ui.rightPane, G::width(form) - 175 - G::left(ui.rightPane) - 30);
}

void WindowLayout::refit() {
    Controls& ui = w_.ui;
    G::setHeight(ui.contentFrame, G::height(ui.mainWindow) - G::top(ui.contentFrame) - 850);
    G::setLeft(ui.contentFrame, 10);
    G::setHeight(ui.rightPane, G::height(ui.contentFrame));
    G::setHeight(ui.leftPane, G::height(ui.contentFrame));
}

void WindowLayout::windowResize() {
    Controls& ui = w_.ui;
    QWidget* form = ui.mainWindow;
    tryStep([&] {
        if (G::width(form) > G::width(ui.moduleBar)) {
            G::setWidth(ui.moduleBarFiller, G::width(form) - G::width(ui.moduleBar));
            G::setLeft(ui.moduleBarFiller, G::left(ui.moduleBar) + G::width(ui.moduleBar));
        }
    });
    tryStep([&] {
        // A form of 3000 twips or less is raised to 3200 before the frame's height is taken from
        // it, so the frame is sized from the raised height.
        if (G::height(form) <= 3000)
            G::setHeight(form, 3200);
    });
    tryStep([&] { G::setHeight(ui.contentFrame, G::height(form) - G::top(ui.contentFrame) - 850); });
    tryStep([&] { G::setLeft(ui.contentFrame, 10); });
    tryStep([&] { G::setHeight(ui.leftPane, G::height(ui.contentFrame)); });
    tryStep([&] { G::setHeight(ui.rightPane, G::height(ui.contentFrame)); });
    tryStep([&] { G::setHeight(ui.splitter, G::height(ui.contentFrame)); });
    tryStep([&] {
        if (G::width(form) <= 5000)
            G::setWidth(form, 5200);
    });
    tryStep([&] { G::setWidth(ui.contentFrame, G::width(form) - 140); });
    tryStep([&] { G::setWidth(ui.rightPane, G::width(ui.contentFrame) - G::left(ui.rightPane) - 30); });
    // The ticker line sits 800 twips above the form's bottom and overhangs the form by 20 on the
    // left and 30 on the right; tickerLabel then takes the line's geometry.
    tryStep([&] { G::setTop(ui.tickerLine, G::height(form) - 800); });
    tryStep([&] { G::setWidth(ui.tickerLine, G::width(form) + 50); });
    tryStep([&] { G::setLeft(ui.tickerLine, -20); });
    tryStep([&] { G::set(ui.tickerLabel, G::get(ui.tickerLine)); });
}

void WindowLayout::rightPaneResize() {
    Controls& ui = w_.ui;
    const int width = G::width(ui.rightPane);
    const int height = G::height(ui.rightPane);
    QWidget* browser = ui.documentBrowser;
    tryStep([&] { G::setWidth(ui.toolbarFrame, width); });
    // The browser fills the pane below a 590-twip row, and the buttons and strips below are
    // measured from it.
    tryStep([&] { G::set(browser, 0, 590, width - 20, height - 950); });
    tryStep([&] { G::setTop(ui.viewNotesButton, G::top(browser) - 300); });
    tryStep(
        [&] { G::setLeft(ui.viewNotesButton, G::left(ui.highlightModes[1]) + G::width(ui.highlightModes[1]) + 5000); });
    tryStep([&] { G::setHeight(ui.splitter, height + 1000); });
    tryStep([&] {
        // The thumbnail buttons form a row from the browser's middle, 30 apart, the first
        // bottom-aligned with the browser; all three are then hidden.
        G::move(ui.previousThumbnails, G::width(browser) / 2,
                G::top(browser) + G::height(browser) - G::height(ui.previousThumbnails));
        G::move(ui.nextThumbnails, G::left(ui.previousThumbnails) + G::width(ui.previousThumbnails) + 30,
                G::top(ui.previousThumbnails));
        G::move(ui.restoreThumbnails, G::left(ui.nextThumbnails) + G::width(ui.nextThumbnails) + 30,
                height - G::height(ui.previousThumbnails));
        ui.previousThumbnails->hide();
        ui.nextThumbnails->hide();
        ui.restoreThumbnails->hide();
    });
    tryStep([&] {
        G::setLeft(ui.autoScrollBox, G::left(ui.highlightModeLabels[1]) + G::width(ui.highlightModeLabels[1]));
    });
    tryStep([&] { G::setTop(ui.autoScrollBox, G::top(ui.highlightModes[0])); });
    tryStep([&] { G::move(ui.autoScrollLabel, G::left(ui.autoScrollBox) + 300, G::top(ui.autoScrollBox)); });
    tryStep([&] {
        // The strip goes on the toolbar row when at least 4000 twips remain right of the
        // auto-scroll label, else across the browser's top. With a 12000-wide pane and the label
        // ending at 6000, left is 6200 and 12000 - 6200 - 100 = 5700 is enough.
        const int left = G::left(ui.autoScrollLabel) + G::width(ui.autoScrollLabel) + 200;
        if (width - left - 100 >= 4000)
            G::set(ui.searchCountStrip, left, 40, width - left - 100, 480);
        else
            G::set(ui.searchCountStrip, 0, G::top(browser), G::width(browser), 480);
        G::setWidth(ui.searchCountLabel, G::width(ui.searchCountStrip) - 120);
    });
    tryStep([&] { G::setTop(ui.documentButtonStrip, G::top(browser) + G::height(browser)); });
    tryStep([&] { G::setWidth(ui.documentButtonStrip, width + 40); });
}

void WindowLayout::leftPaneResize() {
    Controls& ui = w_.ui;
    const int W = G::width(ui.leftPane);
    const int H = G::height(ui.leftPane);
    // Widths follow the pane only when it is wider than 1600 twips; narrower, they keep their last
    // values, while the heights below are set in either case.
    if (W > 1600) {
        tryStep([&] { G::set(ui.learningFrame, 0, G::top(ui.learningFrame), W, H + 300); });
        tryStep([&] { G::setLeft(ui.backToSearchCentre, W - G::width(ui.backToSearchCentre) - 50); });
        tryStep([&] { G::setWidth(ui.catalogueTree, W - 5); });
        tryStep([&] { G::setWidth(ui.resultScroll, W); });
        tryStep([&] { G::setWidth(ui.resultList, G::width(ui.catalogueTree)); });
        tryStep([&] { G::setWidth(ui.searchBox, W - G::width(ui.searchButton) - G::width(ui.advancedButton) - 100); });
        tryStep([&] { G::setWidth(ui.indexList, G::width(ui.searchBox)); });
        tryStep([&] { G::setLeft(ui.advancedButton, W - G::width(ui.advancedButton)); });
        tryStep([&] { G::setLeft(ui.searchButton, G::left(ui.advancedButton) - G::width(ui.searchButton)); });
        for (QPushButton* b : {ui.openBatchRetrieval, ui.openKeyDataExtraction, ui.openIntelligentRetrieval})
            tryStep([&] { G::setWidth(b, W - 70); });
        // runMultiKeyword ends 70 twips past the pane's right edge, and the next two share its
        // left through its width.
        tryStep([&] { G::setLeft(ui.runMultiKeyword, W - G::width(ui.runMultiKeyword) + 70); });
        tryStep([&] { G::setLeft(ui.viewMultiKeywordResults, W - G::width(ui.runMultiKeyword) + 70); });
        tryStep([&] { G::setLeft(ui.closeSearchCentre, W - G::width(ui.runMultiKeyword) + 70); });
        for (QLineEdit* t : {ui.firstKeyword, ui.secondKeyword, ui.thirdKeyword})
            tryStep([&] { G::setWidth(t, W - G::width(ui.runMultiKeyword) - 260); });
        // "缩略图显示" keeps the place of "设置" in the row of side buttons (at the tree's right end
        // it lay over "自动执行").
        tryStep([&] { G::setLeft(ui.thumbnailsButton, G::left(ui.settingsButton)); });
        tryStep([&] {
            G::setWidth(ui.historyFrame, W - 20);
            if (G::width(ui.historyFrame) > 3000) {
                G::setLeft(ui.historyOrder[1], W - 120 - G::width(ui.historyOrder[0]));
                G::setLeft(ui.historyOrder[0], G::left(ui.historyOrder[1]) - 100 - G::width(ui.historyOrder[1]));
                G::setWidth(ui.historyFilter, G::left(ui.historyOrder[0]) - 100);
            }
        });
    }
    tryStep([&] { G::setWidth(ui.historyList, G::width(ui.catalogueTree)); });
    tryStep([&] { G::setWidth(ui.sideButtonsRule, W - G::left(ui.sideButtonsRule)); });
    tryStep([&] { G::setWidth(ui.advancedMenu, W); });
    for (QFrame* group : {ui.rangeGroup, ui.locationGroup, ui.fieldGroup})
        tryStep([&] { G::setWidth(group, G::width(ui.advancedMenu) - 30); });
    tryStep([&] { G::setHeight(ui.catalogueTree, H - 950); });
    tryStep([&] { G::setHeight(ui.resultList, H - 1270); });
    tryStep([&] { G::setHeight(ui.historyList, G::height(ui.catalogueTree) - 300); });
    tryStep([&] { G::setTop(ui.historyList, G::top(ui.resultList)); });
    // The open advanced menu keeps the result list below it.
    if (w_.st.advancedMenuOpen)
        tryStep([&] { w_.advancedMenu().placeResultList(); });
    tryStep([&] { G::setLeft(ui.thumbnailsButton, G::left(ui.settingsButton)); });
    for (QFrame* l : {ui.upperRule, ui.middleRule, ui.lowerRule})
        tryStep([&] { G::setWidth(l, W - G::left(l)); });
    for (QFrame* f : {ui.keyDataPanel, ui.intelligentPanel, ui.batchPanel})
        tryStep([&] { G::setWidth(f, W); });
    for (QFrame* f : {ui.rangeFrame, ui.typeFrame, ui.multiKeywordPanel})
        tryStep([&] { G::setWidth(f, W + 200); });
    tryStep([&] { G::setTop(ui.clickRunsBox, G::top(ui.catalogueTree) + G::height(ui.catalogueTree) + 30); });
    tryStep([&] { G::setTop(ui.manualExpandBox, G::top(ui.catalogueTree) + G::height(ui.catalogueTree) + 30); });
    tryStep([&] { G::setTop(ui.titlesOnlyBox, G::top(ui.clickRunsBox)); });
    tryStep([&] { G::setTop(ui.showRecordPlaceBox, G::top(ui.manualExpandBox)); });
    // Placed after placeResultList, so the scroll bar follows the list wherever the advanced menu
    // put it, overlapping its last 10 twips; it shows only while the list does.
    tryStep([&] { G::setTop(ui.resultScroll, G::top(ui.resultList) + G::height(ui.resultList) - 10); });
    tryStep([&] { ui.resultScroll->setVisible(!ui.resultList->isHidden()); });
}

void WindowLayout::splitterDown(int cursorX) {
    w_.st.dragX = cursorX;
    w_.st.splitterDrag = 1;
}

void WindowLayout::splitterUp() {
    w_.st.splitterDrag = 0;
}

// Each tick moves the splitter by the pointer's pixel movement since the last tick, at 15 twips a
// pixel, and records the new x even when nothing moves.
void WindowLayout::splitterTick(int cursorX) {
    State& st = w_.st;
    Controls& ui = w_.ui;
    if (st.splitterDrag != 1)
        return;
    const int prev = st.dragX;
    const int cur = cursorX;
    st.dragX = cur;
    const int frameLeft = G::left(ui.contentFrame);
    const int frameWidth = G::width(ui.contentFrame);
    // No move while the previous x lies right of the frame's right margin divided by 15, or the
    // current x is not past frameLeft + 120.
    if (!(prev < (frameLeft + frameWidth - 2000) / 15.0 && cur > frameLeft + 120))
        return;
    // The pane rules of a step, with the step held inside the 2000-twip margins so that a fast
    // pointer cannot carry the splitter past them.
    auto move = [&](int target) {
        const int delta = target - G::left(ui.splitter);
        G::setLeft(ui.splitter, target);
        G::setWidth(ui.leftPane, G::left(ui.splitter) - 50);
        G::setWidth(ui.rightPane, G::width(ui.rightPane) - delta);
        G::setLeft(ui.rightPane, G::left(ui.splitter) + G::width(ui.splitter) + 30);
    };
    // A pointer 10 pixels further right gives a step of 150: a splitter at 3000 in a 12000-wide
    // frame goes to min(3150, 10000) = 3150. At most one of the two moves runs, and none for an
    // unmoved pointer.
    const int step = (cur - prev) * 15;
    if (frameWidth - 2000 > G::left(ui.splitter) && cur > prev)
        move(std::min(G::left(ui.splitter) + step, frameWidth - 2000));
    if (G::left(ui.splitter) > 2000 && prev > cur)
        move(std::max(G::left(ui.splitter) + step, 2000));
}

// The list widens by the scroll value and shifts left by it, bringing its right part into view: at
// 500 its left is -500 and its width the scroll bar's plus 530.
void WindowLayout::hscrollChange(int value) {
    Controls& ui = w_.ui;
    G::setWidth(ui.resultList, G::width(ui.resultScroll) + value + 30);
    G::setLeft(ui.resultList, -value);
}

} // namespace reader
