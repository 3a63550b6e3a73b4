#include "moduleswitch.h"

#include "browsing.h"
#include "jet/connection.h"
#include "jet/error.h"
#include "jet/recordset.h"
#include "layout.h"
#include "look.h"
#include "mainwindow.h"
#include "modulegroups.h"
#include "program.h"
#include "resultlist.h"
#include "search/contentquery.h"
#include "search/keydata.h"
#include "treebuilders.h"
#include "widgets/cataloguetree.h"
#include "widgets/dialogs.h"
#include "widgets/pictures.h"
#include "widgets/steps.h"
#include "widgets/twipsgeometry.h"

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
using widgets::tryStep;

namespace {
const char* welcomePicture = "\\orvane\\1999282828\\001.jpg";
const char* blankPicture = "\\orvane\\1999282828\\0000001.jpg";
const char* homePage = "\\9098787891\\main.htm";

void setButtons(Controls& ui, const QStringList& captions) {
    for (int i = 0; i < 5 && i < captions.size(); ++i)
        ui.Command6[i]->setText(captions[i]);
}

const QStringList learningButtons = {"显示文档", "显现文档中的源程序", "打开源代码文件夹", "观看学习视频", "学习论坛"};

// The side buttons of the left pane in one row. In the interface centre "缩略图显示" stands in the
// place of "设置", and the row makes room for its five characters beside "自动执行".
void placeSideRow(Controls& ui, bool thumbnails) {
    const int narrow = thumbnails ? 640 : 720;
    const int gap = 30;
    int left = 40;
    for (QPushButton* b : {ui.Command4, ui.Command8, ui.Command9}) {
        G::setLeft(b, left);
        G::setWidth(b, narrow);
        left += narrow + gap;
    }
    const int fourth = thumbnails ? 1100 : narrow;
    G::move(ui.Command10, left, G::top(ui.Command10));
    G::setWidth(ui.Command10, fourth);
    G::move(ui.Command48, left, G::top(ui.Command10));
    G::setWidth(ui.Command48, fourth);
    left += fourth + gap;
    G::setLeft(ui.Command91, left);
    G::setWidth(ui.Command91, 4060 - left);
    // "设置" comes back as it was before the interface centre took its place.
    const char* const covered = "coveredByThumbnails";
    if (thumbnails) {
        ui.Command10->setProperty(covered, ui.Command10->isVisibleTo(ui.Command10->parentWidget()));
        ui.Command10->hide();
    } else if (ui.Command10->property(covered).isValid()) {
        ui.Command10->setVisible(ui.Command10->property(covered).toBool());
        ui.Command10->setProperty(covered, QVariant());
    }
}
} // namespace

void ModuleSwitch::showGroup(const QString& group) {
    Controls& ui = w_.ui;
    // The tab strip shows the group chosen, whoever chose it (a tab or a bookmark).
    ui.Picture13->setPixmap(widgets::Pictures::get(modules::tabPicture(group)));
    ui.Imagebar->setPixmap(widgets::Pictures::get(modules::barPicture(group)));
    ui.Imagebar1->setPixmap(widgets::Pictures::get(modules::barPicture(group))
                                .copy(widgets::Pictures::get(modules::barPicture(group)).width() - 2, 0, 2,
                                      widgets::Pictures::get(modules::barPicture(group)).height()));
    for (int i = 0; i < modules::entryCount; ++i) {
        ui.Label1[i]->setText(modules::entryCaption(group, i));
        ui.Label1[i]->setToolTip(modules::tooltip(i));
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
    static const Tab tabs[] = {{"1", 180, 0}, {"0", 445, 1}, {"2", 180, 0}};
    if (tab < 1)
        return;
    const Tab& t = tabs[tab - 1];
    tryStep([&] { showGroup(t.group); });
    tryStep([&] {
        G::setTop(ui.Image3, t.tileTop);
        ui.Image3->hide();
    });
    st.moduleGroup = t.group;
    st.barTileIndex = "0";
    tryStep([&] { switchModule(t.index); });
}

void ModuleSwitch::tabMouseMove(double x, double y) {
    Controls& ui = w_.ui;
    const int tab = modules::tabAt(x, y);
    if (tab >= 1) {
        ui.Picture13->setPixmap(widgets::Pictures::get(810 + tab));
    } else if (modules::rightOfTabs(x, y)) {
        restoreTile();
    }
}

void ModuleSwitch::restoreTile() {
    if (w_.st.tileRestored == "no") {
        buttonstate();
        w_.st.tileRestored = "ok";
    }
}

void ModuleSwitch::barHover(int i) {
    Controls& ui = w_.ui;
    State& st = w_.st;
    st.tileRestored = "no";
    const int picture = modules::tileBase(st.moduleGroup) + i;
    if (i == st.lastHoveredIndex) {
        st.hoverChanged = "no";
    } else {
        st.hoverChanged = "ok";
        st.lastHoveredIndex = qint16(i);
    }
    if (st.hoverChanged != "ok")
        return;
    for (QLabel* entry : ui.Label1)
        look::setForeColour(entry, Qt::black);
    look::setForeColour(ui.Label1[i], look::fromBgr(0xC0));
    const int left = G::left(ui.Label1[i]) - (st.moduleGroup == "0" ? 0 : 10);
    ui.Image3->setPixmap(widgets::Pictures::get(picture));
    G::set(ui.Image3, left, G::top(ui.Image3), ui.Image3->pixmap().width() * 15, ui.Image3->pixmap().height() * 15);
    ui.Image3->show();
    ui.Image3->stackUnder(ui.Label1[0]);
}

void ModuleSwitch::buttonstate() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    const QString prefix = st.moduleGroup == "0" ? "92" : st.moduleGroup == "1" ? "82" : "95";
    const int picture = (prefix + st.barTileIndex).toInt();
    ui.Picture13->setPixmap(widgets::Pictures::get(modules::tabPicture(st.moduleGroup)));
    const int index = st.barTileIndex.toInt();
    if (index >= 0 && index < modules::entryCount)
        G::setLeft(ui.Image3, G::left(ui.Label1[index]));
    ui.Image3->setPixmap(widgets::Pictures::get(picture));
    G::resize(ui.Image3, ui.Image3->pixmap().width() * 15, ui.Image3->pixmap().height() * 15);
}

void ModuleSwitch::navigateBrowser(const QString& path) {
    browse(w_.ui.WebBrowser1, path);
}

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
    ui.TreeView1->hide();
    if (byBranch)
        w_.trees().tree_changeresByBranch(w_.st.currentTable);
    else
        w_.trees().tree_changeres();
    w_.st.homeDocument = Program::instance().documentRoot + homePage;
    w_.layout().startform();
    ui.TreeView1->show();
    ui.datalist2->hide();
    ui.HScroll1->hide();
}

bool ModuleSwitch::openTreeRecords() {
    jet::Recordset& rs = *w_.mainRecords;
    rs.close();
    // Whatever database a search or a suggestion left the shared connection on.
    openOnContent(rs, w_.st.treeSql);
    return rs.recordCount() >= 1;
}

void ModuleSwitch::clearCatalogue(bool closeAux) {
    w_.ui.TreeView1->clearNodes();
    w_.mainRecords->close();
    if (closeAux)
        w_.auxRecords->close();
}

void ModuleSwitch::reportFailure() {
    // The catalogue could not be read: leave it empty and say so; the program goes on.
    tryStep([&] { clearCatalogue(true); });
    w_.ui.TreeView1->show();
    widgets::Dialogs::message("本模块的目录暂时无法读取，请检查数据文件是否完整。", {}, widgets::Dialogs::Buttons::Ok,
                              &w_);
}

void ModuleSwitch::switchModule(int index) {
    Controls& ui = w_.ui;
    State& st = w_.st;
    const QString group = st.moduleGroup;
    // A key-data run that is building stops here; the switch takes the browser.
    w_.keyData().stopRun();
    commonStart(index);
    groupStart();
    try {
        if (group == "1")
            studyEntry(index);
        else if (group == "2")
            toolsEntry(index);
        else
            centreEntry(index);
    } catch (const std::exception&) {
        reportFailure();
    }
    if (group == "0")
        centreEnd(index);
    if (ui.Label5->text() != "查询中心") {
        st.returnGroup = group;
        st.returnIndex = qint16(index);
    }
    // The tile the bar comes back to is the module shown, not the one a tab change started with.
    if (index >= 0 && index < modules::entryCount) {
        st.barTileIndex = QString::number(index);
        tryStep([&] { buttonstate(); });
    }
    // S4: the window takes input again.
    ui.frmmain->setEnabled(true);
}

void ModuleSwitch::openModule(const QString& group, int index) {
    Controls& ui = w_.ui;
    State& st = w_.st;
    tryStep([&] { showGroup(group); });
    tryStep([&] {
        G::setTop(ui.Image3, group == "0" ? 445 : 180);
        ui.Image3->hide();
    });
    st.moduleGroup = group;
    st.barTileIndex = "0";
    switchModule(index);
}

void ModuleSwitch::commonStart(int index) {
    Controls& ui = w_.ui;
    State& st = w_.st;
    look::setTag(ui.Timer3, "yes");
    ui.Command3->setEnabled(true);
    ui.Command11->setEnabled(true);
    st.lastModuleIndex = qint16(index);
    // "设置" too: the search centre hides all four, and nothing else would bring it back.
    for (QPushButton* b : {ui.Command4, ui.Command8, ui.Command9, ui.Command10, ui.Command91})
        b->show();
    tryStep([&] {
        G::setLeft(ui.Picture1, G::left(ui.image1) + G::width(ui.image1) + 30);
        G::setWidth(ui.Picture1, G::width(ui.frmmain) - 175 - G::left(ui.Picture1) - 30);
    });
    ui.image1->show();
    ui.Picture2->show();
    ui.Timer2->stop();
    if (ui.Check6->isChecked())
        st.autoRunMode = 0;
    ui.Command91->setText("自动执行");
    st.autoRunState = "no";
}

void ModuleSwitch::groupStart() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    const bool study = st.moduleGroup == "1";
    const bool tools = st.moduleGroup == "2";
    const bool centres = !study && !tools;

    ui.Check2[0]->show();
    ui.Check3[0]->show();
    ui.Check2[1]->hide();
    ui.Check3[1]->hide();
    if (study) {
        ui.Command91->setEnabled(true);
        ui.Command10->setEnabled(true);
    }
    if (centres) {
        ui.Command3->setEnabled(true);
        ui.Command11->setEnabled(true);
    }
    st.advancedCondition.clear();
    ui.Frame8[0]->hide();
    ui.List5->hide();
    st.sideView = 1;
    for (QWidget* x :
         {static_cast<QWidget*>(ui.Command48), static_cast<QWidget*>(ui.Command49), static_cast<QWidget*>(ui.Command50),
          static_cast<QWidget*>(ui.Command51), static_cast<QWidget*>(ui.Frame99), static_cast<QWidget*>(ui.dataList6)})
        x->hide();
    placeSideRow(ui, false);
    // A thumbnail page belongs to the module left: the browser, with the new module's picture, covers it.
    setBrowserVisible(ui.WebBrowser1, true);
    if (!tools) {
        ui.frmmain->setEnabled(false);
        // Let the window repaint once before the catalogue is rebuilt.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    ui.Label12->hide();
    ui.Label12->clear();
    ui.Text2->show();
    ui.Frame13->hide();
    ui.image1->show();
    if (!tools)
        for (QPushButton* b : {ui.Command4, ui.Command8, ui.Command9, ui.Command10})
            G::setTop(b, 200);
    ui.Frame20->hide();
    if (!tools)
        G::setTop(ui.datalist2, G::top(ui.Combo2) + G::height(ui.Combo2) + 20);
    tryStep([&] {
        G::setTop(ui.TreeView1, G::top(ui.Command8) + G::height(ui.Command8) + 40);
        G::setHeight(ui.TreeView1, G::height(ui.Picture2) - 950);
    });
    if (!tools) {
        tryStep([&] {
            G::setHeight(ui.dataList6, G::height(ui.TreeView1) - 300);
            G::setTop(ui.dataList6, G::top(ui.datalist2));
        });
        G::setTop(ui.Check2[0], G::top(ui.TreeView1) + G::height(ui.TreeView1) + 30);
        G::setTop(ui.Check3[0], G::top(ui.TreeView1) + G::height(ui.TreeView1) + 30);
    }
    G::setTop(ui.Check2[1], G::top(ui.Check2[0]));
    G::setTop(ui.Check3[1], G::top(ui.Check3[0]));
    ui.Label2[7]->setEnabled(true);
    ui.Frame19->hide();
    for (QFrame* f : {ui.Frame18, ui.Frame9, ui.Frame10, ui.Frame15})
        f->hide();
    if (!tools) {
        ui.Command4->setEnabled(true);
        ui.Command8->setEnabled(true);
    }
    if (centres)
        ui.Command9->setEnabled(true);
    for (QPushButton* b : {ui.Command14, ui.Command15, ui.Command27, ui.Command28})
        b->hide();
    ui.Picture1->show();
    for (QPushButton* b : {ui.Command13, ui.Command18, ui.Command19})
        b->hide();
    ui.Command13->setEnabled(false);
    ui.Frame5->show();
    // The catalogue of these groups takes the search row's place.
    if (tools || study) {
        ui.Command2->hide();
        ui.Command11->hide();
        ui.Combo2->hide();
        ui.Command3->hide();
    }
    st.advancedMenuState = "000";
    ui.Command25->hide();
    st.highlightWords = {"", "", ""};
    if (study) {
        ui.Command8->setEnabled(false);
        ui.Command9->setEnabled(false);
    }
    if (centres)
        ui.Command9->setText("历史");
}

void ModuleSwitch::studyEntry(int index) {
    Controls& ui = w_.ui;
    State& st = w_.st;
    struct Entry {
        const char* caption;
        const char* table;
        const char* code;
        const char* picture;
    };
    static const Entry entries[] = {
        {"编程课堂", "study", "20510111", blankPicture},   {"实践训练", "works", "20610111", welcomePicture},
        {"编程驿站", "study", "20510115", welcomePicture}, {"过关斩将", "study", "20510112", welcomePicture},
        {"项目实战", "study", "20510113", welcomePicture}, {"英才计划", "study", "20510114", welcomePicture},
        {"编程规划", "study", "20510116", welcomePicture}, {"面试指南", "study", "20510117", welcomePicture},
    };
    static const char* builderPrefix[] = {"205101",   "206101",   "20510115", "20510112",
                                          "20510113", "20510114", "20510116", "20510117"};
    if (index < 0 || index > 7)
        return;
    const Entry& e = entries[index];
    const QString table = e.table;
    const QString code = e.code;
    st.currentTable = table;
    st.listTable = table;
    ui.Label5->setText(e.caption);
    st.treeSql = "select  name  ,xxbh,link  from " + table + " where xxbh like '" + code + "' order by xxbh ";
    st.centreListQuery = "select name,xxbh,link  from " + table + " where xxbh like '" + code + "'";
    st.centreSortedQuery = "select name,xxbh,link  from " + table + " where xxbh like '" + code + "' order by xxbh ";
    w_.mainRecords->close();
    navigateBrowser(Program::instance().documentRoot + e.picture);
    if (!openTreeRecords()) {
        clearCatalogue(true);
        return;
    }
    ui.TreeView1->hide();
    w_.trees().tree_changenew(builderPrefix[index]);
    ui.TreeView1->show();
    ui.datalist2->hide();
    ui.HScroll1->hide();
    setButtons(ui, learningButtons);
}

void ModuleSwitch::toolsEntry(int index) {
    Controls& ui = w_.ui;
    State& st = w_.st;
    Program& p = Program::instance();
    const QString R = p.documentRoot;
    auto afterTools = [&] {
        const bool tree = !ui.TreeView1->isHidden();
        ui.Check2[1]->setVisible(tree);
        ui.Check3[1]->setVisible(tree);
        // The search options stand where the catalogue options were: those are not left beneath.
        ui.Check2[0]->hide();
        ui.Check3[0]->hide();
    };
    switch (index) {
    case 0: {
        st.treeSql = QString("select name,xxbh,link from jszx order by xxbh") + " union " +
                     "select name,xxbh,link from  slzx  order by xxbh" + " union " +
                     "select name,xxbh,link from  xmzx order by xxbh" + " union " +
                     "select name,xxbh,link from  fazx  order by xxbh";
        ui.datalist2->hide();
        jet::Connection& c = p.connection();
        if (c.isOpen())
            c.close();
        c.open(p.mainConnectionString());
        try {
            if (!openTreeRecords()) {
                ui.TreeView1->clearNodes();
                w_.mainRecords->close();
            } else {
                ui.TreeView1->hide();
                w_.trees().tree_changeres();
                st.homeDocument = R + homePage;
                navigateBrowser(R + welcomePicture);
                w_.layout().startform();
                ui.Command4->setEnabled(false);
                ui.Command8->setEnabled(false);
                ui.Command9->setEnabled(false);
                ui.Command10->setEnabled(true);
                ui.Command91->setEnabled(true);
                ui.Command3->hide();
                ui.Command11->hide();
                ui.HScroll1->hide();
            }
        } catch (...) {
            ui.Label5->setText(" 目录 ");
            ui.TreeView1->show();
            throw;
        }
        ui.Label5->setText(" 目录 ");
        ui.TreeView1->show();
        G::setTop(ui.TreeView1, G::top(ui.Command8) + G::height(ui.Command8) + 40);
        G::setHeight(ui.TreeView1, G::height(ui.Picture2) - 950);
        break;
    }
    case 1:
        ui.Label5->setText("查询中心");
        ui.Label2[7]->setEnabled(false);
        ui.Frame15->show();
        G::move(ui.Frame15, -80, 200);
        ui.Command27->show();
        ui.datalist2->hide();
        ui.TreeView1->hide();
        G::move(ui.Frame9, -30, G::top(ui.Frame15) + G::height(ui.Frame15));
        ui.Command9->setEnabled(false);
        ui.Command14->show();
        ui.Command15->show();
        w_.layout().startform();
        ui.Frame9->show();
        ui.Frame10->show();
        ui.HScroll1->hide();
        for (QPushButton* b : {ui.Command4, ui.Command8, ui.Command9, ui.Command10, ui.Command91})
            b->hide();
        st.homeDocument = R + homePage;
        setBrowserVisible(ui.WebBrowser1, true);
        navigateBrowser(R + welcomePicture);
        break;
    case 2: {
        const QStringList parts = {
            "select name,xxbh from jszx order by name",  "select name,xxbh from  slzx  order by name",
            "select name,xxbh from  xmzx order by name", "select name,xxbh from  fazx  order by name",
            "select name,xxbh from  spzx order by name", "select name,xxbh from  jmzx order by name"};
        st.treeSql = parts.join(" union ");
        ui.Label5->setText(" 检索 ");
        ui.TreeView1->hide();
        if (!openTreeRecords()) {
            w_.mainRecords->close();
            break;
        }
        ResultList::fill(w_, *w_.mainRecords);
        st.homeDocument = R + homePage;
        navigateBrowser(R + welcomePicture);
        w_.layout().startform();
        ui.datalist2->show();
        ui.Combo2->show();
        ui.Command3->show();
        ui.Command11->show();
        for (QPushButton* b :
             {ui.Command4, ui.Command8, ui.Command9, ui.Command10, ui.Command91, ui.Command3, ui.Command11})
            b->setEnabled(false);
        ui.HScroll1->show();
        break;
    }
    case 3:
    case 6: {
        const QString table = index == 3 ? " ymzx" : " gjzx";
        ui.Label5->setText(index == 3 ? "源码管理" : "工具管理");
        st.currentTable = table;
        st.listTable = table;
        st.treeSql = "select name,xxbh,link   from " + table + " order by xxbh";
        st.centreListQuery = "select name,xxbh,link   from " + table;
        st.centreSortedQuery = "select name,xxbh,link   from " + table + " order by link";
        if (!fillCentreCatalogue()) {
            ui.TreeView1->clearNodes();
            w_.auxRecords->close();
            w_.mainRecords->close();
        }
        break;
    }
    default:
        // 英语辞典, 辅助词典, 百宝箱: the module's home document.
        st.homeDocument = R + homePage;
        setBrowserVisible(ui.WebBrowser1, true);
        navigateBrowser(st.homeDocument);
        break;
    }
    afterTools();
}

void ModuleSwitch::personalCodeEntry() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    ui.Label5->setText("我的代码");
    st.homeDocument = Program::instance().documentRoot + homePage;
    navigateBrowser(Program::instance().documentRoot + welcomePicture);
    ui.TreeView1->hide();
    try {
        w_.trees().tree_change();
    } catch (...) {
        ui.TreeView1->show();
        throw;
    }
    ui.TreeView1->show();
    ui.datalist2->hide();
    ui.HScroll1->hide();
    // The personal catalogue takes the search row's place.
    for (QWidget* x :
         {static_cast<QWidget*>(ui.Combo2), static_cast<QWidget*>(ui.Command3), static_cast<QWidget*>(ui.Command11)})
        x->hide();
}

void ModuleSwitch::centreEntry(int index) {
    Controls& ui = w_.ui;
    State& st = w_.st;
    Program& p = Program::instance();
    const QString R = p.documentRoot;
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
        const char* picture;
    };
    static const Centre centres[] = {
        {"技术中心", nullptr, "select  name  ,xxbh,link  from ", "select name,xxbh,link  from ", "  order by xxbh ", "",
         " order by name", welcomePicture},
        {"视频中心", " spzx", "select name,xxbh,link   from ", "select name,xxbh,link   from ", "  order by xxbh", " ",
         "  order by name", blankPicture},
        {"实例中心", " slzx", "select name,xxbh,link   from ", "select name,xxbh,link   from ", "  order by xxbh", "",
         "  order by name", nullptr},
        {"项目中心", " xmzx", "select name,xxbh,link   from ", "select name,xxbh,link   from ", "  order by xxbh", "",
         " order by name", nullptr},
        {"方案中心", " fazx", "select name,xxbh,link   from ", "select name,xxbh,link   from ", " order by xxbh", "",
         " order by link", nullptr},
        {"界面中心", " jmzx", "select name,xxbh,link  from ", "select name,xxbh,link  from ", "   order by xxbh", "",
         "  order by name", blankPicture},
    };
    const Centre& c = centres[index - 1];
    const QString table = c.table ? QString(c.table) : p.mainTableReference("jszx");
    ui.Label5->setText(c.caption);
    st.currentTable = table;
    st.listTable = table;
    st.treeSql = c.treeHead + table + c.treeEnd;
    st.centreListQuery = c.listHead + table + c.listEnd;
    st.centreSortedQuery = c.listHead + table + c.sortedEnd;
    if (index == 6) {
        placeSideRow(ui, true);
        ui.Command48->show();
    }
    if (c.picture)
        navigateBrowser(R + c.picture);
    if (!fillCentreCatalogue()) {
        clearCatalogue(index != 2);
        if (index == 1)
            w_.layout().startform();
    }
}

void ModuleSwitch::centreEnd(int index) {
    Controls& ui = w_.ui;
    State& st = w_.st;
    if (ui.Label5->text() != "查询中心")
        ui.Option8->setText(ui.Label5->text());
    look::setTag(ui.Command4, "1");
    ui.Command4->setText("目录");
    look::setBackColour(ui.Command4, look::fromBgr(look::highlightColour));
    for (QPushButton* b : {ui.Command8, ui.Command9, ui.Command10})
        look::setBackColour(b, QColor());
    ui.Label12->setText(modules::tooltip(index) + QString(43, ' '));
    st.tickerOn = "1";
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
