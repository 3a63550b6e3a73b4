/*
 * Tests the reader's search centre, title search and advanced menu by driving a real MainWindow
 * with simulated clicks and typed text. Each test checks the widgets that are shown or hidden,
 * their twips geometry, the options file, the search history database and the result lists.
 * Expected results come from helpers that read the Jet databases directly and apply a plain
 * substring match, without going through the reader's search code. One shared ReaderFixture is
 * created in initTestCase, and cleanup closes its windows and deletes the options file after every
 * test, so each test starts from the default modes. keywordsCombineLeftToRight builds a second
 * fixture over its own temporary content.
 */
#include "fixture.h"

#include "jet/connection.h"
#include "jet/passwords.h"
#include "jet/recordset.h"
#include "jet/sqltext.h"
#include "reader/look.h"
#include "reader/mainwindow.h"
#include "reader/moduleswitch.h"
#include "reader/program.h"
#include "reader/search/advancedmenu.h"
#include "reader/search/keywordsearch.h"
#include "reader/search/searchcentre.h"
#include "reader/search/titlesearch.h"
#include "store/layout.h"
#include "support/tempdir.h"
#include "widgets/cataloguetree.h"
#include "widgets/dialogscript.h"
#include "widgets/twipsgeometry.h"
#include "widgets/webbrowser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>

using namespace reader;
using G = widgets::TwipsGeometry;
using keywordsql::Join;

namespace {

// One row of a centre's search table: the title (name), the record code (xxbh) and the document
// text (mark) that content searches look in.
struct Record {
    QString name;
    QString code;
    QString mark;
};

// The main database password, read from the jet::Passwords singleton and used to open each
// centre's search database directly.
QString mainPassword() {
    return jet::Passwords::instance().main;
}

// Every record of a centre's search database, read without the reader's search code.
QList<Record> searchRecords(const keywordsql::Centre& c) {
    jet::Connection db;
    db.open(jet::connectionString(Program::instance().dataRoot + c.databaseFile, mainPassword()));
    jet::Recordset rs;
    // Ordered by xxbh, so expectedCodes lists each centre's matches in code order, which is the
    // order the reader's result list is compared against.
    rs.open("select name,xxbh,mark from " + c.table + " order by xxbh", db);
    QList<Record> out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out << Record{rs.field("name"), rs.field("xxbh"), rs.field("mark")};
    return out;
}

// Counts the rows that a query returns on the program's main connection; the tests use it for the
// size of a full, unfiltered list.
int countRows(const QString& sql) {
    jet::Connection db;
    db.open(Program::instance().mainConnectionString());
    jet::Recordset rs;
    rs.open(sql, db);
    return rs.recordCount();
}

// Pairs each row of the result list with st.resultCodes by index. QList::value gives an empty
// string for any index past the end of resultCodes, so a shorter code list shows up as a mismatch
// and not as a crash.
QStringList codesShown(const MainWindow* w) {
    QStringList out;
    for (int i = 0; i < w->ui.resultList->count(); ++i)
        out << w->st.resultCodes.value(i);
    return out;
}

// The visible text of each list entry in row order, including any centre suffix the location mode
// adds.
QStringList textsShown(const MainWindow* w) {
    QStringList out;
    for (int i = 0; i < w->ui.resultList->count(); ++i)
        out << w->ui.resultList->item(i)->text();
    return out;
}

// A keyword as a plain text (no wildcard), the way a reader of the record would find it.
bool holds(const Record& r, const QString& keyword, bool titlesOnly) {
    // Case-insensitive substring test: a title match always counts, and the mark counts only when
    // the search is not restricted to titles.
    return r.name.contains(keyword, Qt::CaseInsensitive) ||
           (!titlesOnly && r.mark.contains(keyword, Qt::CaseInsensitive));
}

// One history entry; count stays 0 when historyRow finds no row with that name, so a first search
// of a name can be compared against 0.
struct HistoryRow {
    int count = 0;
    QString date;
    QString time;
};

// Reads the howsearch table of the history database, which is opened with the index password and
// not the main one. The name is escaped with jet::quote for the SQL. The loop also compares names
// exactly and keeps the last row that matches.
HistoryRow historyRow(const QString& name) {
    jet::Connection db;
    db.open(
        jet::connectionString(store::layout::programPath(Program::instance().dataRoot, store::layout::historyDatabase),
                              jet::Passwords::instance().index));
    jet::Recordset rs;
    rs.open("select * from howsearch where name='" + jet::quote(name) + "'", db);
    HistoryRow row;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        if (rs.field("name") == name)
            row = {rs.field("readhow").toInt(), rs.field("datehow"), rs.field("timehow")};
    return row;
}

} // namespace

// The fixture is held by pointer so that initTestCase can create it once for all test functions
// and cleanupTestCase can destroy it.
class SearchCentreTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ReaderFixture> fx;

    // The options file that the advanced menu's choices are saved to; cleanup removes it so saved
    // modes never carry over into the next test.
    QString optionsFile() const { return fx->root() + "/rcontrolmt.ini"; }

    // Starts a window and returns null if the fixture could not start one, which each caller
    // checks with QVERIFY. moduleGroup is set before switchModule so that the index is read within
    // that group.
    MainWindow* inGroup(const char* group, int index) {
        MainWindow* w = fx->start();
        if (!w)
            return nullptr;
        w->st.moduleGroup = group;
        w->modules().switchModule(index);
        return w;
    }
    // Group "2", module 1 is the search centre with its multi-keyword query panel.
    MainWindow* inSearchCentre() { return inGroup("2", 1); }
    // The technology centre shown as a list, with the search box.
    MainWindow* inCentreList() {
        // Group "0", module 1 is the technology centre; clicking the list button swaps its
        // catalogue tree for the list with the search box.
        MainWindow* w = inGroup("0", 1);
        if (w)
            QTest::mouseClick(w->ui.listButton, Qt::LeftButton);
        return w;
    }

    // The records of the ticked centres that satisfy keywords joined left to right.
    QStringList expectedCodes(const QList<const keywordsql::Centre*>& centres, const keywordsql::Query& q) {
        // Folds the keywords strictly left to right with no precedence: joins[i-1] joins keyword i
        // to the result so far, so joins needs one entry fewer than keywords and keywords[0] must
        // exist. For example, A, B, C with Or then And gives (A or B) and C. Codes come out centre
        // by centre in the given order, and in code order within each centre.
        QStringList out;
        for (const keywordsql::Centre* c : centres) {
            for (const Record& r : searchRecords(*c)) {
                bool result = holds(r, q.keywords[0], q.titlesOnly);
                for (int i = 1; i < q.keywords.size(); ++i) {
                    const bool next = holds(r, q.keywords[i], q.titlesOnly);
                    result = q.joins[i - 1] == Join::And ? result && next : result || next;
                }
                if (result)
                    out << r.code;
            }
        }
        return out;
    }

private slots:
    // A single fixture serves every test function; it is built here and not in the constructor.
    void initTestCase() { fx = std::make_unique<ReaderFixture>(); }
    void cleanupTestCase() { fx.reset(); }
    // Closing every window first lets the next test's start() begin fresh, and removing the
    // options file resets the range, location, field and suggestion modes.
    void cleanup() {
        fx->closeAll();
        QFile::remove(optionsFile());
    }

    // Opens the search centre and checks its default state: which widgets are visible, captions,
    // the checked state and enabled state of each range box, the order of the frames from top to
    // bottom, and the contents of the advanced menu.
    void searchCentrePanelShowsItsControls() {
        MainWindow* w = inSearchCentre();
        QVERIFY(w);
        Controls& ui = w->ui;
        QCOMPARE(ui.catalogueCaption->text(), QString("查询中心"));
        for (QWidget* x : std::initializer_list<QWidget*>{
                 ui.multiKeywordPanel, ui.rangeFrame, ui.typeFrame, ui.openIntelligentRetrieval, ui.openBatchRetrieval,
                 ui.openKeyDataExtraction, ui.firstKeyword, ui.secondKeyword, ui.thirdKeyword, ui.runMultiKeyword,
                 ui.viewMultiKeywordResults})
            QVERIFY2(x->isVisible(), qPrintable(x->objectName()));
        for (QWidget* x :
             std::initializer_list<QWidget*>{ui.catalogueTree, ui.resultList, ui.backToSearchView, ui.advancedMenu})
            QVERIFY2(!x->isVisible(), qPrintable(x->objectName()));
        // The first keyword box starts with the text "group" when the centre opens.
        QCOMPARE(ui.firstKeyword->text(), QString("group"));
        // What lies under the query frame does not show through it: the panel looks the same without it.
        const QRect under = ui.searchButton->geometry();
        QVERIFY(ui.multiKeywordPanel->geometry().contains(under));
        const QImage covered = ui.learningFrame->grab(under).toImage();
        ui.searchButton->hide();
        QCOMPARE(ui.learningFrame->grab(under).toImage(), covered);
        ui.searchButton->show();
        QCOMPARE(ui.multiKeywordPanel->findChild<QLabel*>()->text(), QString(" 多关键字查询"));
        QCOMPARE(ui.rangeFrame->findChild<QLabel*>()->text(), QString("选择查询范围"));
        QCOMPARE(ui.typeFrame->findChild<QLabel*>()->text(), QString("选择内容所属类型"));
        // The join options come in two pairs (indices 0–1 and 2–3); the first option of each pair
        // starts checked.
        const bool joins[] = {true, false, true, false};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(ui.keywordJoinOptions[i]->text(), QString(i % 2 == 0 ? "与" : "或"));
            QCOMPARE(ui.keywordJoinOptions[i]->isChecked(), joins[i]);
            QCOMPARE(ui.keywordJoinOptions[i]->parentWidget(), ui.multiKeywordPanel);
        }
        // Each range box is found both by the object name that arrayName builds from "Check4" and
        // its index, and through ui.rangeBoxes, and the two must be the same widget. The indices
        // are sparse (0–8 and 91–141). The six checked boxes are the only enabled ones, and boxes
        // 6 to 8 sit in typeFrame instead of rangeFrame.
        struct Box {
            int index;
            const char* caption;
            bool checked;
            bool enabled;
            QFrame* frame;
        } boxes[] = {{0, "技术词典", true, true, ui.rangeFrame},     {1, "实例词典", true, true, ui.rangeFrame},
                     {2, "项目词典", true, true, ui.rangeFrame},     {3, "方案词典", true, true, ui.rangeFrame},
                     {4, "界面词典", true, true, ui.rangeFrame},     {5, "视频词典", true, true, ui.rangeFrame},
                     {141, "入门学习", false, false, ui.rangeFrame}, {131, "入门训练", false, false, ui.rangeFrame},
                     {121, "源码", false, false, ui.rangeFrame},     {111, "工具集", false, false, ui.rangeFrame},
                     {101, "白宝箱", false, false, ui.rangeFrame},   {91, "英语词典", false, false, ui.rangeFrame},
                     {8, "本词典", true, true, ui.typeFrame},        {7, "辅助词典", false, false, ui.typeFrame},
                     {6, "个人资源", false, false, ui.typeFrame}};
        for (const Box& b : boxes) {
            QCheckBox* c = w->findChild<QCheckBox*>(arrayName("Check4", b.index));
            QVERIFY2(c && c == ui.rangeBoxes[b.index], b.caption);
            QCOMPARE(c->text(), QString(b.caption));
            QCOMPARE(c->isChecked(), b.checked);
            QCOMPARE(c->isEnabled(), b.enabled);
            QCOMPARE(c->parentWidget(), b.frame);
            QVERIFY(c->isVisible());
        }
        // The frames and the three panel buttons follow one another without overlapping.
        QVERIFY(G::top(ui.rangeFrame) >= G::top(ui.multiKeywordPanel) + G::height(ui.multiKeywordPanel));
        QVERIFY(G::top(ui.typeFrame) >= G::top(ui.rangeFrame) + G::height(ui.rangeFrame));
        QVERIFY(G::top(ui.openIntelligentRetrieval) >= G::top(ui.typeFrame) + G::height(ui.typeFrame));
        QVERIFY(G::top(ui.openBatchRetrieval) >=
                G::top(ui.openIntelligentRetrieval) + G::height(ui.openIntelligentRetrieval));
        QVERIFY(G::top(ui.openKeyDataExtraction) >= G::top(ui.openBatchRetrieval) + G::height(ui.openBatchRetrieval));
        // The advanced menu holds its option groups and buttons.
        for (QWidget* x : std::initializer_list<QWidget*>{ui.techCentreOption, ui.allCentresOption,
                                                          ui.showLocationOption, ui.hideLocationOption,
                                                          ui.fieldOptions[0], ui.fieldOptions[1], ui.searchInResults,
                                                          ui.showAllData, ui.closeAdvancedMenu, ui.suggestionsOption})
            QVERIFY2(ui.advancedMenu->isAncestorOf(x), qPrintable(x->objectName()));
        QCOMPARE(ui.rangeGroup->findChild<QLabel*>()->text(), QString("设置范围选择"));
        QCOMPARE(ui.locationGroup->findChild<QLabel*>()->text(), QString("查询结果包含关键字设置"));
        QCOMPARE(ui.fieldGroup->findChild<QLabel*>()->text(), QString("设置查询字段"));
    }

    // Box 0 stays checked after a click, box 3 toggles off and back on, and box 141, which is
    // disabled, ignores the click and stays unchecked.
    void technologyRangeBoxCannotBeCleared() {
        MainWindow* w = inSearchCentre();
        QVERIFY(w);
        QTest::mouseClick(w->ui.rangeBoxes[0], Qt::LeftButton);
        QVERIFY(w->ui.rangeBoxes[0]->isChecked());
        QTest::mouseClick(w->ui.rangeBoxes[3], Qt::LeftButton);
        QVERIFY(!w->ui.rangeBoxes[3]->isChecked());
        QTest::mouseClick(w->ui.rangeBoxes[3], Qt::LeftButton);
        QVERIFY(w->ui.rangeBoxes[3]->isChecked());
        QTest::mouseClick(w->ui.rangeBoxes[141], Qt::LeftButton);
        QVERIFY(!w->ui.rangeBoxes[141]->isChecked());
    }

    void menuReplacesTheSearchBoxUntilClosed() {
        MainWindow* w = inCentreList();
        QVERIFY(w);
        Controls& ui = w->ui;
        // sideView 2 with text typed in the search box brings up the index suggestion list, so the
        // test can check that opening the menu also hides it.
        w->st.sideView = 2;
        ui.searchBox->setEditText("s");
        QVERIFY(ui.indexList->isVisible());
        QTest::mouseClick(ui.advancedButton, Qt::LeftButton);
        QVERIFY(w->st.advancedMenuOpen);
        for (QWidget* x :
             std::initializer_list<QWidget*>{ui.advancedMenu, ui.searchInResults, ui.showAllData, ui.closeAdvancedMenu})
            QVERIFY2(x->isVisible(), qPrintable(x->objectName()));
        for (QWidget* x :
             std::initializer_list<QWidget*>{ui.searchBox, ui.indexList, ui.searchButton, ui.advancedButton})
            QVERIFY2(!x->isVisible(), qPrintable(x->objectName()));
        // Once the menu is open, its top sits 50 twips above the bottom of the tree button. The
        // result list starts 30 twips below the menu's bottom, and its height is whatever is left
        // of the left pane after menuBottom plus a 770-twip margin.
        QCOMPARE(G::top(ui.advancedMenu), G::top(ui.treeButton) + G::height(ui.treeButton) - 50);
        const int menuBottom = G::top(ui.advancedMenu) + G::height(ui.advancedMenu);
        QCOMPARE(G::top(ui.resultList), menuBottom + 30);
        QCOMPARE(G::height(ui.resultList), G::height(ui.leftPane) - menuBottom - 770);
        // Nothing of the list view lies over the menu.
        const QRect menu = ui.advancedMenu->geometry();
        // A widget that is hidden passes; a widget that is visible must not intersect the menu's
        // rectangle.
        for (QWidget* x : std::initializer_list<QWidget*>{ui.resultList, ui.clickRunsBox, ui.manualExpandBox})
            QVERIFY2(!x->isVisible() || !x->geometry().intersects(menu), qPrintable(x->objectName()));
        // A point 3 pixels inside the all-centres option must hit that option or one of its
        // children, which shows that no other widget lies on top of it.
        QVERIFY(ui.learningFrame->childAt(ui.allCentresOption->mapTo(ui.learningFrame, QPoint(3, 3))) ==
                    ui.allCentresOption ||
                ui.allCentresOption->isAncestorOf(
                    ui.learningFrame->childAt(ui.allCentresOption->mapTo(ui.learningFrame, QPoint(3, 3)))));
        // A small window leaves the list no height, never a negative one; a resize keeps it below the menu.
        w->resize(400, 300);
        QTest::qWait(10);
        QCOMPARE(G::height(ui.resultList), 0);
        QCOMPARE(G::top(ui.resultList), menuBottom + 30);
        w->resize(1280, 800);
        QTest::qWait(10);
        QCOMPARE(G::top(ui.resultList), menuBottom + 30);
        QVERIFY(G::height(ui.resultList) > 0);

        // Setting a marker condition first lets the test see that closing the menu clears it.
        w->st.advancedCondition = "x";
        QTest::mouseClick(ui.closeAdvancedMenu, Qt::LeftButton);
        QVERIFY(!w->st.advancedMenuOpen);
        QVERIFY(w->st.advancedCondition.isEmpty());
        for (QWidget* x :
             std::initializer_list<QWidget*>{ui.advancedMenu, ui.searchInResults, ui.showAllData, ui.closeAdvancedMenu})
            QVERIFY2(!x->isVisible(), qPrintable(x->objectName()));
        for (QWidget* x : std::initializer_list<QWidget*>{ui.searchBox, ui.searchButton, ui.advancedButton})
            QVERIFY2(x->isVisible(), qPrintable(x->objectName()));
        // With the menu closed, the list sits 20 twips below the search box and is 1270 twips
        // shorter than the pane, and the scroll bar starts 10 twips above the list's bottom.
        QCOMPARE(G::top(ui.resultList), G::top(ui.searchBox) + G::height(ui.searchBox) + 20);
        QCOMPARE(G::height(ui.resultList), G::height(ui.leftPane) - 1270);
        QCOMPARE(G::top(ui.resultScroll), G::top(ui.resultList) + G::height(ui.resultList) - 10);
    }

    // Clicks each advanced option in turn and checks the mode letter in State, the checkbox that
    // mirrors it, the clearing of advancedCondition and the exact bytes of the options file. It
    // then restarts the window to check that the saved choices are restored without the file being
    // rewritten.
    void optionsSetTheModesAndMirrorsAndAreSaved() {
        MainWindow* w = fx->start();
        QVERIFY(w);
        Controls& ui = w->ui;
        // The file has one CRLF line per setting: range (0 for "s", 1 for "a"), location (1 for
        // "n", 0 for "v"), field (0 for "m", 1 for "a"), then suggestions. A setting not yet
        // chosen leaves its line empty. The cases run in order and each one adds to what the
        // previous ones wrote; for example, after the fifth case the range line has become 1 while
        // location and field keep 0.
        struct Case {
            QRadioButton* option;
            QString State::*member;
            const char* letter;
            const char* file;
            QCheckBox* mirror;
            bool mirrored;
        } cases[] = {
            {ui.techCentreOption, &State::rangeMode, "s", "0\r\n\r\n\r\n\r\n", nullptr, false},
            {ui.hideLocationOption, &State::locationMode, "n", "0\r\n1\r\n\r\n\r\n", ui.showRecordPlaceBox, false},
            {ui.fieldOptions[0], &State::fieldMode, "m", "0\r\n1\r\n0\r\n\r\n", ui.titlesOnlyBox, true},
            {ui.showLocationOption, &State::locationMode, "v", "0\r\n0\r\n0\r\n\r\n", ui.showRecordPlaceBox, true},
            {ui.allCentresOption, &State::rangeMode, "a", "1\r\n0\r\n0\r\n\r\n", nullptr, false},
            {ui.fieldOptions[1], &State::fieldMode, "a", "1\r\n0\r\n1\r\n\r\n", ui.titlesOnlyBox, false},
            {ui.hideLocationOption, &State::locationMode, "n", "1\r\n1\r\n1\r\n\r\n", ui.showRecordPlaceBox, false},
        };
        for (const Case& c : cases) {
            // Reset before every click, so each option on its own must clear the condition.
            w->st.advancedCondition = "x";
            QTest::mouseClick(c.option, Qt::LeftButton);
            QVERIFY(c.option->isChecked());
            QCOMPARE(w->st.*c.member, QString(c.letter));
            if (c.mirror)
                QCOMPARE(c.mirror->isChecked(), c.mirrored);
            QVERIFY(w->st.advancedCondition.isEmpty());
            QFile f(optionsFile());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray(c.file));
        }
        // The suggestions switch off and on again.
        QVERIFY(ui.suggestionsOption->isChecked());
        QVERIFY(w->st.indexSuggestions);
        // click() toggles the check box directly; the fourth line of the file then records the
        // suggestions as 0.
        ui.suggestionsOption->click();
        QVERIFY(!w->st.indexSuggestions);
        fx->closeAll();

        // After a restart the choices are back, and restoring them writes nothing.
        QFile f(optionsFile());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray saved = f.readAll();
        f.close();
        // The final state of all four settings after the case table and the suggestions click.
        QCOMPARE(saved, QByteArray("1\r\n1\r\n1\r\n0\r\n"));
        QVERIFY(f.open(QIODevice::Append));
        f.write("kept\r\n"); // a rewrite would drop it
        f.close();
        w = fx->start();
        QVERIFY(w);
        // The restored location option "n" also unchecks the record-place box that mirrors it.
        QVERIFY(w->ui.hideLocationOption->isChecked() && !w->ui.showLocationOption->isChecked());
        QVERIFY(!w->ui.showRecordPlaceBox->isChecked());
        QCOMPARE(w->st.locationMode, QString("n"));
        QVERIFY(!w->ui.suggestionsOption->isChecked());
        QVERIFY(!w->st.indexSuggestions);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The appended line is still there, so starting up read the file and did not write it
        // back.
        QCOMPARE(f.readAll(), saved + "kept\r\n");
        f.close();
        fx->closeAll();

        // A file of three lines, written before the suggestions had a line, leaves them on.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("0\r\n0\r\n0\r\n");
        f.close();
        w = fx->start();
        QVERIFY(w);
        QVERIFY(w->ui.suggestionsOption->isChecked());
        QVERIFY(w->st.indexSuggestions);
        // A third line of 0 still restores the field mode to "m" when the file has no fourth line.
        QCOMPARE(w->st.fieldMode, QString("m"));
    }

    // In the technology centre list, a title search narrows the list, and "show all data" then
    // refills it with every row of listTable, closes the advanced menu and brings the search box
    // back.
    void allDataRefillsTheListAndClosesTheMenu() {
        MainWindow* w = inCentreList();
        QVERIFY(w);
        w->st.rangeMode = "s";
        w->st.fieldMode = "m";
        const int all = countRows("select name,xxbh,link  from " + w->st.listTable);
        QCOMPARE(w->ui.resultList->count(), all);
        // No dialog is expected from these clicks; ok() is checked after the show-all click.
        widgets::DialogScript script;
        w->ui.searchBox->setEditText("Sql");
        QTest::mouseClick(w->ui.searchButton, Qt::LeftButton);
        QVERIFY(w->ui.resultList->count() < all);
        QTest::mouseClick(w->ui.advancedButton, Qt::LeftButton);
        // Set after the menu opens, so that the show-all click itself must clear it.
        w->st.advancedCondition = "x";
        QTest::mouseClick(w->ui.showAllData, Qt::LeftButton);
        QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
        QCOMPARE(w->ui.resultList->count(), all);
        QCOMPARE(w->st.resultCount, all);
        QVERIFY(w->ui.resultList->isVisible());
        QVERIFY(!w->ui.advancedMenu->isVisible());
        QVERIFY(w->ui.searchBox->isVisible());
        QVERIFY(!w->st.advancedMenuOpen);
        QVERIFY(w->st.advancedCondition.isEmpty());
    }

    // A store of its own: "Durian" (looked up in the index), "山竹" (two characters, by LIKE) and "杨桃果" in titles
    // or documents of ten records, so that the left-to-right reading finds other records than 与 before 或 would.
    void keywordsCombineLeftToRight() {
        // Closes the shared fixture's windows before a second fixture starts over its own content.
        fx->closeAll();
        testsupport::TempDir content;
        // Each centre file has a heading line followed by indented "title -> code" entries. The
        // document file has one "=== code" block per record, whose text is the record's mark.
        content.write("centres/jszx.txt", "水果\n"
                                          "  Durian 入门 -> j1\n"
                                          "  水果二 -> j2\n"
                                          "  水果三 -> j3\n"
                                          "  水果四 Durian 杨桃果 -> j4\n"
                                          "  水果五 -> j5\n"
                                          "  山竹 Durian -> j6\n"
                                          "  水果七 -> j7\n"
                                          "  水果八 -> j8\n");
        content.write("centres/slzx.txt", "实例\n"
                                          "  Durian 实例 -> s1\n"
                                          "  山竹实例 -> s2\n");
        // j8 spells each keyword with a space inside it, so a substring match never finds it; j7
        // writes Durian in lower case, which the case-insensitive match still finds.
        content.write("documents/fruit.txt", "=== j1\n\n普通的内容。\n\n"
                                             "=== j2\n\n这里写着山竹。\n\n"
                                             "=== j3\n\n这里写着杨桃果。\n\n"
                                             "=== j4\n\n标题里有两个。\n\n"
                                             "=== j5\n\n山竹 和 杨桃果。\n\n"
                                             "=== j6\n\n标题里有两个。\n\n"
                                             "=== j7\n\ndurian、山竹 和 杨桃果。\n\n"
                                             "=== j8\n\n山 竹 杨桃 Duri an：拆开的字不算。\n\n"
                                             "=== s1\n\n杨桃果。\n\n"
                                             "=== s2\n\n什么都没有。\n\n");
        ReaderFixture fruit(content.path());
        MainWindow* w = fruit.start();
        QVERIFY(w);
        w->st.moduleGroup = "2";
        w->modules().switchModule(1);
        Controls& ui = w->ui;
        // Location mode "v" makes every entry carry its centre's name, which is how the expected
        // texts are built below.
        w->st.locationMode = "v";

        // k1 to k3 fill the three boxes. and12 and and23 pick the first (and) or second (or)
        // option of each join pair, and found lists the expected entry titles in order. Worked
        // case "and, then or": (Durian and 山竹) matches j6 and j7, 杨桃果 matches j3, j4, j5, j7 and
        // s1, and their union in code order is j3, j4, j5, j6, j7, s1.
        struct Case {
            const char* name;
            QString k1;
            bool and12;
            QString k2;
            bool and23;
            QString k3;
            bool titlesOnly;
            bool technologyOnly;
            QStringList found;
        } cases[] = {
            {"one keyword",
             "Durian",
             true,
             "",
             true,
             "",
             false,
             false,
             {"Durian 入门", "水果四 Durian 杨桃果", "山竹 Durian", "水果七", "Durian 实例"}},
            // (Durian 或 山竹) 与 杨桃果; Durian 或 (山竹 与 杨桃果) would add 入门 and 山竹 Durian.
            {"or, then and",
             "Durian",
             false,
             "山竹",
             true,
             "杨桃果",
             false,
             false,
             {"水果四 Durian 杨桃果", "水果五", "水果七", "Durian 实例"}},
            {"and, then or",
             "Durian",
             true,
             "山竹",
             false,
             "杨桃果",
             false,
             false,
             {"水果三", "水果四 Durian 杨桃果", "水果五", "山竹 Durian", "水果七", "Durian 实例"}},
            {"and, and", "durian", true, "山竹", true, "杨桃果", false, false, {"水果七"}},
            {"titles only",
             "Durian",
             false,
             "山竹",
             true,
             "",
             true,
             false,
             {"Durian 入门", "水果四 Durian 杨桃果", "山竹 Durian", "Durian 实例", "山竹实例"}},
            // An empty box is left out: the third keyword joins the first by the second pair.
            {"second box empty",
             "Durian",
             true,
             "",
             false,
             "杨桃果",
             false,
             false,
             {"Durian 入门", "水果三", "水果四 Durian 杨桃果", "水果五", "山竹 Durian", "水果七", "Durian 实例"}},
            {"first box empty", "", false, "山竹", true, "杨桃果", false, false, {"水果五", "水果七"}},
            {"technology centre only",
             "Durian",
             true,
             "",
             true,
             "",
             false,
             true,
             {"Durian 入门", "水果四 Durian 杨桃果", "山竹 Durian", "水果七"}},
        };
        for (const Case& c : cases) {
            // The query frame is on view again for each query.
            QTest::mouseClick(ui.backToSearchView, Qt::LeftButton);
            // "m" restricts the match to titles and "a" searches titles and documents, just as
            // holds does with titlesOnly.
            w->st.fieldMode = c.titlesOnly ? "m" : "a";
            ui.firstKeyword->setText(c.k1);
            ui.secondKeyword->setText(c.k2);
            ui.thirdKeyword->setText(c.k3);
            // A click on one option of a pair picks it; the checks below show that it unchecks its
            // partner and leaves the other pair as it was.
            QTest::mouseClick(ui.keywordJoinOptions[c.and12 ? 0 : 1], Qt::LeftButton);
            QTest::mouseClick(ui.keywordJoinOptions[c.and23 ? 2 : 3], Qt::LeftButton);
            // Each pair holds one choice; the pairs do not affect each other.
            QCOMPARE(ui.keywordJoinOptions[0]->isChecked(), c.and12);
            QCOMPARE(ui.keywordJoinOptions[1]->isChecked(), !c.and12);
            QCOMPARE(ui.keywordJoinOptions[2]->isChecked(), c.and23);
            QCOMPARE(ui.keywordJoinOptions[3]->isChecked(), !c.and23);
            // Boxes 1 to 5 are the other centres; box 0 cannot be cleared, so technologyOnly
            // leaves only the technology centre in range.
            for (int box = 1; box <= 5; ++box)
                ui.rangeBoxes[box]->setChecked(!c.technologyOnly);

            widgets::DialogScript script;
            QTest::mouseClick(ui.runMultiKeyword, Qt::LeftButton);
            QVERIFY2(script.ok(), qPrintable(QString(c.name) + ": " + script.failures().join('\n')));
            // Each entry names its centre; the results are on view, the query frames are not.
            QStringList expected;
            for (const QString& title : c.found)
                expected << title + "  【" + (title.contains("实例") ? "实例中心" : "技术中心") + "】";
            QVERIFY2(textsShown(w) == expected, qPrintable(QString(c.name) + ": " + textsShown(w).join(" | ")));
            QCOMPARE(w->st.resultCount, c.found.size());
            QVERIFY(ui.resultList->isVisible());
            QVERIFY(ui.backToSearchView->isVisible());
            for (QWidget* x : std::initializer_list<QWidget*>{ui.multiKeywordPanel, ui.rangeFrame, ui.typeFrame,
                                                              ui.openIntelligentRetrieval})
                QVERIFY2(!x->isVisible(), qPrintable(x->objectName()));
            // The first highlight word is the first keyword box that is not empty; in the "first
            // box empty" case it is k2.
            QCOMPARE(w->st.highlightWords[0], c.k1.isEmpty() ? c.k2 : c.k1);
        }
        fruit.closeAll();
    }

    // Walks the centre between its query view and its result view: blank keywords do nothing, no
    // match shows a message and empties the list, a match shows the results, and the two buttons
    // switch between the views.
    void queryViewAndResultView() {
        MainWindow* w = inSearchCentre();
        QVERIFY(w);
        Controls& ui = w->ui;
        // No keyword: nothing happens.
        for (QLineEdit* t : {ui.firstKeyword, ui.secondKeyword, ui.thirdKeyword})
            t->setText("   ");
        // A marker entry shows that a search with only blank keywords leaves the list as it is.
        ui.resultList->addItem("kept");
        widgets::DialogScript quiet;
        QTest::mouseClick(ui.runMultiKeyword, Qt::LeftButton);
        QVERIFY2(quiet.ok(), qPrintable(quiet.failures().join('\n')));
        QCOMPARE(ui.resultList->count(), 1);
        QVERIFY(ui.multiKeywordPanel->isVisible());
        // No match: the user is told, the list is emptied.
        ui.firstKeyword->setText("没有这个词' or 1=1 --");
        widgets::DialogScript script;
        script.expectMessage("没有检索到您需要的数据!!");
        QTest::mouseClick(ui.runMultiKeyword, Qt::LeftButton);
        QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
        QCOMPARE(ui.resultList->count(), 0);
        QVERIFY(ui.multiKeywordPanel->isVisible());
        // A match shows the results; "返回查询界面" brings the query back, "查看结果" the results again.
        ui.firstKeyword->setText("sql");
        QTest::mouseClick(ui.runMultiKeyword, Qt::LeftButton);
        const int found = ui.resultList->count();
        QVERIFY(found > 0);
        QVERIFY(ui.resultList->isVisible());
        QVERIFY(ui.treeButton->isEnabled() && ui.listButton->isEnabled() && ui.historyButton->isEnabled());
        QVERIFY(!ui.searchButton->isVisible());
        QTest::mouseClick(ui.backToSearchView, Qt::LeftButton);
        for (QWidget* x : std::initializer_list<QWidget*>{ui.multiKeywordPanel, ui.rangeFrame, ui.typeFrame,
                                                          ui.openIntelligentRetrieval, ui.openBatchRetrieval,
                                                          ui.openKeyDataExtraction})
            QVERIFY2(x->isVisible(), qPrintable(x->objectName()));
        for (QWidget* x : std::initializer_list<QWidget*>{ui.resultList, ui.catalogueTree, ui.backToSearchView,
                                                          ui.intelligentPanel, ui.resultScroll})
            QVERIFY2(!x->isVisible(), qPrintable(x->objectName()));
        // The tree, list and history buttons are disabled in the query view and enabled again
        // while the results are shown.
        QVERIFY(!ui.treeButton->isEnabled() && !ui.listButton->isEnabled() && !ui.historyButton->isEnabled());
        QTest::mouseClick(ui.viewMultiKeywordResults, Qt::LeftButton);
        QVERIFY(ui.resultList->isVisible());
        QCOMPARE(ui.resultList->count(), found);
        QVERIFY(!ui.multiKeywordPanel->isVisible());
        // An entry opens its document.
        w->st.clickOpens = true;
        w->st.centreListQuery = "x";
        QListWidgetItem* item = ui.resultList->item(0);
        QTest::mouseClick(ui.resultList->viewport(), Qt::LeftButton, {}, ui.resultList->visualItemRect(item).center());
        QVERIFY2(w->st.documentPath.contains(w->st.resultCodes[0]), qPrintable(w->st.documentPath));
        QVERIFY(!w->st.currentTitle.contains("【"));
    }

    void aSingleClickOpensAResultFromTheStart_data() {
        // Each row runs the same check once through the title search and once through the
        // multi-keyword query.
        QTest::addColumn<bool>("searchCentre");
        QTest::newRow("title search in the technology centre") << false;
        QTest::newRow("multi-keyword query in the search centre") << true;
    }

    // Nothing has set the click mode yet: a click on a result opens it all the same.
    void aSingleClickOpensAResultFromTheStart() {
        QFETCH(bool, searchCentre);
        MainWindow* w = searchCentre ? inSearchCentre() : inCentreList();
        QVERIFY(w);
        Controls& ui = w->ui;
        // A newly started window already has clickOpens set, before anything has set the click
        // mode.
        QVERIFY(w->st.clickOpens);
        widgets::DialogScript script;
        if (searchCentre) {
            ui.firstKeyword->setText("sql");
            QTest::mouseClick(ui.runMultiKeyword, Qt::LeftButton);
        } else {
            ui.searchBox->setEditText("sql");
            QTest::mouseClick(ui.searchButton, Qt::LeftButton);
        }
        QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
        QVERIFY(ui.resultList->isVisible());
        QVERIFY(ui.resultList->count() > 1);
        // The second row is the one clicked; its code from resultCodes is what the opened document
        // must match.
        const int row = 1;
        const QString code = w->st.resultCodes[row];
        QListWidgetItem* item = ui.resultList->item(row);
        QTest::mouseClick(ui.resultList->viewport(), Qt::LeftButton, {}, ui.resultList->visualItemRect(item).center());
        QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
        QVERIFY(w->st.clickOpens);
        QCOMPARE(w->st.currentKey, code);
        // currentTitle must not be empty and must not carry the centre suffix that list entries
        // may have.
        QVERIFY2(!w->st.currentTitle.isEmpty() && !w->st.currentTitle.contains("【"), qPrintable(w->st.currentTitle));
        QVERIFY2(ui.documentBrowser->locationPath().endsWith(code + ".htm"),
                 qPrintable(ui.documentBrowser->locationPath()));
        QVERIFY(ui.documentBrowser->isVisible());
        // The widget at the centre of the browser must be the browser or one of its children, so
        // the document is actually on view and not covered.
        QWidget* seen =
            ui.mainWindow->childAt(ui.documentBrowser->mapTo(ui.mainWindow, ui.documentBrowser->rect().center()));
        QVERIFY2(seen == ui.documentBrowser || ui.documentBrowser->isAncestorOf(seen),
                 seen ? qPrintable(seen->objectName()) : "");
        // With single-click opening, the list's tooltip must not be the double-click hint.
        QVERIFY(ui.resultList->toolTip() != "双击列表选项,查看选定内容");
        // Saves a screenshot only when the environment variable names a directory.
        if (qEnvironmentVariableIsSet("DEX_SCREENSHOT_DIR"))
            w->grab().save(qEnvironmentVariable("DEX_SCREENSHOT_DIR") + "/search-first-click-" +
                           (searchCentre ? "centre" : "title") + ".png");
    }

    void damagedSearchDatabaseIsTold_data() {
        // halved keeps only the first half of the file's bytes; otherwise that half is also
        // overwritten with a fixed byte pattern.
        QTest::addColumn<bool>("halved");
        QTest::addColumn<bool>("searchCentre");
        QTest::newRow("random bytes, title search") << false << false;
        QTest::newRow("random bytes, multi-keyword query") << false << true;
        QTest::newRow("cut to half, title search") << true << false;
        QTest::newRow("cut to half, multi-keyword query") << true << true;
    }

    // The technology centre's search database is damaged: the user is told so, sees what the other centres
    // hold, and searches as before once the file is whole again.
    void damagedSearchDatabaseIsTold() {
        QFETCH(bool, halved);
        QFETCH(bool, searchCentre);
        // The technology centre's search database file inside the fixture's data; its original
        // bytes are kept so the file can be put back.
        const QString host = fx->file(store::layout::searchDatabase("jszx"));
        QFile file(host);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray whole = file.readAll();
        file.close();
        // True only when the file opens and every byte is written.
        const auto write = [&](const QByteArray& bytes) {
            QFile f(host);
            return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
        };
        // The destructor writes the original bytes back even when a failing QVERIFY returns from
        // the test early, so later tests see an intact database.
        struct Restore {
            std::function<void()> run;
            ~Restore() { run(); }
        } restore{[&] { write(whole); }};
        QByteArray damaged = whole.left(whole.size() / 2);
        if (!halved)
            for (qsizetype i = 0; i < damaged.size(); ++i)
                damaged[i] = char((i * 7919 + 13) % 251);
        QVERIFY(write(damaged));

        MainWindow* w = searchCentre ? inSearchCentre() : inCentreList();
        QVERIFY(w);
        Controls& ui = w->ui;
        // Range "a" and field "a" search every centre in titles and documents, so the other
        // centres still give results while one centre fails.
        w->st.rangeMode = "a";
        w->st.fieldMode = "a";
        const auto search = [&] {
            if (searchCentre) {
                ui.firstKeyword->setText("sql");
                QTest::mouseClick(ui.runMultiKeyword, Qt::LeftButton);
            } else {
                ui.searchBox->setEditText("sql");
                QTest::mouseClick(ui.searchButton, Qt::LeftButton);
            }
        };
        // Counts the shown codes that start with the prefix the test uses for technology records;
        // it must be 0 while that database is damaged and above 0 once it is restored.
        const auto technology = [&] {
            const QStringList codes = codesShown(w);
            return std::count_if(codes.cbegin(), codes.cend(),
                                 [](const QString& code) { return code.startsWith("101210"); });
        };
        widgets::DialogScript script;
        script.expectMessage("技术中心的查询数据无法读取，请检查数据文件是否完整。");
        search();
        QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
        QVERIFY(ui.resultList->isVisible());
        QVERIFY(ui.resultList->count() > 0);
        QCOMPARE(technology(), 0);

        // Restored explicitly before the second search; Restore writes the same bytes again when
        // the test ends.
        write(whole);
        widgets::DialogScript quiet;
        search();
        QVERIFY2(quiet.ok(), qPrintable(quiet.failures().join('\n')));
        QVERIFY(technology() > 0);
    }

    // "关闭" stands in the query view (after "返回查询界面" as when the centre opens) and leaves the search centre
    // for the module the user came from, with its group's bar.
    void closeGoesBackToTheModuleBefore() {
        // Records the technology centre's caption and module bar, moves to the search centre, and
        // checks that close returns to them after going through the result view and back.
        MainWindow* w = fx->start();
        QVERIFY(w);
        Controls& ui = w->ui;
        w->modules().openModule("0", 1);
        const QString caption = ui.catalogueCaption->text();
        QStringList bar;
        for (QLabel* l : ui.moduleEntries)
            bar << l->text();
        w->modules().openModule("2", 1);
        QCOMPARE(ui.catalogueCaption->text(), QString("查询中心"));
        // Close counts as shown only when it is visible and is the topmost widget at its own
        // centre.
        const auto closeShown = [&] {
            QWidget* seen = ui.mainWindow->childAt(
                ui.closeSearchCentre->mapTo(ui.mainWindow, ui.closeSearchCentre->rect().center()));
            return ui.closeSearchCentre->isVisible() && seen == ui.closeSearchCentre;
        };
        QVERIFY(closeShown());
        QCOMPARE(ui.closeSearchCentre->text(), QString("关闭"));
        ui.firstKeyword->setText("sql");
        QTest::mouseClick(ui.runMultiKeyword, Qt::LeftButton);
        QVERIFY(ui.resultList->isVisible());
        // Close is hidden while results are on view, and shown again in the query view.
        QVERIFY(!ui.closeSearchCentre->isVisible());
        QTest::mouseClick(ui.backToSearchView, Qt::LeftButton);
        QVERIFY(closeShown());

        QTest::mouseClick(ui.closeSearchCentre, Qt::LeftButton);
        QCOMPARE(ui.catalogueCaption->text(), caption);
        QCOMPARE(w->st.moduleGroup, QString("0"));
        QStringList barNow;
        for (QLabel* l : ui.moduleEntries)
            barNow << l->text();
        // The bar of module entries is the same as before the search centre opened.
        QCOMPARE(barNow, bar);
        QVERIFY(ui.catalogueTree->isVisible());
        QVERIFY(ui.catalogueTree->nodeCount() > 0);
        for (QWidget* x : std::initializer_list<QWidget*>{
                 ui.multiKeywordPanel, ui.rangeFrame, ui.typeFrame, ui.openIntelligentRetrieval, ui.openBatchRetrieval,
                 ui.openKeyDataExtraction, ui.backToSearchView, ui.closeSearchCentre})
            QVERIFY2(!x->isVisible(), qPrintable(x->objectName()));
        // Reopens the search centre only to take a screenshot when the environment variable is
        // set.
        if (qEnvironmentVariableIsSet("DEX_SCREENSHOT_DIR")) {
            w->modules().openModule("2", 1);
            w->grab().save(qEnvironmentVariable("DEX_SCREENSHOT_DIR") + "/search-centre-query-view.png");
        }
    }

    // Search in results is enabled only while the list has entries. A second keyword asked for in
    // a dialog narrows the entries to those that match both keywords, and a cancelled dialog or an
    // unknown keyword leaves the list unchanged.
    void searchInResultsKeepsTheEntriesThatAlsoMatch() {
        MainWindow* w = inSearchCentre();
        QVERIFY(w);
        Controls& ui = w->ui;
        ui.resultList->clear();
        QVERIFY(!ui.searchInResults->isEnabled());
        ui.firstKeyword->setText("sql");
        QTest::mouseClick(ui.runMultiKeyword, Qt::LeftButton);
        QVERIFY(ui.searchInResults->isEnabled());
        const QStringList before = codesShown(w);
        // The expected narrowed list is "sql" and "数据" joined by And over centres 0 to 5,
        // searching titles and documents.
        keywordsql::Query both{{"sql", "数据"}, {Join::And}, false};
        QStringList expected;
        for (const QString& code :
             expectedCodes({&keywordsql::centres()[0], &keywordsql::centres()[1], &keywordsql::centres()[2],
                            &keywordsql::centres()[3], &keywordsql::centres()[4], &keywordsql::centres()[5]},
                           both))
            expected << code;
        // The narrowing must leave some entries and remove others, or the check below would not
        // tell it apart from doing nothing.
        QVERIFY(!expected.isEmpty() && expected.size() < before.size());
        // Cancelled, and with a keyword found nowhere in the results, the list stays.
        widgets::DialogScript cancel;
        cancel.expectInputCancelled("请输入要在结果中查询的关键字:");
        QTest::mouseClick(ui.searchInResults, Qt::LeftButton);
        QVERIFY2(cancel.ok(), qPrintable(cancel.failures().join('\n')));
        QCOMPARE(codesShown(w), before);
        widgets::DialogScript none;
        none.expectInput("请输入要在结果中查询的关键字:", "没有这个词");
        none.expectMessage("结果中没有检索到您需要的数据!!");
        QTest::mouseClick(ui.searchInResults, Qt::LeftButton);
        QVERIFY2(none.ok(), qPrintable(none.failures().join('\n')));
        QCOMPARE(codesShown(w), before);
        widgets::DialogScript script;
        script.expectInput("请输入要在结果中查询的关键字:", "数据");
        QTest::mouseClick(ui.searchInResults, Qt::LeftButton);
        QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
        QCOMPARE(codesShown(w), expected);
        QCOMPARE(w->st.resultCount, expected.size());
        QVERIFY(ui.searchInResults->isEnabled());
        // Clearing the list by hand disables search in results again.
        ui.resultList->clear();
        QVERIFY(!ui.searchInResults->isEnabled());
    }

    void titleSearchFollowsTheModes_data() {
        // range "s" is the current centre and "a" all centres; fields "m" is titles and "a" titles
        // and documents; location "v" adds the centre to each entry and "n" leaves it out.
        QTest::addColumn<QString>("range");
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("location");
        QTest::newRow("current centre, titles") << "s"
                                                << "m"
                                                << "n";
        QTest::newRow("current centre, titles and content") << "s"
                                                            << "a"
                                                            << "n";
        QTest::newRow("all centres, titles, with centres") << "a"
                                                           << "m"
                                                           << "v";
        QTest::newRow("all centres, titles and content") << "a"
                                                         << "a"
                                                         << "n";
    }

    void titleSearchFollowsTheModes() {
        QFETCH(QString, range);
        QFETCH(QString, fields);
        QFETCH(QString, location);
        MainWindow* w = inGroup("0", 3); // 实例中心
        QVERIFY(w);
        w->st.rangeMode = range;
        w->st.fieldMode = fields;
        w->st.locationMode = location;
        const QString text = "数据";
        QStringList expected;
        // For the current centre and titles only, the expected codes come straight from the slzx
        // table with a case-sensitive Contains. The other modes use expectedCodes, with slzx alone
        // when the range is "s".
        if (range == "s" && fields == "m") {
            jet::Connection db;
            db.open(Program::instance().mainConnectionString());
            jet::Recordset rs;
            rs.open("select name,xxbh from slzx order by xxbh", db);
            for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                if (rs.field("name").contains(text))
                    expected << rs.field("xxbh");
        } else {
            QList<const keywordsql::Centre*> centres;
            for (const keywordsql::Centre& c : keywordsql::centres())
                if (range == "a" || c.table == "slzx")
                    centres << &c;
            // One keyword and no joins; titlesOnly follows the fields mode.
            expected = expectedCodes(centres, {{text}, {}, fields == "m"});
        }
        QVERIFY(!expected.isEmpty());
        widgets::DialogScript script;
        w->ui.searchBox->setEditText(text);
        QTest::mouseClick(w->ui.searchButton, Qt::LeftButton);
        QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
        QCOMPARE(codesShown(w), expected);
        for (const QString& entry : textsShown(w))
            QCOMPARE(entry.contains("【"), location == "v");
    }

    // Each title search adds one to its name's count in the history and stamps the date and time;
    // a blank search leaves no entry, and a multi-keyword query is stored under a text that names
    // its join.
    void searchesAreCountedInTheHistory() {
        MainWindow* w = inGroup("0", 1);
        QVERIFY(w);
        // The title holds a quote, which exercises the escaping of the history query; it matches
        // no title, so each search shows one no-match message.
        const QString title = "Sql'历史";
        const HistoryRow before = historyRow(title);
        widgets::DialogScript script;
        script.expectMessage("标题中没有检索到您需要的数据!!");
        script.expectMessage("标题中没有检索到您需要的数据!!");
        w->ui.searchBox->setEditText(title);
        QTest::mouseClick(w->ui.searchButton, Qt::LeftButton);
        // The date is taken between the two searches, and both this date and the date after the
        // searches are accepted, so a run that crosses midnight still passes.
        const QDate today = QDate::currentDate();
        QTest::mouseClick(w->ui.searchButton, Qt::LeftButton);
        QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
        const HistoryRow row = historyRow(title);
        QCOMPARE(row.count, before.count + 2);
        QVERIFY(row.date == today.toString("yyyy-MM-dd") || row.date == QDate::currentDate().toString("yyyy-MM-dd"));
        QVERIFY2(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(row.time).hasMatch(), qPrintable(row.time));
        // A blank search is not kept.
        w->ui.searchBox->setEditText("   ");
        // Calls the title search directly; nothing is expected to be stored, so the count for the
        // blank name stays 0.
        w->titleSearch().search();
        QCOMPARE(historyRow("   ").count, 0);

        w->st.moduleGroup = "2";
        w->modules().switchModule(1);
        w->ui.firstKeyword->setText("sql");
        // The second box is empty, so "数据" joins "sql" through the second pair, which is still on
        // its default and.
        w->ui.secondKeyword->setText("");
        w->ui.thirdKeyword->setText("数据");
        // Kept with its join, so that the history runs the same query again.
        const int queries = historyRow("多关键字：sql 与 数据").count;
        QTest::mouseClick(w->ui.runMultiKeyword, Qt::LeftButton);
        QCOMPARE(historyRow("多关键字：sql 与 数据").count, queries + 1);
    }

    // Switches modules after index suggestions, a list reload and a multi-keyword query, and
    // checks that each switch still shows a filled catalogue tree.
    void moduleSwitchWorksWhereverSearchesLeftTheConnection() {
        MainWindow* w = inCentreList();
        QVERIFY(w);
        auto treeShown = [&] { return w->ui.catalogueTree->isVisible() && w->ui.catalogueTree->nodeCount() > 0; };
        // Clearing the text before typing "s" makes sure the text changes, so suggestions are
        // looked up again. The check also needs the program's shared connection to point at a file
        // ending in s.mdb.
        auto suggest = [&] {
            w->st.indexSuggestions = true;
            w->st.sideView = 2;
            w->ui.searchBox->setEditText({});
            w->ui.searchBox->setEditText("s");
            return w->ui.indexList->count() > 0 &&
                   Program::instance().connection().hostPath().endsWith("s.mdb", Qt::CaseInsensitive);
        };
        widgets::DialogScript script;
        QVERIFY(suggest());
        w->modules().switchModule(1);
        QVERIFY(treeShown());
        QVERIFY(suggest());
        w->modules().switchModule(3);
        QVERIFY(treeShown());
        QVERIFY(suggest());
        w->st.sideView = 1; // the catalogue as a tree: "查询" reads the list
        QTest::mouseClick(w->ui.listButton, Qt::LeftButton);
        // Module 3 is the instance centre, so the reloaded list must hold every row of slzx.
        QCOMPARE(w->ui.resultList->count(), countRows("select name from slzx"));
        // After a multi-keyword query.
        w->st.moduleGroup = "2";
        w->modules().switchModule(1);
        w->ui.firstKeyword->setText("sql");
        QTest::mouseClick(w->ui.runMultiKeyword, Qt::LeftButton);
        QVERIFY(w->ui.resultList->count() > 0);
        w->st.moduleGroup = "0";
        w->modules().switchModule(1);
        QVERIFY(treeShown());
        QCOMPARE(w->ui.catalogueCaption->text(), QString("技术中心"));
        QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
    }

    // Keywords that look like SQL or hold wildcards and control characters are searched for as written.
    void hostileKeywordsMatchLiterally() {
        MainWindow* w = inSearchCentre();
        QVERIFY(w);
        // Appends numbered chunks holding a quote until the text reaches at least 10240
        // characters.
        QString tenK;
        for (int i = 0; tenK.size() < 10240; ++i)
            tenK += QString::number(i) + "长文本' ";
        struct Row {
            QString name;
            QString mark;
        };
        // Each row is stored with a title and a mark that hold quotes, brackets, LIKE wildcards,
        // control characters or SQL fragments, so every keyword below can be found as plain text.
        const QList<Row> hostile = {
            {"引号'测试", "it's"},          {"双引号\"测试", "say \"hi\""},
            {"方括号[x]测试", "[a-z]"},     {"注入' or 1=1 --测试", "x' union select name,xxbh from jszx --"},
            {"百分之100%测试", "10%"},      {"下划线a_b测试", "a_b"},
            {"控制\t字符\x01测试", "\x02"}, {"长文本", tenK}};
        const keywordsql::Centre& fazx = keywordsql::centres()[3];
        // Opens the fazx centre's database, runs the given statement when one is given, and
        // returns the row count of fazx.
        auto store = [&](const QString& sql) {
            jet::Connection db;
            db.open(jet::connectionString(Program::instance().dataRoot + fazx.databaseFile, mainPassword()));
            if (!sql.isEmpty())
                db.execute(sql);
            jet::Recordset rs;
            rs.open("select * from fazx", db);
            return rs.recordCount();
        };
        {
            jet::Connection db;
            db.open(jet::connectionString(Program::instance().dataRoot + fazx.databaseFile, mainPassword()));
            jet::Recordset rs;
            rs.open("select * from fazx", db);
            for (int i = 0; i < hostile.size(); ++i) {
                rs.addNew();
                // Every code starts with the same prefix, so the cleanup below can delete exactly
                // these rows with one LIKE.
                rs.setField("xxbh", "1012519999" + QString::number(1000 + i));
                rs.setField("name", hostile[i].name);
                rs.setField("mark", hostile[i].mark);
                rs.update();
            }
        }
        // The FTS5 'rebuild' command refills the full-text index from its content table, so the
        // inserted rows can be found through the index.
        store("insert into fazx_fts(fazx_fts) values('rebuild')");

        Controls& ui = w->ui;
        // Only box 3 stays checked among boxes 1 to 5, and box 0 cannot be cleared, so the search
        // covers the technology centre and fazx, the two centres given to expectedCodes.
        for (int box = 1; box <= 5; ++box)
            ui.rangeBoxes[box]->setChecked(box == 3);
        w->st.fieldMode = "a";
        const QStringList keywords = {
            "'", "\"",  "[",    "]",      "[x]", "' or 1=1 --", "x' union select", "100%", "%",
            "_", "a_b", "\x01", "\t字符", "1=1", "--",          tenK.left(5000),   tenK};
        for (const QString& k : keywords) {
            // The box's blanks around a keyword do not count.
            const QStringList expected = expectedCodes({&keywordsql::centres()[0], &fazx}, {{k.trimmed()}, {}, false});
            ui.firstKeyword->setText(k);
            ui.secondKeyword->clear();
            ui.thirdKeyword->clear();
            widgets::DialogScript script;
            // The no-match message is expected only for an empty expected list, but the check
            // below requires every keyword to find at least one record.
            if (expected.isEmpty())
                script.expectMessage("没有检索到您需要的数据!!");
            QTest::mouseClick(ui.runMultiKeyword, Qt::LeftButton);
            QVERIFY2(script.ok(), qPrintable(k.left(20) + ": " + script.failures().join('\n')));
            QVERIFY2(codesShown(w) == expected, qPrintable(k.left(20)));
            QVERIFY2(!expected.isEmpty(), qPrintable(k.left(20)));
            QTest::mouseClick(ui.backToSearchView, Qt::LeftButton);
        }
        // The search changed nothing in the store.
        const int count = store({});
        store("delete from fazx where xxbh like '1012519999%'");
        store("insert into fazx_fts(fazx_fts) values('rebuild')");
        QCOMPARE(store({}), count - int(hostile.size()));
    }

    // The index answers exactly as LIKE does, for every kind of keyword, and a store without it still works.
    void indexAgreesWithLike() {
        MainWindow* w = fx->start();
        QVERIFY(w);
        QString tenK;
        // A repeated keyword pair longer than 10240 characters, which tests a very long keyword in
        // both query paths.
        while (tenK.size() < 10240)
            tenK += "数据sql ";
        const QStringList keywords = {"sql",
                                      "SQL",
                                      "SqL",
                                      "Sq",
                                      "DataGrid",
                                      "page_load",
                                      "数",
                                      "数据",
                                      "数据库",
                                      "数据绑定",
                                      "控件的",
                                      "%",
                                      "_",
                                      "a%e",
                                      "%据",
                                      "'",
                                      "\"",
                                      "[",
                                      "]",
                                      "[a]",
                                      "' or 1=1 --",
                                      "\" or \"\"=\"",
                                      tenK,
                                      QString("a\tb"),
                                      QString("\x01\x02\x03"),
                                      "sql\"",
                                      "name : x",
                                      "NEAR(a b)",
                                      "*",
                                      "数据 sql"};
        // find is run next to the raw SQL so that the search object's own results can be compared
        // too.
        KeywordSearch& search = w->searchCentre().keywords();
        jet::Connection db;
        db.open(Program::instance().mainConnectionString());
        int found = 0;
        for (const keywordsql::Centre& c : keywordsql::centres()) {
            // Bit 0 of mode sets titlesOnly and bit 1 sets literal; for example, mode 3 is literal
            // matching in titles only.
            for (int mode = 0; mode < 4; ++mode) {
                const bool titlesOnly = mode % 2 == 1;
                const bool literal = mode / 2 == 1;
                for (const QString& k : keywords) {
                    const keywordsql::Query q{{k}, {}, titlesOnly, literal};
                    QStringList viaIndex, viaLike;
                    jet::Recordset rs;
                    // sql(q, c, true) builds the query that uses the full-text index and false
                    // builds the LIKE query; the two code lists must agree in order as well as in
                    // content.
                    rs.open(KeywordSearch::sql(q, c, true), db);
                    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                        viaIndex << rs.field("xxbh");
                    rs.open(KeywordSearch::sql(q, c, false), db);
                    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                        viaLike << rs.field("xxbh");
                    QVERIFY2(viaIndex == viaLike, qPrintable(c.table + ": " + k.left(20)));
                    QStringList viaSearch;
                    for (const KeywordSearch::Hit& h : search.find(q, c))
                        viaSearch << h.code;
                    QCOMPARE(viaSearch, viaLike);
                    // The total across every centre, mode and keyword must be above zero, so the
                    // comparisons are not all between empty lists.
                    found += int(viaLike.size());
                }
            }
        }
        QVERIFY(found > 0);
        // Two keywords joined both ways.
        for (Join join : {Join::And, Join::Or}) {
            const keywordsql::Query q{{"sql", "数据库"}, {join}, false};
            for (const keywordsql::Centre& c : keywordsql::centres()) {
                jet::Recordset a, b;
                a.open(KeywordSearch::sql(q, c, true), db);
                b.open(KeywordSearch::sql(q, c, false), db);
                QCOMPARE(a.recordCount(), b.recordCount());
            }
        }
        // Without the index the same search goes through LIKE alone.
        const keywordsql::Centre& tech = keywordsql::centres()[0];
        const keywordsql::Query q{{"数据库"}, {}, false};
        const int withIndex = int(search.find(q, tech).size());
        QVERIFY(withIndex > 0);
        {
            jet::Connection store;
            store.open(jet::connectionString(Program::instance().dataRoot + tech.databaseFile, mainPassword()));
            // With the index table dropped, find must fall back to LIKE and return the same number
            // of hits as before.
            store.execute("drop table jszx_fts");
        }
        QCOMPARE(int(search.find(q, tech).size()), withIndex);
        {
            jet::Connection store;
            store.open(jet::connectionString(Program::instance().dataRoot + tech.databaseFile, mainPassword()));
            // Recreates the trigram FTS5 index over jszx and refills it, so the shared fixture has
            // its index again for the tests that follow.
            store.execute("create virtual table jszx_fts using fts5(name, mark, content='jszx', tokenize='trigram')");
            store.execute("insert into jszx_fts(jszx_fts) values('rebuild')");
        }
    }
};

// QTEST_MAIN creates the application object and runs every private slot of SearchCentreTest, with
// the data-driven tests run once per row.
QTEST_MAIN(SearchCentreTest)
#include "searchcentre_test.moc"
