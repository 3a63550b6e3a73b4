/*
 * Qt Test checks of the main window's layout, measured in twips through TwipsGeometry, plus its
 * busy indicator, lit buttons, option pairs, module-bar hover and object names. Each test builds a
 * fresh window through the window() helper at 19200 by 12000 twips and then calls one
 * WindowLayout, BusyIndicator or ModuleSwitch method directly. The expected positions are written
 * as sums of fixed margins so that a changed constant shows up in a single comparison. The st
 * fields are set by hand before a call when the behaviour under test reads them.
 */
#include "reader/busyindicator.h"
#include "reader/look.h"
#include "reader/mainwindow.h"
#include "reader/moduleswitch.h"
#include "reader/windowlayout.h"
#include "widgets/cataloguetree.h"
#include "widgets/pictures.h"
#include "widgets/twipsgeometry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using namespace reader;
using G = widgets::TwipsGeometry;

class LayoutTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window() {
        // Each test gets its own window, shown and resized, so no layout state carries over from
        // one test to the next.
        auto w = std::make_unique<MainWindow>();
        w->show();
        G::resize(w.get(), 19200, 12000);
        // Lets the show and resize events run, so the window's layout has happened before a test
        // measures anything.
        QCoreApplication::processEvents();
        return w;
    }

private slots:
    void smallWindowsGrowToTheMinimum() {
        auto w = window();
        // Asks for 4000 by 2000 twips, which is below the minimum; the window is expected to grow
        // to 5200 by 3200.
        G::resize(w.get(), 4000, 2000);
        QCoreApplication::processEvents();
        QCOMPARE(G::width(w.get()), 5200);
        QCOMPARE(G::height(w.get()), 3200);
        // At the minimum, the content frame gets what the bars above and below leave: 3200 - 1425
        // - 850 = 925 twips.
        QCOMPARE(G::height(w->ui.contentFrame), 3200 - 1425 - 850);
        QCOMPARE(G::top(w->ui.tickerLine), 3200 - 800);
    }

    void firstLayoutAndResizeUseTheirOwnMargins() {
        auto w = window();
        // firstLayout trims 175 twips from the content frame's width, while windowResize below
        // trims 140, so the two calls give different widths from the same window.
        w->windowLayout().firstLayout();
        QCOMPARE(G::width(w->ui.contentFrame), 19200 - 175);
        QCOMPARE(G::width(w->ui.leftPane), G::left(w->ui.splitter) - 50);
        // The right pane starts 120 twips after the splitter's left edge (90 + 30), and the left
        // pane ends 50 twips before it.
        QCOMPARE(G::left(w->ui.rightPane), G::left(w->ui.splitter) + 90 + 30);
        QCOMPARE(G::width(w->ui.rightPane), 19200 - 175 - G::left(w->ui.rightPane) - 30);
        w->windowLayout().windowResize();
        QCOMPARE(G::width(w->ui.contentFrame), 19200 - 140);
        QCOMPARE(G::width(w->ui.rightPane), 19200 - 140 - G::left(w->ui.rightPane) - 30);
        // The module-bar filler takes whatever width the module bar leaves across the full window.
        QCOMPARE(G::width(w->ui.moduleBarFiller), 19200 - G::width(w->ui.moduleBar));
    }

    void splitterStaysTwoThousandTwipsFromEitherSide() {
        auto w = window();
        WindowLayout& layout = w->windowLayout();
        layout.firstLayout();
        const int frameWidth = G::width(w->ui.contentFrame);
        // The pointer starts on the splitter (window at the screen's left) and moves 10 pixels a tick.
        int x = (G::left(w->ui.contentFrame) + G::left(w->ui.splitter)) / 15;
        // Positions passed to splitterDown and splitterTick are pointer pixels; the division by 15
        // converts twips to pixels, so each 10-pixel tick is 150 twips.
        layout.splitterDown(x);
        // 300 ticks of 10 pixels is 45000 twips, far past the frame, so the splitter must stop at
        // frameWidth - 2000.
        for (int i = 0; i < 300; ++i)
            layout.splitterTick(x += 10);
        QCOMPARE(G::left(w->ui.splitter), frameWidth - 2000);
        QCOMPARE(G::width(w->ui.leftPane), frameWidth - 2000 - 50);
        QCOMPARE(G::left(w->ui.rightPane), frameWidth - 2000 + 120);
        // The drag starts again from wherever the splitter stopped, and this time moves left by
        // the same amount.
        x = (G::left(w->ui.contentFrame) + G::left(w->ui.splitter)) / 15;
        layout.splitterDown(x);
        for (int i = 0; i < 300; ++i)
            layout.splitterTick(x -= 10);
        // The pointer check stops the drag within one step of the limit.
        QVERIFY(G::left(w->ui.splitter) >= 2000 && G::left(w->ui.splitter) < 2000 + 150);
        // Released: ticks change nothing.
        const int stopped = G::left(w->ui.splitter);
        // After splitterUp, a further tick must leave the splitter where the left drag stopped it.
        layout.splitterUp();
        layout.splitterTick(x + 200);
        QCOMPARE(G::left(w->ui.splitter), stopped);
    }

    void splitterFollowsThePointerBetweenTheLimits() {
        auto w = window();
        WindowLayout& layout = w->windowLayout();
        layout.firstLayout();
        const int left = G::left(w->ui.splitter);
        const int rightPane = G::width(w->ui.rightPane);
        // Moves are measured from the pointer-down position, not from the previous tick: 410 gives
        // +10 px = +150 twips, then 404 gives +4 px = +60.
        layout.splitterDown(400);
        layout.splitterTick(410);
        QCOMPARE(G::left(w->ui.splitter), left + 150);
        // Whatever the splitter gains, the right pane loses, so the right edge stays put.
        QCOMPARE(G::width(w->ui.rightPane), rightPane - 150);
        layout.splitterTick(404);
        QCOMPARE(G::left(w->ui.splitter), left + 60);
    }

    void resultListScrollsByWideningAndShifting() {
        auto w = window();
        G::setWidth(w->ui.resultScroll, 3000);
        // A scroll value of 300 moves the list 300 twips to the left, and the list is made wider
        // than the 3000-twip scroll box so its content can scroll.
        w->windowLayout().hscrollChange(300);
        QCOMPARE(G::width(w->ui.resultList), 3330);
        QCOMPARE(G::left(w->ui.resultList), -300);
    }

    void narrowLeftPaneKeepsItsWidthsButFitsHeights() {
        auto w = window();
        const int treeWidth = G::width(w->ui.catalogueTree);
        // At 1500 twips wide the left pane is narrow, so leftPaneResize keeps the controls' widths
        // and only fits their heights: the tree gets 6000 - 950, the result list 6000 - 1270.
        G::resize(w->ui.leftPane, 1500, 6000);
        w->windowLayout().leftPaneResize();
        QCOMPARE(G::width(w->ui.catalogueTree), treeWidth);
        QCOMPARE(G::height(w->ui.catalogueTree), 6000 - 950);
        QCOMPARE(G::height(w->ui.resultList), 6000 - 1270);
        QCOMPARE(G::top(w->ui.clickRunsBox), G::top(w->ui.catalogueTree) + 6000 - 950 + 30);
        // At 5000 twips the widths are fitted too: the search box gets what the two buttons and
        // 100 twips leave, and the advanced button ends at the pane's right edge.
        G::resize(w->ui.leftPane, 5000, 6000);
        w->windowLayout().leftPaneResize();
        QCOMPARE(G::width(w->ui.catalogueTree), 4995);
        QCOMPARE(G::width(w->ui.searchBox), 5000 - G::width(w->ui.searchButton) - G::width(w->ui.advancedButton) - 100);
        QCOMPARE(G::left(w->ui.advancedButton) + G::width(w->ui.advancedButton), 5000);
    }

    void rightPaneFitsBrowserAndButtons() {
        auto w = window();
        G::resize(w->ui.rightPane, 9000, 7000);
        w->windowLayout().rightPaneResize();
        QCOMPARE(G::width(w->ui.toolbarFrame), 9000);
        // With the pane 7000 twips high, the splitter is expected to be 8000 and the button strip
        // 9040 wide, so the comparisons fix these sizes as they are.
        QCOMPARE(G::height(w->ui.splitter), 8000);
        QCOMPARE(G::width(w->ui.documentButtonStrip), 9040);
        QCOMPARE(G::left(w->ui.autoScrollBox),
                 G::left(w->ui.highlightModeLabels[1]) + G::width(w->ui.highlightModeLabels[1]));
        QVERIFY(w->ui.previousThumbnails->isHidden());
    }

    void busyIndicatorCancel() {
        auto w = window();
        // Sets up a running extraction by hand (state flag, busy frame, key-data timer) so that
        // the click has something to cancel.
        w->st.extractionRunning = true;
        w->ui.busyFrame->show();
        w->ui.keyDataTimer->start();
        // formenable disables the content frame and puts a picture on the busy bar.
        w->busy().formenable("ok");
        QVERIFY(!w->ui.contentFrame->isEnabled());
        QVERIFY(!w->ui.busyBar->pixmap().isNull());
        // A click on the bar cancels everything: it stops the timer, hides the frame, enables the
        // content frame and module entry 3 again, and clears the flag.
        QTest::mouseClick(w->ui.busyBar, Qt::LeftButton);
        QVERIFY(!w->ui.keyDataTimer->isActive());
        QVERIFY(w->ui.busyFrame->isHidden());
        QVERIFY(w->ui.contentFrame->isEnabled());
        QVERIFY(w->ui.moduleEntries[3]->isEnabled());
        QVERIFY(!w->st.extractionRunning);
        // A double click after the cancel must not start the extraction again.
        w->busy().barDoubleClick();
        QVERIFY(!w->st.extractionRunning);
    }

    void oneSearchCentreButtonIsLitAtATime() {
        auto w = window();
        // The reference colour is one pixel of picture 101 at the button's icon size, so the
        // comparisons below check only which icon each button shows.
        const qint64 lit = QIcon(widgets::Pictures::get(101)).pixmap(QSize(1141, 34)).toImage().pixel(5, 5);
        // Lighting button 14 and then 27 must leave only 27 lit: the learning frame's tag records
        // it as "27".
        w->busy().lightButton(14);
        w->busy().lightButton(27);
        QCOMPARE(look::tag(w->ui.learningFrame), QString("27"));
        QCOMPARE(qint64(w->ui.openIntelligentRetrieval->icon().pixmap(QSize(1141, 34)).toImage().pixel(5, 5)), lit);
        QVERIFY(qint64(w->ui.openBatchRetrieval->icon().pixmap(QSize(1141, 34)).toImage().pixel(5, 5)) != lit);
        // rightPaneMove clears the tag, so no button is recorded as lit.
        w->busy().rightPaneMove();
        QCOMPARE(look::tag(w->ui.learningFrame), QString());
    }

    void highlightModesAreOnePairOfOptions() {
        auto w = window();
        auto selected = [&] {
            return QString("%1%2")
                .arg(int(w->ui.highlightModes[0]->isChecked()))
                .arg(int(w->ui.highlightModes[1]->isChecked()));
        };
        QCOMPARE(selected(), QString("10")); // 快速描红 at start
        // Each click, on an option or on its caption, leaves that one selected and the other not.
        const struct {
            QWidget* target;
            const char* after;
        } clicks[] = {{w->ui.highlightModes[0], "10"},      {w->ui.highlightModeLabels[0], "10"},
                      {w->ui.highlightModeLabels[1], "01"}, {w->ui.highlightModeLabels[1], "01"},
                      {w->ui.highlightModes[1], "01"},      {w->ui.highlightModes[0], "10"},
                      {w->ui.highlightModes[1], "01"},      {w->ui.highlightModeLabels[0], "10"}};
        for (const auto& c : clicks) {
            QTest::mouseClick(c.target, Qt::LeftButton);
            // On failure, the message names the clicked widget and the state it left behind.
            QVERIFY2(selected() == c.after, qPrintable(c.target->objectName() + " -> " + selected()));
        }
    }

    void hoverTileFollowsThePointerOnce() {
        auto w = window();
        w->st.moduleGroup = "0";
        w->modules().showGroup("0");
        // The first hover on entry 3 sets hoverChanged and shows tile 923 at that entry's left; a
        // second hover on the same entry leaves hoverChanged false.
        w->modules().barHover(3);
        QVERIFY(w->st.hoverChanged);
        QCOMPARE(w->ui.moduleTile->pixmap().cacheKey(), widgets::Pictures::get(923).cacheKey());
        QCOMPARE(G::left(w->ui.moduleTile), G::left(w->ui.moduleEntries[3]));
        w->modules().barHover(3);
        QVERIFY(!w->st.hoverChanged);
        w->modules().barHover(4);
        QCOMPARE(w->ui.moduleTile->pixmap().cacheKey(), widgets::Pictures::get(924).cacheKey());
        // The hovered entry gets the colour from fromBgr(0xC0), and the entry hovered before it
        // goes back to black.
        QCOMPARE(look::foreColour(w->ui.moduleEntries[4]), look::fromBgr(0xC0));
        QCOMPARE(look::foreColour(w->ui.moduleEntries[3]), QColor(Qt::black));
        // Leaving the bar puts the resting tile back once.
        w->st.barTileIndex = "1";
        // restoreTile with barTileIndex "1" shows tile 921, and the tab strip's picture is set to
        // 812 at the same time.
        w->modules().restoreTile();
        QVERIFY(w->st.tileRestored);
        QCOMPARE(w->ui.moduleTile->pixmap().cacheKey(), widgets::Pictures::get(921).cacheKey());
        QCOMPARE(w->ui.tabStrip->pixmap().cacheKey(), widgets::Pictures::get(812).cacheKey());
    }

    // Each name must belong to the window itself or to a descendant that findChild can reach.
    void everyControlCarriesItsName() {
        auto w = window();
        for (const char* name :
             {"frmmain",   "Picture13",  "Label45",   "Imagebar",  "usekz",      "Picture1",  "Picture2",
              "image1",    "TreeView1",  "datalist2", "HScroll1",  "Combo2",     "List5",     "Label1(0)",
              "Label1(7)", "Check2(0)",  "Check3(1)", "Frame8(3)", "Option4(1)", "Label2(8)", "Command6(4)",
              "check1(1)", "Label25(0)", "Frame21",   "Text6(1)",  "Timer5",     "Command91"})
            QVERIFY2(w->objectName() == name || w->findChild<QObject*>(name), name);
    }
};

// QTEST_MAIN provides main, which runs every private slot of LayoutTest in the order they are
// declared.
QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
