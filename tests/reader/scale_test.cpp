// Searches with hundreds of hits, in the window, over a store from the scale generator: the first
// screen at once, the rest while the window runs, and a new search that replaces one still filling.
#include "fixture.h"

#include "jet/connection.h"
#include "jet/passwords.h"
#include "jet/recordset.h"
#include "jet/sqltext.h"
#include "reader/mainwindow.h"
#include "reader/moduleswitch.h"
#include "reader/program.h"
#include "reader/search/keydata.h"
#include "reader/search/keywordsql.h"
#include "reader/search/resultfeed.h"
#include "reader/search/searchcentre.h"
#include "scalegen/scalegenerator.h"
#include "widgets/cataloguetree.h"
#include "widgets/dialogscript.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace reader;

namespace {

// One result as the list shows it: the row text and the record's code, compared by both fields so
// whole lists can go through QCOMPARE.
struct Hit {
    QString name;
    QString code;
    bool operator==(const Hit& o) const { return name == o.name && code == o.code; }
};

// Which field recordsHolding matches the keyword against.
enum class In { Titles, Contents, Either };

// The technology centre's records whose title or content holds the keyword, in number order, read
// from its search database without the reader's search code.
QList<Hit> recordsHolding(const QString& keyword, In in = In::Either) {
    // Only the first centre of keywordsql::centres() is read, and its database is opened directly
    // with the main password, so the expected hits never pass through the reader's search classes.
    const keywordsql::Centre& c = keywordsql::centres().front();
    jet::Connection db;
    db.open(jet::connectionString(Program::instance().dataRoot + c.databaseFile, jet::Passwords::instance().main));
    jet::Recordset rs;
    // Ordering by xxbh gives the sequence the result list is expected to show row for row.
    rs.open("select name,xxbh,mark from " + c.table + " order by xxbh", db);
    QList<Hit> out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString name = rs.field("name");
        const bool inTitle = name.contains(keyword, Qt::CaseInsensitive);
        const bool inContent = rs.field("mark").contains(keyword, Qt::CaseInsensitive);
        // Titles keeps a record only when its name matches and Contents only when its mark
        // matches. Either keeps a record when either does, so a keyword found only in mark counts
        // for Contents and Either but not for Titles.
        if (in == In::Titles ? inTitle : in == In::Contents ? inContent : inTitle || inContent)
            out << Hit{name, rs.field("xxbh")};
    }
    return out;
}

// Each row's text is paired with the code at the same index of st.resultCodes; value(i) yields an
// empty string past its end, so a short code list shows up as a mismatch rather than a crash.
QList<Hit> shown(const MainWindow* w) {
    QList<Hit> out;
    for (int i = 0; i < w->ui.resultList->count(); ++i)
        out << Hit{w->ui.resultList->item(i)->text(), w->st.resultCodes.value(i)};
    return out;
}

// The row the list shows at a point of its viewport, -1 for none.
int rowAt(const QListWidget* list, int y) {
    // x = 4 keeps the point just inside the rows' left edge; above, below or between rows indexAt
    // gives an invalid index, whose row() is -1.
    return list->indexAt(QPoint(4, y)).row();
}

} // namespace

// Every test starts its own window from the shared fixture, and cleanup closes it again before the
// next test runs.
class ScaleTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ReaderFixture> fx;

    // The technology centre's list view, searching titles and contents without the centres' names.
    MainWindow* inCentreList() {
        // start can fail and return null, so every caller checks the result with QVERIFY before
        // using it.
        MainWindow* w = fx->start();
        if (!w)
            return nullptr;
        // The group is set before switchModule(1), and the range, location and field modes are
        // written to the state after the list button, ready for the next search to read.
        w->st.moduleGroup = "0";
        w->modules().switchModule(1);
        QTest::mouseClick(w->ui.listButton, Qt::LeftButton);
        w->st.rangeMode = "s";
        w->st.locationMode = "n";
        w->st.fieldMode = "a";
        return w;
    }

    static void search(MainWindow* w, const QString& text) {
        // Setting the edit text and pressing Return takes the same path as a user typing a search.
        w->ui.searchBox->setEditText(text);
        QTest::keyClick(w->ui.searchBox, Qt::Key_Return);
    }

private slots:
    void initTestCase() {
        // The fixture's callback fills its data with 1500 generated records in the jszx table
        // only, enough for one keyword to match several screens of records.
        fx = std::make_unique<ReaderFixture>([](const QString& app) {
            scalegen::Options o;
            o.records = 1500;
            o.onlyTable = "jszx";
            scalegen::generate(o, app);
        });
    }
    void cleanupTestCase() { fx.reset(); }
    // Closing every window after each test lets the next one begin from a fresh start.
    void cleanup() { fx->closeAll(); }

    void manyHitsShowAtOnceAndFillWhileTheWindowRuns() {
        MainWindow* w = inCentreList();
        QVERIFY(w);
        QListWidget* list = w->ui.resultList;
        const QList<Hit> expected = recordsHolding("Session");
        // More than three screens of hits keeps the feed busy after Enter returns and makes
        // scrolling to the bottom move past the first screen.
        QVERIFY2(expected.size() > 3 * ResultFeed::firstScreen, qPrintable(QString::number(expected.size())));

        // The script is in place before the search so it sees any dialog the search raises; its
        // ok() is checked at the end.
        widgets::DialogScript script;
        search(w, "Session");
        // Enter has returned to the window: the first screen is there, the rest is still to come.
        QVERIFY(w->searchCentre().feed().filling());
        QCOMPARE(list->count(), ResultFeed::firstScreen);
        QVERIFY(list->isVisible());
        QVERIFY(!w->ui.indexList->isVisible());
        const QPoint middle = list->viewport()->rect().center();
        // The widget at the viewport's centre must be the viewport itself, so nothing such as a
        // busy frame covers the list while it fills.
        QCOMPARE(w->ui.mainWindow->childAt(list->viewport()->mapTo(w->ui.mainWindow, middle)), list->viewport());
        QCOMPARE(rowAt(list, 2), 0);
        const int lastOnScreen = rowAt(list, list->viewport()->height() - 2);
        QVERIFY2(lastOnScreen > 5, qPrintable(QString::number(lastOnScreen)));
        QCOMPARE(shown(w), expected.mid(0, ResultFeed::firstScreen));

        // The user opens an entry of the first screen before the list is complete.
        QListWidgetItem* third = list->item(2);
        // Clicking the third row's centre opens that record even though rows are still being
        // appended.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(third).center());
        QVERIFY2(w->st.documentPath.endsWith(expected[2].code + ".htm"), qPrintable(w->st.documentPath));
        QVERIFY(w->searchCentre().feed().filling());

        // Filling runs in the window's event loop, so QTRY keeps processing events for up to 20
        // seconds until it ends.
        QTRY_VERIFY_WITH_TIMEOUT(!w->searchCentre().feed().filling(), 20000);
        QCOMPARE(list->count(), int(expected.size()));
        QCOMPARE(w->st.resultCount, int(expected.size()));
        QCOMPARE(shown(w), expected);
        // The entry opened meanwhile is still the selected one.
        QCOMPARE(list->currentRow(), 2);

        list->scrollToBottom();
        QCoreApplication::processEvents();
        const int last = int(expected.size()) - 1;
        // After scrolling, the top row lies past the first screen, proving the appended rows are
        // really in the list.
        QVERIFY(rowAt(list, 2) > ResultFeed::firstScreen);
        QVERIFY(list->viewport()->rect().contains(list->visualItemRect(list->item(last))));
        QCOMPARE(list->item(last)->text(), expected.last().name);
        QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
    }

    void aNewSearchReplacesOneStillFilling() {
        MainWindow* w = inCentreList();
        QVERIFY(w);
        struct Case {
            const char* second;
            bool found;
        } cases[] = {{"缓存", true}, {"页面", true}, {"没有这样的词语", false}};
        for (const Case& c : cases) {
            const QString second = QString::fromUtf8(c.second);
            widgets::DialogScript script;
            // Only the word with no hits expects the message box; the two that are found must
            // raise no dialog.
            if (!c.found)
                script.expectMessage("标题中没有检索到您需要的数据!!");
            search(w, "Session");
            QVERIFY(w->searchCentre().feed().filling());
            // The second search is issued while the first is still filling, the case under test.
            search(w, second);
            QTRY_VERIFY_WITH_TIMEOUT(!w->searchCentre().feed().filling(), 20000);
            // Nothing of the first search comes after.
            QTest::qWait(100);
            const QList<Hit> expected = recordsHolding(second);
            QCOMPARE(expected.isEmpty(), !c.found);
            QCOMPARE(shown(w), expected);
            QCOMPARE(w->st.resultCount, int(expected.size()));
            QVERIFY2(script.ok(), qPrintable(second + ": " + script.failures().join('\n')));
        }
    }

    void keyDataGroupsShowTheirWholeCounts() {
        MainWindow* w = fx->start();
        QVERIFY(w);
        w->st.moduleGroup = "2";
        w->modules().switchModule(1);
        QTest::mouseClick(w->ui.openKeyDataExtraction, Qt::LeftButton);
        w->ui.keyDataKeyword->setText("Session");
        QTest::mouseClick(w->ui.runExtraction, Qt::LeftButton);
        QVERIFY(w->keyData().running());

        // Both groups, each with its whole count in sight.
        const QStringList counts = {QString::number(recordsHolding("Session", In::Titles).size()),
                                    QString::number(recordsHolding("Session", In::Contents).size())};
        // The contents group must exceed one first screen, so its count is checked once the
        // extraction has gone past it.
        QVERIFY(recordsHolding("Session", In::Contents).size() > ResultFeed::firstScreen);
        widgets::CatalogueTree* tree = w->ui.catalogueTree;
        QVERIFY(tree->isVisible());
        QCOMPARE(tree->model()->rowCount(), 2);
        for (int row = 0; row < 2; ++row) {
            const QModelIndex group = tree->model()->index(row, 0);
            const QString text = group.data().toString();
            const QRect cell = tree->visualRect(group);
            QVERIFY(tree->viewport()->rect().contains(cell));
            // The group's text is elided to the width it actually gets, the cell less the icon and
            // an 8-pixel margin, and the count must still show at its end.
            const QString seen = tree->fontMetrics().elidedText(text, tree->textElideMode(),
                                                                cell.width() - tree->iconSize().width() - 8);
            QVERIFY2(seen.endsWith("条数：" + counts[row]), qPrintable(seen + " / " + counts[row]));
        }

        // The double click on the bar stops the run.
        QTest::mouseDClick(w->ui.busyBar, Qt::LeftButton);
        // The run and its busy frame must both be gone right after the double click.
        QVERIFY(!w->keyData().running());
        QVERIFY(!w->ui.busyFrame->isVisible());
    }
};

// QTEST_MAIN provides the QApplication the widgets need and runs every private slot as a test.
QTEST_MAIN(ScaleTest)
#include "scale_test.moc"
