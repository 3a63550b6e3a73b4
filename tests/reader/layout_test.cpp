#include "reader/busyindicator.h"
#include "reader/layout.h"
#include "reader/look.h"
#include "reader/mainwindow.h"
#include "reader/moduleswitch.h"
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
        auto w = std::make_unique<MainWindow>();
        w->show();
        G::resize(w.get(), 19200, 12000);
        QCoreApplication::processEvents();
        return w;
    }

private slots:
    void smallWindowsGrowToTheMinimum() {
        auto w = window();
        G::resize(w.get(), 4000, 2000);
        QCoreApplication::processEvents();
        QCOMPARE(G::width(w.get()), 5200);
        QCOMPARE(G::height(w.get()), 3200);
        QCOMPARE(G::height(w->ui.usekz), 3200 - 1425 - 850);
        QCOMPARE(G::top(w->ui.Text2), 3200 - 800);
    }

    void firstLayoutAndResizeUseTheirOwnMargins() {
        auto w = window();
        w->layout().startform11();
        QCOMPARE(G::width(w->ui.usekz), 19200 - 175);
        QCOMPARE(G::width(w->ui.Picture2), G::left(w->ui.image1) - 50);
        QCOMPARE(G::left(w->ui.Picture1), G::left(w->ui.image1) + 90 + 30);
        QCOMPARE(G::width(w->ui.Picture1), 19200 - 175 - G::left(w->ui.Picture1) - 30);
        w->layout().windowResize();
        QCOMPARE(G::width(w->ui.usekz), 19200 - 140);
        QCOMPARE(G::width(w->ui.Picture1), 19200 - 140 - G::left(w->ui.Picture1) - 30);
        QCOMPARE(G::width(w->ui.Imagebar1), 19200 - G::width(w->ui.Imagebar));
    }

    void splitterStaysTwoThousandTwipsFromEitherSide() {
        auto w = window();
        Layout& layout = w->layout();
        layout.startform11();
        const int frameWidth = G::width(w->ui.usekz);
        // The pointer starts on the splitter (window at the screen's left) and moves 10 pixels a tick.
        int x = (G::left(w->ui.usekz) + G::left(w->ui.image1)) / 15;
        layout.splitterDown(x);
        for (int i = 0; i < 300; ++i)
            layout.splitterTick(x += 10);
        QCOMPARE(G::left(w->ui.image1), frameWidth - 2000);
        QCOMPARE(G::width(w->ui.Picture2), frameWidth - 2000 - 50);
        QCOMPARE(G::left(w->ui.Picture1), frameWidth - 2000 + 120);
        x = (G::left(w->ui.usekz) + G::left(w->ui.image1)) / 15;
        layout.splitterDown(x);
        for (int i = 0; i < 300; ++i)
            layout.splitterTick(x -= 10);
        // The pointer check stops the drag within one step of the limit.
        QVERIFY(G::left(w->ui.image1) >= 2000 && G::left(w->ui.image1) < 2000 + 150);
        // Released: ticks change nothing.
        const int stopped = G::left(w->ui.image1);
        layout.splitterUp();
        layout.splitterTick(x + 200);
        QCOMPARE(G::left(w->ui.image1), stopped);
    }

    void splitterFollowsThePointerBetweenTheLimits() {
        auto w = window();
        Layout& layout = w->layout();
        layout.startform11();
        const int left = G::left(w->ui.image1);
        const int rightPane = G::width(w->ui.Picture1);
        layout.splitterDown(400);
        layout.splitterTick(410);
        QCOMPARE(G::left(w->ui.image1), left + 150);
        QCOMPARE(G::width(w->ui.Picture1), rightPane - 150);
        layout.splitterTick(404);
        QCOMPARE(G::left(w->ui.image1), left + 60);
    }

    void resultListScrollsByWideningAndShifting() {
        auto w = window();
        G::setWidth(w->ui.HScroll1, 3000);
        w->layout().hscrollChange(300);
        QCOMPARE(G::width(w->ui.datalist2), 3330);
        QCOMPARE(G::left(w->ui.datalist2), -300);
    }

    void narrowLeftPaneKeepsItsWidthsButFitsHeights() {
        auto w = window();
        const int treeWidth = G::width(w->ui.TreeView1);
        G::resize(w->ui.Picture2, 1500, 6000);
        w->layout().leftPaneResize();
        QCOMPARE(G::width(w->ui.TreeView1), treeWidth);
        QCOMPARE(G::height(w->ui.TreeView1), 6000 - 950);
        QCOMPARE(G::height(w->ui.datalist2), 6000 - 1270);
        QCOMPARE(G::top(w->ui.Check2[0]), G::top(w->ui.TreeView1) + 6000 - 950 + 30);
        G::resize(w->ui.Picture2, 5000, 6000);
        w->layout().leftPaneResize();
        QCOMPARE(G::width(w->ui.TreeView1), 4995);
        QCOMPARE(G::width(w->ui.Combo2), 5000 - G::width(w->ui.Command3) - G::width(w->ui.Command11) - 100);
        QCOMPARE(G::left(w->ui.Command11) + G::width(w->ui.Command11), 5000);
    }

    void rightPaneFitsBrowserAndButtons() {
        auto w = window();
        G::resize(w->ui.Picture1, 9000, 7000);
        w->layout().rightPaneResize();
        QCOMPARE(G::width(w->ui.Frame4), 9000);
        QCOMPARE(G::height(w->ui.image1), 8000);
        QCOMPARE(G::width(w->ui.Picture11), 9040);
        QCOMPARE(G::left(w->ui.Check6), G::left(w->ui.Label25[1]) + G::width(w->ui.Label25[1]));
        QVERIFY(w->ui.Command49->isHidden());
    }

    void busyIndicatorCancel() {
        auto w = window();
        w->st.batchState = "22";
        w->ui.Frame21->show();
        w->ui.Timer5->start();
        w->busy().formenable("ok");
        QVERIFY(!w->ui.usekz->isEnabled());
        QVERIFY(!w->ui.Picture4->pixmap().isNull());
        QTest::mouseClick(w->ui.Picture4, Qt::LeftButton);
        QVERIFY(!w->ui.Timer5->isActive());
        QVERIFY(w->ui.Frame21->isHidden());
        QVERIFY(w->ui.usekz->isEnabled());
        QVERIFY(w->ui.Label1[3]->isEnabled());
        QCOMPARE(w->st.batchState, QString("11"));
        w->busy().barDoubleClick();
        QCOMPARE(w->st.batchState, QString("11"));
    }

    void oneSearchCentreButtonIsLitAtATime() {
        auto w = window();
        const qint64 lit = QIcon(widgets::Pictures::get(101)).pixmap(QSize(1141, 34)).toImage().pixel(5, 5);
        w->busy().lightButton(14);
        w->busy().lightButton(27);
        QCOMPARE(look::tag(w->ui.Frame5), QString("27"));
        QCOMPARE(qint64(w->ui.Command27->icon().pixmap(QSize(1141, 34)).toImage().pixel(5, 5)), lit);
        QVERIFY(qint64(w->ui.Command14->icon().pixmap(QSize(1141, 34)).toImage().pixel(5, 5)) != lit);
        w->busy().rightPaneMove();
        QCOMPARE(look::tag(w->ui.Frame5), QString());
    }

    void highlightModesAreOnePairOfOptions() {
        auto w = window();
        auto selected = [&] {
            return QString("%1%2").arg(int(w->ui.check1[0]->isChecked())).arg(int(w->ui.check1[1]->isChecked()));
        };
        QCOMPARE(selected(), QString("10")); // 快速描红 at start
        // Each click, on an option or on its caption, leaves that one selected and the other not.
        const struct {
            QWidget* target;
            const char* after;
        } clicks[] = {{w->ui.check1[0], "10"},  {w->ui.Label25[0], "10"}, {w->ui.Label25[1], "01"},
                      {w->ui.Label25[1], "01"}, {w->ui.check1[1], "01"},  {w->ui.check1[0], "10"},
                      {w->ui.check1[1], "01"},  {w->ui.Label25[0], "10"}};
        for (const auto& c : clicks) {
            QTest::mouseClick(c.target, Qt::LeftButton);
            QVERIFY2(selected() == c.after, qPrintable(c.target->objectName() + " -> " + selected()));
        }
    }

    void hoverTileFollowsThePointerOnce() {
        auto w = window();
        w->st.moduleGroup = "0";
        w->modules().showGroup("0");
        w->modules().barHover(3);
        QCOMPARE(w->st.hoverChanged, QString("ok"));
        QCOMPARE(w->ui.Image3->pixmap().cacheKey(), widgets::Pictures::get(923).cacheKey());
        QCOMPARE(G::left(w->ui.Image3), G::left(w->ui.Label1[3]));
        w->modules().barHover(3);
        QCOMPARE(w->st.hoverChanged, QString("no"));
        w->modules().barHover(4);
        QCOMPARE(w->ui.Image3->pixmap().cacheKey(), widgets::Pictures::get(924).cacheKey());
        QCOMPARE(look::foreColour(w->ui.Label1[4]), look::fromBgr(0xC0));
        QCOMPARE(look::foreColour(w->ui.Label1[3]), QColor(Qt::black));
        // Leaving the bar puts the resting tile back once.
        w->st.barTileIndex = "1";
        w->modules().restoreTile();
        QCOMPARE(w->st.tileRestored, QString("ok"));
        QCOMPARE(w->ui.Image3->pixmap().cacheKey(), widgets::Pictures::get(921).cacheKey());
        QCOMPARE(w->ui.Picture13->pixmap().cacheKey(), widgets::Pictures::get(812).cacheKey());
    }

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

QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
