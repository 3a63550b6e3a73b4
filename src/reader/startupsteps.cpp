/*
 * Runs the main window's one-time start as separate steps on the shared State and Controls.
 * initialize sets provisional scroll ranges, puts up the study group and its first module, runs
 * firstActivation and points the work browser at the blank picture; load shows the welcome picture
 * and applies the saved search options; activate starts the timers and supplies a centre query
 * when none is set. firstActivation, guarded by st.initDone, reads the option flag and start
 * module, lays the window out through layoutSteps (tried a second time on failure) and restores
 * the search history.
 */
#include "startupsteps.h"

#include "browsing.h"
#include "failures.h"
#include "look.h"
#include "mainwindow.h"
#include "moduleswitch.h"
#include "program.h"
#include "settingsfiles.h"
#include "store/layout.h"
#include "widgets/cataloguetree.h"
#include "widgets/pictures.h"
#include "widgets/twipsgeometry.h"
#include "widgets/webbrowser.h"
#include "windowlayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <cmath>

namespace reader {

using G = widgets::TwipsGeometry;

// layoutSteps puts 121 blanks in front of this text on the ticker line.
const char* StartupSteps::promotion =
    "Dexlore 编程参考系列：技术中心、实例中心、项目中心、方案中心与编程课堂一应俱全，ASP.NET "
    "开发从入门到项目实战全程相伴。";

void StartupSteps::initialize() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    // Provisional values: layoutSteps, reached through firstActivation below, replaces the maximum
    // and steps from the result list's width.
    ui.resultScroll->setMinimum(0);
    ui.resultScroll->setMaximum(1000);
    ui.resultScroll->setPageStep(200);
    ui.resultScroll->setSingleStep(100);
    // Off during start-up; load's datalistviewhow sets it from the options file, on when that file
    // has no fourth line.
    st.indexSuggestions = false;
    // The reader starts in the study group, and everything on the window says so.
    w_.modules().showGroup("1");
    G::setTop(ui.moduleTile, 180);
    ui.moduleTile->hide();
    st.moduleGroup = "1";
    st.barTileIndex = "0";
    tryStep([&] { w_.modules().switchModule(0); });
    firstActivation();
    // Taken after firstActivation, which can switch to the module named in the start-module file.
    st.barTileIndex = QString::number(st.lastModuleIndex);
    ui.tabStrip->setPixmap(widgets::Pictures::get(811));
    st.autoRunMode = 1;
    st.scrollStep = 0;
    // The hidden work browser starts on the blank picture.
    browse(ui.workBrowser, store::layout::programPath(Program::instance().documentRoot, store::layout::blankPicture));
}

void StartupSteps::load() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    setBrowserVisible(ui.documentBrowser, true);
    browse(ui.documentBrowser,
           store::layout::programPath(Program::instance().documentRoot, store::layout::welcomePicture));
    // optionsLoaded is 0 while datalistviewhow applies the saved options and 1 once they are in.
    st.optionsLoaded = 0;
    w_.settings().datalistviewhow();
    st.optionsLoaded = 1;
}

void StartupSteps::activate() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    ui.leftPane->show();
    ui.pollTimer->start();
    ui.highlightTimer->start();
    look::setBackColour(ui.treeButton, look::fromBgr(look::highlightColour));
    // The SQL pieces and the caption stay those of the module the switch put up.
    if (st.centreListQuery.isEmpty())
        st.centreListQuery = "select name,xxbh,link   from " + st.currentTable + " where eee is not null ";
    st.tileRestored = false;
    st.documentButtonSet = 0;
    G::setLeft(ui.resultScroll, 0);
    G::setLeft(ui.multiKeywordPanel, -50);
    G::move(ui.learningFrame, 10, 50);
    ui.searchCountStrip->hide();
}

void StartupSteps::firstActivation() {
    State& st = w_.st;
    Controls& ui = w_.ui;
    // initDone is set at the end even when steps failed, so this runs once only.
    if (st.initDone)
        return;
    const Program& p = Program::instance();
    // Both reads throw on an empty or unreadable file; a failing option flag also skips the
    // start-module read, but never the layout.
    try {
        st.extractionRunning = false;
        st.contentFolder = store::layout::programPath(p.documentRoot, store::layout::contentFolder);
        st.workBrowserIsSource = false;
        st.tickerOn = false;
        st.splitterDrag = 0;
        st.batchStepFlag = 1;
        st.historyCursor = 0;
        st.forwardCounter = 0;
        st.lastHoveredIndex = 1;
        G::setTop(ui.backToSearchView, 90);
        // Placed 10 units above the bottom edge of the result list.
        G::setTop(ui.resultScroll, G::top(ui.resultList) + G::height(ui.resultList) - 10);
        w_.settings().readOptionFlag();
        // Only an index from 1 to 7 switches; any other value leaves the module initialize put up.
        if (const auto index = w_.settings().readStartModule())
            w_.modules().switchModule(*index);
    } catch (...) {
        logCaught();
        // One recovery point: the layout steps below.
    }
    try {
        // layoutSteps is run again from the start after a failure; its steps set positions and
        // sizes outright, so repeating those that already succeeded gives the same result.
        layoutSteps();
    } catch (...) {
        logCaught();
        try {
            layoutSteps();
        } catch (...) {
            logCaught();
            // A second failure gives up the rest of the layout; the resize handler mends it later.
        }
    }
    st.initDone = true;
    // Read after layoutSteps, whose searchBox->clear() would otherwise empty the restored history.
    w_.settings().readSearchHistory();
}

void StartupSteps::layoutSteps() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    QWidget* form = ui.mainWindow;
    // With a list 3000 wide: maximum 1000, single step 150, page step 300.
    const int listWidth = G::width(ui.resultList);
    ui.resultScroll->setValue(0);
    ui.resultScroll->setMaximum(int(std::lround(listWidth / 3.0)));
    ui.resultScroll->setSingleStep(int(std::lround(listWidth / 20.0)));
    ui.resultScroll->setPageStep(int(std::lround(listWidth / 10.0)));
    G::move(ui.leftPane, 10, 20);
    G::setLeft(ui.resultList, 20);
    G::setLeft(ui.catalogueTree, 10);
    // historyList copies catalogueTree's left, so it must follow the line above.
    G::setLeft(ui.historyList, G::left(ui.catalogueTree));
    for (QPushButton* b : {ui.treeButton, ui.listButton, ui.historyButton, ui.settingsButton})
        G::setTop(b, 200);
    // The button tops are set first because the history frame and the tree are placed below them.
    G::move(ui.historyFrame, 0, G::top(ui.treeButton) + G::height(ui.treeButton));
    G::setTop(ui.catalogueTree, G::top(ui.listButton) + G::height(ui.listButton) + 40);
    G::setLeft(ui.rangeFrame, -50);
    G::setLeft(ui.typeFrame, -50);
    // The same 175 margin Toolbar::switchLayout takes from the window width when it puts the right
    // pane back.
    G::setWidth(ui.contentFrame, G::width(form) - 175);
    G::setHeight(ui.contentFrame, G::height(form));
    G::setHeight(ui.rightPane, G::height(ui.contentFrame));
    G::setHeight(ui.leftPane, G::height(ui.contentFrame));
    G::setWidth(ui.leftPane, G::left(ui.splitter) - 50);
    G::setWidth(ui.highlightProgressStrip, 0);
    G::setLeft(ui.highlightProgressStrip, G::left(ui.documentBrowser));
    G::move(ui.documentButtonStrip, -20, G::top(ui.documentBrowser) + G::height(ui.documentBrowser));
    ui.tickerLine->setText(QString(121, ' ') + promotion);
    // indexList drops 20 units below the search box, as wide as it, keeping its own height.
    G::set(ui.indexList, G::left(ui.searchBox), G::top(ui.searchBox) + G::height(ui.searchBox) + 20,
           G::width(ui.searchBox), G::height(ui.indexList));
    ui.searchBox->clear();
    G::setLeft(ui.rightPane, G::left(ui.splitter) + G::width(ui.splitter) + 30);
    // The filler covers what the module bar leaves of the window width; when the bar is as wide or
    // wider the filler keeps its width.
    if (G::width(form) > G::width(ui.moduleBar))
        G::setWidth(ui.moduleBarFiller, G::width(form) - G::width(ui.moduleBar));
    ui.keyDataTimer->stop();
    st.workBrowserIsSource = false;
    // Run last, so both work from the positions set above.
    w_.windowLayout().firstLayout();
    w_.windowLayout().windowResize();
    ui.contentFrame->show();
}

} // namespace reader
