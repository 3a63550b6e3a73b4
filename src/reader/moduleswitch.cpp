/*
 * Switches the reader between the modules of the top bar: a click on the slanted tab strip, or a
 * call to openModule, picks a group and repaints its bar, tab strip and hover tile, and
 * switchModule then rebuilds the left pane for one entry. switchModule runs in a fixed order: it
 * stops any key-data run, commonStart and groupStart reset the buttons, panels and layout, the
 * group's entry method fills the catalogue or result list, centreEnd sets the centre's document
 * buttons, and the bar tile and window are restored. The entry methods leave their table and SQL
 * texts in State (currentTable, listTable, treeSql, centreListQuery, centreSortedQuery) and use
 * the shared mainRecords and auxRecords.
 */
#include "moduleswitch.h"

#include "browsing.h"
#include "failures.h"
#include "jet/connection.h"
#include "jet/error.h"
#include "jet/recordset.h"
#include "look.h"
#include "mainwindow.h"
#include "modulegroups.h"
#include "program.h"
#include "resultlist.h"
#include "search/contentquery.h"
#include "search/keydata.h"
#include "store/layout.h"
#include "treebuilders.h"
#include "widgets/cataloguetree.h"
#include "widgets/dialogs.h"
#include "widgets/pictures.h"
#include "widgets/twipsgeometry.h"
#include "windowlayout.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

namespace reader {

using G = widgets::TwipsGeometry;

namespace {
// Below the document root.
const QString welcomePicture = store::layout::programPath({}, store::layout::welcomePicture);
const QString blankPicture = store::layout::programPath({}, store::layout::blankPicture);
const QString homePage = store::layout::programPath({}, store::layout::homeDocument);

// Captions after the fifth are ignored; with fewer than five captions, the remaining buttons keep
// their old text.
void setButtons(Controls& ui, const QStringList& captions) {
    for (int i = 0; i < 5 && i < captions.size(); ++i)
        ui.documentButtons[i]->setText(captions[i]);
}

// Set by studyEntry once a catalogue has been read, and by centreEnd for centre indices 1, 3, 4
// and 5.
const QStringList learningButtons = {"显示文档", "显现文档中的源程序", "打开源代码文件夹", "观看学习视频", "学习论坛"};

// The side buttons of the left pane in one row. In the interface centre "缩略图显示" stands in the
// place of "设置", and the row makes room for its five characters beside "自动执行".
void placeSideRow(Controls& ui, bool thumbnails) {
    // Without thumbnails the three narrow buttons sit at 40, 790 and 1540 with width 720, 设置 sits
    // at 2290 and 自动执行 at 3040 with width 1020; with thumbnails they sit at 40, 710 and 1380, the
    // fourth slot is at 2050 with width 1100, and 自动执行 is at 3180 with width 880, so the row ends
    // at 4060 in both cases.
    const int narrow = thumbnails ? 640 : 720;
    const int gap = 30;
    int left = 40;
    for (QPushButton* b : {ui.treeButton, ui.listButton, ui.historyButton}) {
        G::setLeft(b, left);
        G::setWidth(b, narrow);
        left += narrow + gap;
    }
    const int fourth = thumbnails ? 1100 : narrow;
    G::move(ui.settingsButton, left, G::top(ui.settingsButton));
    G::setWidth(ui.settingsButton, fourth);
    G::move(ui.thumbnailsButton, left, G::top(ui.settingsButton));
    G::setWidth(ui.thumbnailsButton, fourth);
    left += fourth + gap;
    G::setLeft(ui.autoRunButton, left);
    G::setWidth(ui.autoRunButton, 4060 - left);
    // "设置" comes back as it was before the interface centre took its place.
    const char* const covered = "coveredByThumbnails";
    // The visibility of 设置 is saved in a dynamic property before it is hidden; the next
    // non-thumbnail call restores it once and then clears the property, so any later call leaves
    // the button as it is.
    if (thumbnails) {
        ui.settingsButton->setProperty(covered, ui.settingsButton->isVisibleTo(ui.settingsButton->parentWidget()));
        ui.settingsButton->hide();
    } else if (ui.settingsButton->property(covered).isValid()) {
        ui.settingsButton->setVisible(ui.settingsButton->property(covered).toBool());
        ui.settingsButton->setProperty(covered, QVariant());
    }
}
} // namespace

void ModuleSwitch::showGroup(const QString& group) {
    Controls& ui = w_.ui;
    // The tab strip shows the group chosen, whoever chose it (a tab or a bookmark).
    ui.tabStrip->setPixmap(widgets::Pictures::get(modules::tabPicture(group)));
    ui.moduleBar->setPixmap(widgets::Pictures::get(modules::barPicture(group)));
    ui.moduleBarFiller->setPixmap(widgets::Pictures::get(modules::barPicture(group))
                                      .copy(widgets::Pictures::get(modules::barPicture(group)).width() - 2, 0, 2,
                                            widgets::Pictures::get(modules::barPicture(group)).height()));
    for (int i = 0; i < modules::entryCount; ++i) {
        ui.moduleEntries[i]->setText(modules::entryCaption(group, i));
        ui.moduleEntries[i]->setToolTip(modules::tooltip(i));
    }
}

void ModuleSwitch::tabMouseDown(double x, double y) {
    Controls& ui = w_.ui;
    State& st = w_.st;
    const int tab = modules::tabAt(x, y);
    struct Tab {
        const char* group;
        int tileTop;
        int index;
    };
    // Tab 1 opens study entry 0, tab 2 opens the centres at entry 1 with the tile lower at 445,
    // and tab 3 opens tools entry 0; the tile tops match modules::tileTop for each group.
    static const Tab tabs[] = {{"1", 180, 0}, {"0", 445, 1}, {"2", 180, 0}};
    // A point on a border, or right of the last tab, returns 0 and changes nothing.
    if (tab < 1)
        return;
    const Tab& t = tabs[tab - 1];
    // The group is painted and the tile parked and hidden before State changes; barTileIndex is
    // reset to "0" here, and switchModule then sets it to the entry it opens.
    tryStep([&] { showGroup(t.group); });
    tryStep([&] {
        G::setTop(ui.moduleTile, t.tileTop);
        ui.moduleTile->hide();
    });
    st.moduleGroup = t.group;
    st.barTileIndex = "0";
    tryStep([&] { switchModule(t.index); });
}

void ModuleSwitch::tabMouseMove(double x, double y) {
    Controls& ui = w_.ui;
    const int tab = modules::tabAt(x, y);
    if (tab >= 1) {
        // Hovering over tab n shows strip picture 810 + n, so tabs 1 to 3 show 811 to 813, until a
        // click or showModuleTile puts the group's own strip back.
        ui.tabStrip->setPixmap(widgets::Pictures::get(810 + tab));
    } else if (modules::rightOfTabs(x, y)) {
        // Moving off the tabs to the right redraws the bar tile of the open module.
        restoreTile();
    }
}

void ModuleSwitch::restoreTile() {
    // barHover clears tileRestored, so the tile is redrawn once for each exit to the right, not on
    // every mouse move there.
    if (!w_.st.tileRestored) {
        showModuleTile();
        w_.st.tileRestored = true;
    }
}

void ModuleSwitch::barHover(int i) {
    Controls& ui = w_.ui;
    State& st = w_.st;
    st.tileRestored = false;
    const int picture = modules::tileBase(st.moduleGroup) + i;
    // Hovering the same entry again, for example entry 3 twice in a row, returns before any
    // repaint; st.lastHoveredIndex holds the entry drawn last.
    if (i == st.lastHoveredIndex) {
        st.hoverChanged = false;
    } else {
        st.hoverChanged = true;
        st.lastHoveredIndex = qint16(i);
    }
    if (!st.hoverChanged)
        return;
    for (QLabel* entry : ui.moduleEntries)
        look::setForeColour(entry, Qt::black);
    look::setForeColour(ui.moduleEntries[i], look::fromBgr(0xC0));
    // Tiles of groups other than the centres sit 10 twips left of their entry label.
    const int left = G::left(ui.moduleEntries[i]) - (st.moduleGroup == "0" ? 0 : 10);
    ui.moduleTile->setPixmap(widgets::Pictures::get(picture));
    // The pixmap size is in pixels, and multiplying by 15 gives the twips G::set takes: a tile of
    // 90 by 40 pixels covers 1350 by 600 twips.
    G::set(ui.moduleTile, left, G::top(ui.moduleTile), ui.moduleTile->pixmap().width() * 15,
           ui.moduleTile->pixmap().height() * 15);
    ui.moduleTile->show();
    ui.moduleTile->stackUnder(ui.moduleEntries[0]);
}

void ModuleSwitch::showModuleTile() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    // The picture number joins a group prefix to barTileIndex: group "1" with index "3" gives
    // "823", the same number barHover gets from tileBase 820 + 3. Any group other than "0" or "1"
    // takes the prefix "95".
    const QString prefix = st.moduleGroup == "0" ? "92" : st.moduleGroup == "1" ? "82" : "95";
    const int picture = (prefix + st.barTileIndex).toInt();
    ui.tabStrip->setPixmap(widgets::Pictures::get(modules::tabPicture(st.moduleGroup)));
    const int index = st.barTileIndex.toInt();
    if (index >= 0 && index < modules::entryCount)
        G::setLeft(ui.moduleTile, G::left(ui.moduleEntries[index]));
    ui.moduleTile->setPixmap(widgets::Pictures::get(picture));
    G::resize(ui.moduleTile, ui.moduleTile->pixmap().width() * 15, ui.moduleTile->pixmap().height() * 15);
}

void ModuleSwitch::navigateBrowser(const QString& path) {
    browse(w_.ui.documentBrowser, path);
}

// Returns true when the tree builders can build the current table branch by branch, without
// opening records here, or when st.treeSql yields at least one row. On false the catalogue is left
// unbuilt, and the caller clears it.
bool ModuleSwitch::fillCentreCatalogue() {
    if (w_.trees().buildsByBranch(w_.st.currentTable)) {
        showCentreCatalogue(true);
        return true;
    }
    if (!openTreeRecords())
        return false;
    showCentreCatalogue(false);
    return true;
}

void ModuleSwitch::showCentreCatalogue(bool byBranch) {
    Controls& ui = w_.ui;
    ui.catalogueTree->hide();
    if (byBranch)
        w_.trees().buildCentreCatalogueByBranch(w_.st.currentTable);
    else
        w_.trees().buildCentreCatalogue();
    w_.st.homeDocument = Program::instance().documentRoot + homePage;
    w_.windowLayout().refit();
    ui.catalogueTree->show();
    ui.resultList->hide();
    ui.resultScroll->hide();
}

bool ModuleSwitch::openTreeRecords() {
    jet::Recordset& rs = *w_.mainRecords;
    rs.close();
    // Whatever database a search or a suggestion left the shared connection on.
    openOnContent(rs, w_.st.treeSql);
    return rs.recordCount() >= 1;
}

// closeAux false keeps auxRecords open; centreEntry passes false only for the video centre.
void ModuleSwitch::clearCatalogue(bool closeAux) {
    w_.ui.catalogueTree->clearNodes();
    w_.mainRecords->close();
    if (closeAux)
        w_.auxRecords->close();
}

void ModuleSwitch::reportFailure() {
    // The catalogue could not be read: leave it empty and say so; the program goes on.
    tryStep([&] { clearCatalogue(true); });
    w_.ui.catalogueTree->show();
    widgets::Dialogs::message("本模块的目录暂时无法读取，请检查数据文件是否完整。", {}, widgets::Dialogs::Buttons::Ok,
                              &w_);
}

void ModuleSwitch::switchModule(int index) {
    Controls& ui = w_.ui;
    State& st = w_.st;
    // The group is read once, before any entry method runs, so the choice of entry method and of
    // centreEnd follows the group the switch started with.
    const QString group = st.moduleGroup;
    // A key-data run that is building stops here; the switch takes the browser.
    w_.keyData().stopRun();
    // For study and centre modules, groupStart disables the window; the setEnabled(true) at the
    // end of this method enables it again.
    commonStart(index);
    groupStart();
    // A std::exception thrown by an entry method is logged and reported as an unreadable
    // catalogue, and the bar tile and the window are still restored below.
    try {
        if (group == "1")
            studyEntry(index);
        else if (group == "2")
            toolsEntry(index);
        else
            centreEntry(index);
    } catch (const std::exception&) {
        logCaught();
        reportFailure();
    }
    if (group == "0")
        centreEnd(index);
    // A module whose caption is 查询中心 (tools entry 1) is not stored as the return module;
    // st.returnGroup and st.returnIndex keep the module opened before it.
    if (ui.catalogueCaption->text() != "查询中心") {
        st.returnGroup = group;
        st.returnIndex = qint16(index);
    }
    // The tile the bar comes back to is the module shown, not the one a tab change started with.
    if (index >= 0 && index < modules::entryCount) {
        st.barTileIndex = QString::number(index);
        tryStep([&] { showModuleTile(); });
    }
    // S4: the window takes input again.
    ui.mainWindow->setEnabled(true);
}

// Opens a group and entry chosen elsewhere, such as from a bookmark, with the same steps and tile
// tops as tabMouseDown. Unlike tabMouseDown, it calls switchModule directly rather than through
// tryStep.
void ModuleSwitch::openModule(const QString& group, int index) {
    Controls& ui = w_.ui;
    State& st = w_.st;
    tryStep([&] { showGroup(group); });
    tryStep([&] {
        G::setTop(ui.moduleTile, group == "0" ? 445 : 180);
        ui.moduleTile->hide();
    });
    st.moduleGroup = group;
    st.barTileIndex = "0";
    switchModule(index);
}

void ModuleSwitch::commonStart(int index) {
    Controls& ui = w_.ui;
    State& st = w_.st;
    look::setTag(ui.highlightTimer, "yes");
    ui.searchButton->setEnabled(true);
    ui.advancedButton->setEnabled(true);
    st.lastModuleIndex = qint16(index);
    // "设置" too: the search centre hides all four, and nothing else would bring it back.
    for (QPushButton* b : {ui.treeButton, ui.listButton, ui.historyButton, ui.settingsButton, ui.autoRunButton})
        b->show();
    tryStep([&] {
        // The right pane starts 30 twips right of the splitter and ends 175 + 30 twips short of
        // the window's width. A splitter at 100 with width 4000 in a window 15000 wide gives a
        // left of 4130 and a width of 10665.
        G::setLeft(ui.rightPane, G::left(ui.splitter) + G::width(ui.splitter) + 30);
        G::setWidth(ui.rightPane, G::width(ui.mainWindow) - 175 - G::left(ui.rightPane) - 30);
    });
    ui.splitter->show();
    ui.leftPane->show();
    ui.autoRunTimer->stop();
    // The auto-run mode is reset to 0 only when the auto-scroll box is checked; otherwise the mode
    // chosen earlier stays in force through the switch.
    if (ui.autoScrollBox->isChecked())
        st.autoRunMode = 0;
    ui.autoRunButton->setText("自动执行");
    st.autoRunning = false;
}

void ModuleSwitch::groupStart() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    const bool study = st.moduleGroup == "1";
    const bool tools = st.moduleGroup == "2";
    const bool centres = !study && !tools;

    ui.clickRunsBox->show();
    ui.manualExpandBox->show();
    ui.titlesOnlyBox->hide();
    ui.showRecordPlaceBox->hide();
    if (study) {
        ui.autoRunButton->setEnabled(true);
        ui.settingsButton->setEnabled(true);
    }
    if (centres) {
        ui.searchButton->setEnabled(true);
        ui.advancedButton->setEnabled(true);
    }
    st.advancedCondition.clear();
    ui.advancedMenu->hide();
    ui.indexList->hide();
    st.sideView = 1;
    for (QWidget* x : {static_cast<QWidget*>(ui.thumbnailsButton), static_cast<QWidget*>(ui.previousThumbnails),
                       static_cast<QWidget*>(ui.nextThumbnails), static_cast<QWidget*>(ui.restoreThumbnails),
                       static_cast<QWidget*>(ui.historyFrame), static_cast<QWidget*>(ui.historyList)})
        x->hide();
    placeSideRow(ui, false);
    // A thumbnail page belongs to the module left: the browser, with the new module's picture, covers it.
    setBrowserVisible(ui.documentBrowser, true);
    if (!tools) {
        // Study and centre modules keep the window disabled while their catalogue is built, until
        // the last step of switchModule.
        ui.mainWindow->setEnabled(false);
        // Let the window repaint once before the catalogue is rebuilt.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    ui.tickerLabel->hide();
    ui.tickerLabel->clear();
    ui.tickerLine->show();
    ui.searchCountStrip->hide();
    ui.splitter->show();
    if (!tools)
        for (QPushButton* b : {ui.treeButton, ui.listButton, ui.historyButton, ui.settingsButton})
            G::setTop(b, 200);
    ui.keyDataPanel->hide();
    if (!tools)
        G::setTop(ui.resultList, G::top(ui.searchBox) + G::height(ui.searchBox) + 20);
    tryStep([&] {
        // The tree sits 40 twips below the list button and is 950 twips shorter than the left
        // pane; the option boxes then go 30 twips below the tree. A tree at top 1200 with height
        // 6000 puts them at 7230.
        G::setTop(ui.catalogueTree, G::top(ui.listButton) + G::height(ui.listButton) + 40);
        G::setHeight(ui.catalogueTree, G::height(ui.leftPane) - 950);
    });
    if (!tools) {
        tryStep([&] {
            G::setHeight(ui.historyList, G::height(ui.catalogueTree) - 300);
            G::setTop(ui.historyList, G::top(ui.resultList));
        });
        G::setTop(ui.clickRunsBox, G::top(ui.catalogueTree) + G::height(ui.catalogueTree) + 30);
        G::setTop(ui.manualExpandBox, G::top(ui.catalogueTree) + G::height(ui.catalogueTree) + 30);
    }
    // The titles-only and record-place boxes take the tops of the two catalogue option boxes, so
    // afterTools can show them in the same places after it hides the others.
    G::setTop(ui.titlesOnlyBox, G::top(ui.clickRunsBox));
    G::setTop(ui.showRecordPlaceBox, G::top(ui.manualExpandBox));
    ui.toolbarEntries[7]->setEnabled(true);
    ui.intelligentPanel->hide();
    for (QFrame* f : {ui.batchPanel, ui.rangeFrame, ui.typeFrame, ui.multiKeywordPanel})
        f->hide();
    if (!tools) {
        ui.treeButton->setEnabled(true);
        ui.listButton->setEnabled(true);
    }
    if (centres)
        ui.historyButton->setEnabled(true);
    for (QPushButton* b :
         {ui.openBatchRetrieval, ui.openKeyDataExtraction, ui.openIntelligentRetrieval, ui.explainKeyword})
        b->hide();
    ui.rightPane->show();
    for (QPushButton* b : {ui.searchInResults, ui.showAllData, ui.closeAdvancedMenu})
        b->hide();
    ui.searchInResults->setEnabled(false);
    ui.learningFrame->show();
    // The catalogue of these groups takes the search row's place.
    if (tools || study) {
        ui.queryFrameButton->hide();
        ui.advancedButton->hide();
        ui.searchBox->hide();
        ui.searchButton->hide();
    }
    st.advancedMenuOpen = false;
    ui.backToSearchView->hide();
    st.highlightWords = {"", "", ""};
    if (study) {
        // Of the tree, list and history buttons, study modules leave only the tree button enabled:
        // the list button enabled above is disabled again here.
        ui.listButton->setEnabled(false);
        ui.historyButton->setEnabled(false);
    }
    if (centres)
        ui.historyButton->setText("历史");
}

void ModuleSwitch::studyEntry(int index) {
    Controls& ui = w_.ui;
    State& st = w_.st;
    struct Entry {
        const char* caption;
        const char* table;
        const char* code;
        const QString* picture;
    };
    static const Entry entries[] = {
        {"编程课堂", "study", "20510111", &blankPicture},   {"实践训练", "works", "20610111", &welcomePicture},
        {"编程驿站", "study", "20510115", &welcomePicture}, {"过关斩将", "study", "20510112", &welcomePicture},
        {"项目实战", "study", "20510113", &welcomePicture}, {"英才计划", "study", "20510114", &welcomePicture},
        {"编程规划", "study", "20510116", &welcomePicture}, {"面试指南", "study", "20510117", &welcomePicture},
    };
    static const char* builderPrefix[] = {"205101",   "206101",   "20510115", "20510112",
                                          "20510113", "20510114", "20510116", "20510117"};
    // An index outside 0..7 returns after the common start with nothing built.
    if (index < 0 || index > 7)
        return;
    const Entry& e = entries[index];
    const QString table = e.table;
    const QString code = e.code;
    st.currentTable = table;
    st.listTable = table;
    ui.catalogueCaption->setText(e.caption);
    // For 编程课堂 this gives "select  name  ,xxbh,link  from study where xxbh like '20510111' order
    // by xxbh ".
    st.treeSql = "select  name  ,xxbh,link  from " + table + " where xxbh like '" + code + "' order by xxbh ";
    st.centreListQuery = "select name,xxbh,link  from " + table + " where xxbh like '" + code + "'";
    st.centreSortedQuery = "select name,xxbh,link  from " + table + " where xxbh like '" + code + "' order by xxbh ";
    w_.mainRecords->close();
    navigateBrowser(Program::instance().documentRoot + *e.picture);
    // With no rows, both recordsets are closed and the catalogue cleared, and the document buttons
    // keep their earlier captions.
    if (!openTreeRecords()) {
        clearCatalogue(true);
        return;
    }
    ui.catalogueTree->hide();
    // The first two entries pass the six-digit prefix of their code to the builder; the other six
    // pass their full code.
    w_.trees().buildModuleCatalogue(builderPrefix[index]);
    ui.catalogueTree->show();
    ui.resultList->hide();
    ui.resultScroll->hide();
    setButtons(ui, learningButtons);
}

void ModuleSwitch::toolsEntry(int index) {
    Controls& ui = w_.ui;
    State& st = w_.st;
    Program& p = Program::instance();
    const QString R = p.documentRoot;
    // Runs after each case that ends without an exception: the two search option boxes are shown
    // only while the catalogue tree is visible.
    auto afterTools = [&] {
        const bool tree = !ui.catalogueTree->isHidden();
        ui.titlesOnlyBox->setVisible(tree);
        ui.showRecordPlaceBox->setVisible(tree);
        // The search options stand where the catalogue options were: those are not left beneath.
        ui.clickRunsBox->hide();
        ui.manualExpandBox->hide();
    };
    switch (index) {
    case 0: {
        st.treeSql = QString("select name,xxbh,link from jszx order by xxbh") + " union " +
                     "select name,xxbh,link from  slzx  order by xxbh" + " union " +
                     "select name,xxbh,link from  xmzx order by xxbh" + " union " +
                     "select name,xxbh,link from  fazx  order by xxbh";
        ui.resultList->hide();
        // Before the union over four centre tables is read, the shared connection is closed if it
        // is open and then reopened on the main connection string.
        jet::Connection& c = p.connection();
        if (c.isOpen())
            c.close();
        c.open(p.mainConnectionString());
        try {
            if (!openTreeRecords()) {
                ui.catalogueTree->clearNodes();
                w_.mainRecords->close();
            } else {
                ui.catalogueTree->hide();
                w_.trees().buildCentreCatalogue();
                st.homeDocument = R + homePage;
                navigateBrowser(R + welcomePicture);
                w_.windowLayout().refit();
                ui.treeButton->setEnabled(false);
                ui.listButton->setEnabled(false);
                ui.historyButton->setEnabled(false);
                ui.settingsButton->setEnabled(true);
                ui.autoRunButton->setEnabled(true);
                ui.searchButton->hide();
                ui.advancedButton->hide();
                ui.resultScroll->hide();
            }
        } catch (...) {
            ui.catalogueCaption->setText(" 目录 ");
            ui.catalogueTree->show();
            throw;
        }
        ui.catalogueCaption->setText(" 目录 ");
        ui.catalogueTree->show();
        G::setTop(ui.catalogueTree, G::top(ui.listButton) + G::height(ui.listButton) + 40);
        G::setHeight(ui.catalogueTree, G::height(ui.leftPane) - 950);
        break;
    }
    case 1:
        ui.catalogueCaption->setText("查询中心");
        ui.toolbarEntries[7]->setEnabled(false);
        ui.multiKeywordPanel->show();
        G::move(ui.multiKeywordPanel, -80, 200);
        ui.openIntelligentRetrieval->show();
        ui.resultList->hide();
        ui.catalogueTree->hide();
        G::move(ui.rangeFrame, -30, G::top(ui.multiKeywordPanel) + G::height(ui.multiKeywordPanel));
        ui.historyButton->setEnabled(false);
        ui.openBatchRetrieval->show();
        ui.openKeyDataExtraction->show();
        w_.windowLayout().refit();
        ui.rangeFrame->show();
        ui.typeFrame->show();
        ui.resultScroll->hide();
        for (QPushButton* b : {ui.treeButton, ui.listButton, ui.historyButton, ui.settingsButton, ui.autoRunButton})
            b->hide();
        st.homeDocument = R + homePage;
        setBrowserVisible(ui.documentBrowser, true);
        navigateBrowser(R + welcomePicture);
        break;
    case 2: {
        const QStringList parts = {
            "select name,xxbh from jszx order by name",  "select name,xxbh from  slzx  order by name",
            "select name,xxbh from  xmzx order by name", "select name,xxbh from  fazx  order by name",
            "select name,xxbh from  spzx order by name", "select name,xxbh from  jmzx order by name"};
        // Six centre tables are joined with union, each sorted by name, and the rows fill the
        // result list instead of the tree.
        st.treeSql = parts.join(" union ");
        ui.catalogueCaption->setText(" 检索 ");
        ui.catalogueTree->hide();
        if (!openTreeRecords()) {
            w_.mainRecords->close();
            break;
        }
        ResultList::fill(w_, *w_.mainRecords);
        st.homeDocument = R + homePage;
        navigateBrowser(R + welcomePicture);
        w_.windowLayout().refit();
        ui.resultList->show();
        ui.searchBox->show();
        ui.searchButton->show();
        ui.advancedButton->show();
        for (QPushButton* b : {ui.treeButton, ui.listButton, ui.historyButton, ui.settingsButton, ui.autoRunButton,
                               ui.searchButton, ui.advancedButton})
            b->setEnabled(false);
        ui.resultScroll->show();
        break;
    }
    case 3:
    case 6: {
        // The table name carries a leading space, which the from clause keeps: "select
        // name,xxbh,link   from  ymzx order by xxbh".
        const QString table = index == 3 ? " ymzx" : " gjzx";
        ui.catalogueCaption->setText(index == 3 ? "源码管理" : "工具管理");
        st.currentTable = table;
        st.listTable = table;
        st.treeSql = "select name,xxbh,link   from " + table + " order by xxbh";
        st.centreListQuery = "select name,xxbh,link   from " + table;
        st.centreSortedQuery = "select name,xxbh,link   from " + table + " order by link";
        if (!fillCentreCatalogue()) {
            ui.catalogueTree->clearNodes();
            w_.auxRecords->close();
            w_.mainRecords->close();
        }
        break;
    }
    default:
        // 英语辞典, 辅助词典, 百宝箱: the module's home document.
        st.homeDocument = R + homePage;
        setBrowserVisible(ui.documentBrowser, true);
        navigateBrowser(st.homeDocument);
        break;
    }
    afterTools();
}

void ModuleSwitch::personalCodeEntry() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    ui.catalogueCaption->setText("我的代码");
    st.homeDocument = Program::instance().documentRoot + homePage;
    navigateBrowser(Program::instance().documentRoot + welcomePicture);
    ui.catalogueTree->hide();
    try {
        // If the build throws, the tree is shown again before the exception goes on to
        // switchModule.
        w_.trees().buildTreeFromRecords();
    } catch (...) {
        ui.catalogueTree->show();
        throw;
    }
    ui.catalogueTree->show();
    ui.resultList->hide();
    ui.resultScroll->hide();
    // The personal catalogue takes the search row's place.
    for (QWidget* x : {static_cast<QWidget*>(ui.searchBox), static_cast<QWidget*>(ui.searchButton),
                       static_cast<QWidget*>(ui.advancedButton)})
        x->hide();
}

void ModuleSwitch::centreEntry(int index) {
    Controls& ui = w_.ui;
    State& st = w_.st;
    Program& p = Program::instance();
    const QString R = p.documentRoot;
    // Index 0 is 我的代码 and index 7 is 图书中心; indices 1 to 6 map to centres[index - 1].
    if (index == 0) {
        personalCodeEntry();
        return;
    }
    if (index < 1 || index > 6)
        return; // 图书中心: no entry work
    struct Centre {
        const char* caption;
        const char* table;
        const char* treeHead;
        const char* listHead;
        const char* treeEnd;
        const char* listEnd;
        const char* sortedEnd;
        const QString* picture;
    };
    static const Centre centres[] = {
        {"技术中心", nullptr, "select  name  ,xxbh,link  from ", "select name,xxbh,link  from ", "  order by xxbh ", "",
         " order by name", &welcomePicture},
        {"视频中心", " spzx", "select name,xxbh,link   from ", "select name,xxbh,link   from ", "  order by xxbh", " ",
         "  order by name", &blankPicture},
        {"实例中心", " slzx", "select name,xxbh,link   from ", "select name,xxbh,link   from ", "  order by xxbh", "",
         "  order by name", nullptr},
        {"项目中心", " xmzx", "select name,xxbh,link   from ", "select name,xxbh,link   from ", "  order by xxbh", "",
         " order by name", nullptr},
        {"方案中心", " fazx", "select name,xxbh,link   from ", "select name,xxbh,link   from ", " order by xxbh", "",
         " order by link", nullptr},
        {"界面中心", " jmzx", "select name,xxbh,link  from ", "select name,xxbh,link  from ", "   order by xxbh", "",
         "  order by name", &blankPicture},
    };
    const Centre& c = centres[index - 1];
    // The technology centre has no fixed table and takes the program's main table reference for
    // jszx.
    const QString table = c.table ? QString(c.table) : p.mainTableReference("jszx");
    ui.catalogueCaption->setText(c.caption);
    st.currentTable = table;
    st.listTable = table;
    // For 实例中心 the tree query is "select name,xxbh,link   from  slzx  order by xxbh", the sorted
    // query ends in "order by name", and the list query has no order.
    st.treeSql = c.treeHead + table + c.treeEnd;
    st.centreListQuery = c.listHead + table + c.listEnd;
    st.centreSortedQuery = c.listHead + table + c.sortedEnd;
    // In the side row, the interface centre puts the thumbnails button in the place of 设置.
    if (index == 6) {
        placeSideRow(ui, true);
        ui.thumbnailsButton->show();
    }
    // The instance, project and solution centres leave the browser on the document it was already
    // showing.
    if (c.picture)
        navigateBrowser(R + *c.picture);
    if (!fillCentreCatalogue()) {
        // On failure, the video centre keeps auxRecords open, and only the technology centre
        // refits the layout.
        clearCatalogue(index != 2);
        if (index == 1)
            w_.windowLayout().refit();
    }
}

void ModuleSwitch::centreEnd(int index) {
    Controls& ui = w_.ui;
    State& st = w_.st;
    if (ui.catalogueCaption->text() != "查询中心")
        ui.techCentreOption->setText(ui.catalogueCaption->text());
    look::setTag(ui.treeButton, "1");
    ui.treeButton->setText("目录");
    look::setBackColour(ui.treeButton, look::fromBgr(look::highlightColour));
    // The tree button is marked as current with tag "1" and the highlight colour, and the other
    // three buttons get an empty QColor.
    for (QPushButton* b : {ui.listButton, ui.historyButton, ui.settingsButton})
        look::setBackColour(b, QColor());
    // Only indices 0 to 2 have tooltip text, so for any other centre the ticker holds just the 43
    // spaces.
    ui.tickerLabel->setText(modules::tooltip(index) + QString(43, ' '));
    st.tickerOn = true;
    // st.documentButtonSet records which caption set the buttons show: 2 for video, 3 for
    // interface and 1 for the learning set. 我的代码 and 图书中心 leave both the captions and the set
    // unchanged.
    switch (index) {
    case 2:
        setButtons(ui, {"视频简介", "观看视频对应文档", "打开源代码文件夹", "最新升级视频", "视频论坛"});
        st.documentButtonSet = 2;
        break;
    case 6:
        setButtons(ui, {"下载界面", "查看对应PSD文件", "界面设计视频学习", "在线学习设计", "界面论坛"});
        st.documentButtonSet = 3;
        break;
    case 1:
    case 3:
    case 4:
    case 5:
        setButtons(ui, learningButtons);
        st.documentButtonSet = 1;
        break;
    default:
        break;
    }
}

} // namespace reader
