/*
 * Builds the reader's main window and wires its parts together. Each unit of behaviour is created
 * with a reference to the window; then the controls are built and every unit connects the controls
 * it handles. Plain controls come through eventFilter, which hands their mouse, enter and resize
 * events to the layout, module switch, busy indicator and search units according to which control
 * sent them, and never consumes an event. The window's own resize, key and close events run the
 * layout loop, the Esc handling and the closing checks.
 */
#include "mainwindow.h"
#include "wordlookup.h"

#include "autorun.h"
#include "autoscroll.h"
#include "busyindicator.h"
#include "entrypoints.h"
#include "failures.h"
#include "favourites.h"
#include "highlighting.h"
#include "jet/recordset.h"
#include "moduleswitch.h"
#include "navigationkeys.h"
#include "notes.h"
#include "popuppanel.h"
#include "readerpictures.h"
#include "router.h"
#include "search/advancedmenu.h"
#include "search/batchretrieval.h"
#include "search/historylisting.h"
#include "search/indexsearch.h"
#include "search/intelligentretrieval.h"
#include "search/keydata.h"
#include "search/savedreports.h"
#include "search/searchcentre.h"
#include "search/titlesearch.h"
#include "settingsfiles.h"
#include "startupsteps.h"
#include "toolbar.h"
#include "treebuilders.h"
#include "viewer.h"
#include "widgets/cataloguetree.h"
#include "widgets/dialogs.h"
#include "widgets/twips.h"
#include "windowlayout.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

namespace reader {

namespace {
constexpr const char* title = "ASP.NET Dexlore    全程服务　编程无忧";

// The module tab handlers get mouse positions in twips: the local pixel position times
// twips::perPixel.
QPointF twipsOf(const QMouseEvent* e) {
    return e->position() * widgets::twips::perPixel;
}
} // namespace

// Members are built in the order the class declares them, whatever the order of this list. Each
// unit is owned through a unique_ptr and so is destroyed with the window. Favourites and Notes are
// made in the body, after every unit in the list.
MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent), mainRecords(std::make_unique<jet::Recordset>()), auxRecords(std::make_unique<jet::Recordset>()),
      startup_(std::make_unique<StartupSteps>(*this)), modules_(std::make_unique<ModuleSwitch>(*this)),
      settings_(std::make_unique<SettingsFiles>(*this)), layout_(std::make_unique<WindowLayout>(*this)),
      busy_(std::make_unique<BusyIndicator>(*this)), trees_(std::make_unique<TreeBuilders>(*this)),
      router_(std::make_unique<Router>(*this)), entryPoints_(std::make_unique<EntryPoints>(*this)),
      autoRun_(std::make_unique<AutoRun>(*this)), viewer_(std::make_unique<Viewer>(*this)),
      toolbar_(std::make_unique<Toolbar>(*this)), highlighting_(std::make_unique<Highlighting>(*this)),
      autoScroll_(std::make_unique<AutoScroll>(*this)), titleSearch_(std::make_unique<TitleSearch>(*this)),
      indexSearch_(std::make_unique<IndexSearch>(*this)), advancedMenu_(std::make_unique<AdvancedMenu>(*this)),
      searchCentre_(std::make_unique<SearchCentre>(*this)), keyData_(std::make_unique<KeyData>(*this)),
      savedReports_(std::make_unique<SavedReports>(*this)), intelligent_(std::make_unique<IntelligentRetrieval>(*this)),
      batch_(std::make_unique<BatchRetrieval>(*this)), historyListing_(std::make_unique<HistoryListing>(*this)) {
    favouritesRecordset = std::make_unique<jet::Recordset>();
    favourites_ = std::make_unique<Favourites>(*this);
    notes_ = std::make_unique<Notes>(*this);
    registerPictures();
    setWindowTitle(title);
    widgets::Dialogs::setDefaultTitle("ASP.NET Dexlore");
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    resize(1280, 800);
    // setImages and every connectControls call below use control pointers held in ui, so they come
    // after ui.build.
    ui.build(this);
    ui.catalogueTree->setImages(catalogueImages());
    connectControls();
    // Each unit connects the controls whose events it handles.
    router_->connectControls();
    entryPoints_->connectControls();
    autoRun_->connectControls();
    viewer_->connectControls();
    toolbar_->connectControls();
    highlighting_->connectControls();
    autoScroll_->connectControls();
    titleSearch_->connectControls();
    indexSearch_->connectControls();
    advancedMenu_->connectControls();
    searchCentre_->connectControls();
    keyData_->connectControls();
    savedReports_->connectControls();
    intelligent_->connectControls();
    batch_->connectControls();
    historyListing_->connectControls();
    favourites_->connectControls();
    notes_->connectControls();
}

MainWindow::~MainWindow() = default;

void MainWindow::initializeForm() {
    startup_->initialize();
}
void MainWindow::loadForm() {
    startup_->load();
}

// Mouse tracking makes the watched controls send MouseMove with no button held, which the hover
// handlers need.
void MainWindow::connectControls() {
    // Mouse and size events of the plain controls come through the event filter.
    QList<QWidget*> watched = {ui.tabArea,
                               ui.tabStrip,
                               ui.contentFrame,
                               ui.rightPane,
                               ui.leftPane,
                               ui.learningFrame,
                               ui.splitter,
                               ui.toolbarStrip,
                               ui.busyBar,
                               ui.busyMessage,
                               ui.busyFrame,
                               ui.catalogueTree->viewport(),
                               ui.resultList->viewport(),
                               ui.openBatchRetrieval,
                               ui.openKeyDataExtraction,
                               ui.openIntelligentRetrieval,
                               ui.savedReportsHint->viewport(),
                               ui.intelligentKeyword->lineEdit()};
    for (QLabel* l : ui.moduleEntries)
        watched << l;
    for (QLabel* l : ui.toolbarCaptions)
        watched << l;
    for (QLabel* l : ui.highlightModeLabels)
        watched << l;
    for (QWidget* w : watched) {
        w->installEventFilter(this);
        w->setMouseTracking(true);
    }

    // QCursor::pos() is in global coordinates, the same as the global position the splitter's own
    // events pass, so dragX compares like with like whichever path calls splitterTick.
    connect(ui.pollTimer, &QTimer::timeout, this, [this] {
        try {
            layout_->splitterTick(QCursor::pos().x());
        } catch (...) {
            logCaught();
        }
    });
    connect(ui.resultScroll, &QScrollBar::valueChanged, this, [this](int v) {
        try {
            layout_->hscrollChange(v);
        } catch (...) {
            logCaught();
        }
    });

    connect(ui.notesButtonOption, &QCheckBox::clicked, this, [this] { settings_->writeOptionFlag(); });
    WordLookup::install(*this);
    NavigationKeys::install(*this);
}

// Returns false on every path, so the watched control still receives each event after the handler
// has run.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    try {
        const QEvent::Type type = event->type();
        // A resize of the right pane re-lays its contents, re-places whichever of the favourites
        // and notes panels is visible, and keeps viewNotesButton inside the pane.
        if (type == QEvent::Resize) {
            if (watched == ui.rightPane) {
                layout_->rightPaneResize();
                for (QWidget* panel : {static_cast<QWidget*>(ui.favouritesPanel), static_cast<QWidget*>(ui.notesPanel)})
                    if (panel->isVisible())
                        placeOverDocument(ui, panel);
                keepInsidePane(ui.viewNotesButton);
            } else if (watched == ui.leftPane)
                layout_->leftPaneResize();
            return false;
        }
        // Entering one of the three retrieval buttons lights it through the busy indicator, which
        // takes the button by number.
        if (type == QEvent::Enter) {
            if (watched == ui.openBatchRetrieval)
                busy_->lightButton(14);
            else if (watched == ui.openKeyDataExtraction)
                busy_->lightButton(15);
            else if (watched == ui.openIntelligentRetrieval)
                busy_->lightButton(27);
            return false;
        }
        // Only the four mouse event types get past this point; every other event goes on
        // untouched.
        if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
            type != QEvent::MouseButtonDblClick)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPointF at = twipsOf(mouse);

        if (watched == ui.tabArea) {
            if (type == QEvent::MouseButtonPress)
                modules_->tabMouseDown(at.x(), at.y());
            else if (type == QEvent::MouseMove)
                modules_->tabMouseMove(at.x(), at.y());
            return false;
        }
        if (watched == ui.tabStrip && type == QEvent::MouseMove) {
            modules_->restoreTile();
            return false;
        }
        // A module entry switches only on a left-button release inside its own rectangle, so a
        // press that is dragged off the label and let go switches nothing; moving over the label
        // only hovers.
        for (int i = 0; i < int(ui.moduleEntries.size()); ++i) {
            if (watched != ui.moduleEntries[i])
                continue;
            if (type == QEvent::MouseMove)
                modules_->barHover(i);
            else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton &&
                     ui.moduleEntries[i]->rect().contains(mouse->position().toPoint()))
                modules_->switchModule(i);
            return false;
        }
        // The splitter passes its global x: a press starts the drag, a release ends it, and a move
        // with the left button held steps it.
        if (watched == ui.splitter) {
            const int x = int(mouse->globalPosition().x());
            if (type == QEvent::MouseButtonPress)
                layout_->splitterDown(x);
            else if (type == QEvent::MouseButtonRelease)
                layout_->splitterUp();
            else if (type == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton))
                layout_->splitterTick(x); // follow the pointer live; pollTimer (Timer1) polls as well
            return false;
        }
        // Plain moves over the content frame and the two lists restore the module tile, while
        // moves over the panes, the learning frame and the toolbar go to the busy indicator's
        // hover handlers.
        if (type == QEvent::MouseMove) {
            if (watched == ui.contentFrame || watched == ui.catalogueTree->viewport() ||
                watched == ui.resultList->viewport())
                modules_->restoreTile();
            else if (watched == ui.rightPane)
                busy_->rightPaneMove();
            else if (watched == ui.leftPane)
                busy_->leftPaneMove();
            else if (watched == ui.learningFrame)
                busy_->learningFrameMove();
            else if (watched == ui.toolbarStrip ||
                     ui.toolbarCaptions.end() !=
                         std::find(ui.toolbarCaptions.begin(), ui.toolbarCaptions.end(), watched))
                busy_->toolbarHoverReset();
            return false;
        }
        if (type == QEvent::MouseButtonPress && watched == ui.intelligentKeyword->lineEdit()) {
            intelligent_->comboClick();
            return false;
        }
        // A release on the busy message or bar cancels, and a release on one of the two highlight
        // mode labels hands that label's index to the busy indicator.
        if (type == QEvent::MouseButtonRelease) {
            if (watched == ui.savedReportsHint->viewport())
                savedReports_->hintClick();
            else if (watched == ui.busyMessage || watched == ui.busyBar)
                busy_->cancel();
            else if (watched == ui.highlightModeLabels[0])
                busy_->highlightLabelClick(0);
            else if (watched == ui.highlightModeLabels[1])
                busy_->highlightLabelClick(1);
            return false;
        }
        if (type == QEvent::MouseButtonDblClick) {
            if (watched == ui.busyBar)
                busy_->barDoubleClick();
            else if (watched == ui.busyFrame)
                busy_->cancel();
            return false;
        }
    } catch (...) {
        logCaught();
        // No failure of a handler reaches the event loop.
    }
    return false;
}

// resizing_ keeps a resize that windowResize causes from running windowResize inside itself; that
// nested event only sets resizeAgain_, and the loop lays out again, up to four rounds. E.g. a
// window shrunk to 2800 high is set to 3200 in round one; if that raises a resize, round two lays
// out at 3200 and, with no further change, the loop ends.
void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The handler resizes the window itself; the nested event is run after it, not inside it.
    if (resizing_) {
        resizeAgain_ = true;
        return;
    }
    resizing_ = true;
    for (int round = 0; round < 4; ++round) {
        resizeAgain_ = false;
        try {
            layout_->windowResize();
        } catch (...) {
            logCaught();
        }
        if (!resizeAgain_)
            break;
    }
    resizing_ = false;
}

// Only Esc with no modifier is offered to NavigationKeys::escape; any key it does not use goes to
// QWidget::keyPressEvent, which passes it on to the parent.
void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Esc reaches the window when the control with the focus had no use for it.
    bool used = false;
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        tryStep([&] { used = NavigationKeys::escape(*this); });
    if (used)
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

// If the notes unit refuses to hide, the close is ignored and nothing is written.
void MainWindow::closeEvent(QCloseEvent* event) {
    // A note being typed is asked about; kept, the window stays.
    bool mayClose = true;
    tryStep([&] { mayClose = notes().mayHide(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    // unloaded_ makes sure the search history is written only on the first accepted close;
    // endProgram is still emitted on every accepted close.
    if (!unloaded_) {
        unloaded_ = true;
        settings_->writeSearchHistory();
    }
    event->accept();
    emit endProgram();
}

} // namespace reader
