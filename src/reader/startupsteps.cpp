#include "startupsteps.h"

#include "browsing.h"
#include "layout.h"
#include "look.h"
#include "mainwindow.h"
#include "moduleswitch.h"
#include "program.h"
#include "settingsfiles.h"
#include "widgets/cataloguetree.h"
#include "widgets/pictures.h"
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
#include <QScrollBar>
#include <QTimer>
#include <cmath>

namespace reader {

using G = widgets::TwipsGeometry;
using widgets::tryStep;

const char* StartupSteps::promotion =
    "Dexlore 编程参考系列：技术中心、实例中心、项目中心、方案中心与编程课堂一应俱全，ASP.NET "
    "开发从入门到项目实战全程相伴。";

void StartupSteps::initialize() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    ui.HScroll1->setMinimum(0);
    ui.HScroll1->setMaximum(1000);
    ui.HScroll1->setPageStep(200);
    ui.HScroll1->setSingleStep(100);
    st.indexSuggestSwitch = "1";
    // The reader starts in the study group, and everything on the window says so.
    w_.modules().showGroup("1");
    G::setTop(ui.Image3, 180);
    ui.Image3->hide();
    st.moduleGroup = "1";
    st.barTileIndex = "0";
    tryStep([&] { w_.modules().switchModule(0); });
    activeform();
    st.barTileIndex = QString::number(st.lastModuleIndex);
    ui.Picture13->setPixmap(widgets::Pictures::get(811));
    st.autoRunMode = 1;
    st.scrollStep = 0;
    // The hidden work browser starts on the blank picture.
    browse(ui.WebBrowser2, Program::instance().documentRoot + "\\orvane\\1999282828\\0000001.jpg");
}

void StartupSteps::load() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    setBrowserVisible(ui.WebBrowser1, true);
    browse(ui.WebBrowser1, Program::instance().documentRoot + "\\orvane\\1999282828\\001.jpg");
    st.optionsLoaded = 0;
    w_.settings().datalistviewhow();
    st.optionsLoaded = 1;
}

void StartupSteps::activate() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    ui.Picture2->show();
    ui.Timer1->start();
    ui.Timer3->start();
    look::setBackColour(ui.Command4, look::fromBgr(look::highlightColour));
    // The SQL pieces and the caption stay those of the module the switch put up.
    if (st.centreListQuery.isEmpty())
        st.centreListQuery = "select name,xxbh,link   from " + st.currentTable + " where eee is not null ";
    st.tileRestored = "no";
    st.documentButtonSet = 0;
    G::setLeft(ui.HScroll1, 0);
    G::setLeft(ui.Frame15, -50);
    G::move(ui.Frame5, 10, 50);
    ui.Frame13->hide();
}

void StartupSteps::activeform() {
    State& st = w_.st;
    Controls& ui = w_.ui;
    if (st.initDone == "ok")
        return;
    const Program& p = Program::instance();
    try {
        st.batchState = "11";
        st.contentFolder = p.documentRoot + "\\orvane";
        st.docSourceMode = "11";
        st.tickerOn = "0";
        st.splitterDrag = 0;
        st.batchStepFlag = 1;
        st.historyCursor = 0;
        st.forwardCounter = 0;
        st.lastHoveredIndex = 1;
        G::setTop(ui.Command25, 90);
        G::setTop(ui.HScroll1, G::top(ui.datalist2) + G::height(ui.datalist2) - 10);
        w_.settings().readOptionFlag();
        if (const auto index = w_.settings().readStartModule())
            w_.modules().switchModule(*index);
    } catch (...) {
        // One recovery point: the layout steps below.
    }
    try {
        layoutSteps();
    } catch (...) {
        try {
            layoutSteps();
        } catch (...) {
            // A second failure gives up the rest of the layout; the resize handler mends it later.
        }
    }
    st.initDone = "ok";
    w_.settings().readSearchHistory();
}

void StartupSteps::layoutSteps() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    QWidget* form = ui.frmmain;
    const int listWidth = G::width(ui.datalist2);
    ui.HScroll1->setValue(0);
    ui.HScroll1->setMaximum(int(std::lround(listWidth / 3.0)));
    ui.HScroll1->setSingleStep(int(std::lround(listWidth / 20.0)));
    ui.HScroll1->setPageStep(int(std::lround(listWidth / 10.0)));
    G::move(ui.Picture2, 10, 20);
    G::setLeft(ui.datalist2, 20);
    G::setLeft(ui.TreeView1, 10);
    G::setLeft(ui.dataList6, G::left(ui.TreeView1));
    for (QPushButton* b : {ui.Command4, ui.Command8, ui.Command9, ui.Command10})
        G::setTop(b, 200);
    G::move(ui.Frame99, 0, G::top(ui.Command4) + G::height(ui.Command4));
    G::setTop(ui.TreeView1, G::top(ui.Command8) + G::height(ui.Command8) + 40);
    G::setLeft(ui.Frame9, -50);
    G::setLeft(ui.Frame10, -50);
    G::setWidth(ui.usekz, G::width(form) - 175);
    G::setHeight(ui.usekz, G::height(form));
    G::setHeight(ui.Picture1, G::height(ui.usekz));
    G::setHeight(ui.Picture2, G::height(ui.usekz));
    G::setWidth(ui.Picture2, G::left(ui.image1) - 50);
    G::setWidth(ui.Frame12, 0);
    G::setLeft(ui.Frame12, G::left(ui.WebBrowser1));
    G::move(ui.Picture11, -20, G::top(ui.WebBrowser1) + G::height(ui.WebBrowser1));
    ui.Text2->setText(QString(121, ' ') + promotion);
    G::set(ui.List5, G::left(ui.Combo2), G::top(ui.Combo2) + G::height(ui.Combo2) + 20, G::width(ui.Combo2),
           G::height(ui.List5));
    ui.Combo2->clear();
    G::setLeft(ui.Picture1, G::left(ui.image1) + G::width(ui.image1) + 30);
    if (G::width(form) > G::width(ui.Imagebar))
        G::setWidth(ui.Imagebar1, G::width(form) - G::width(ui.Imagebar));
    ui.Timer5->stop();
    st.docSourceMode = "11";
    w_.layout().startform11();
    w_.layout().windowResize();
    ui.usekz->show();
}

} // namespace reader
