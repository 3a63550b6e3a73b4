/*
 * Integration tests that drive a MainWindow created by ReaderFixture against the real Jet
 * databases. Each test starts a window, sets fields in its st state, and then types into or clicks
 * the search widgets. It then compares what the result list, suggestion list, catalogue tree and
 * document browser show with rows read straight from the databases. The helpers in the anonymous
 * namespace read query rows into Entry pairs and read the window's lists back out. initTestCase
 * builds one fixture for the whole run and cleanup closes its windows after each test, so every
 * test begins from fx->start() or inCentre().
 */
#include "fixture.h"

#include "jet/connection.h"
#include "jet/passwords.h"
#include "jet/recordset.h"
#include "jet/sqltext.h"
#include "reader/mainwindow.h"
#include "reader/moduleswitch.h"
#include "reader/program.h"
#include "reader/search/indexsearch.h"
#include "reader/search/titlesearch.h"
#include "store/layout.h"
#include "widgets/cataloguetree.h"
#include "widgets/dialogscript.h"
#include "widgets/webbrowser.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>

using namespace reader;

namespace {
// A result row made of its shown name and its code. Equality compares both fields, while ordering
// uses only the code, so lists from the window and from the database can be sorted the same way
// before comparing.
struct Entry {
    QString name;
    QString code;
    bool operator==(const Entry& o) const { return name == o.name && code == o.code; }
    bool operator<(const Entry& o) const { return code < o.code; }
};

// Runs the query on the program's shared connection unless a connection string is given, in which
// case a local connection is opened for this call only. Columns 0 and 1 become name and code, so
// callers must select those two first, which is why the suggestion query selects sy twice.
QList<Entry> rows(const QString& sql, const QString& connection = {}) {
    jet::Connection own;
    jet::Connection* c = &Program::instance().connection();
    if (!connection.isEmpty()) {
        own.open(connection);
        c = &own;
    }
    jet::Recordset rs;
    rs.open(sql, *c);
    QList<Entry> out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out << Entry{rs.field(0), rs.field(1)};
    return out;
}

// Pairs each shown item with the code at the same index in st.resultCodes. QList::value returns an
// empty string past the end, so a length mismatch shows up as a failed comparison instead of a
// crash.
QList<Entry> shown(const MainWindow* w) {
    QList<Entry> out;
    for (int i = 0; i < w->ui.resultList->count(); ++i)
        out << Entry{w->ui.resultList->item(i)->text(), w->st.resultCodes.value(i)};
    return out;
}

QStringList suggestionsShown(const MainWindow* w) {
    QStringList out;
    for (int i = 0; i < w->ui.indexList->count(); ++i)
        out << w->ui.indexList->item(i)->text();
    return out;
}

// Builds a connection string for an index database under dataRoot, using the index password.
QString indexConnection(const QString& file) {
    return jet::connectionString(Program::instance().dataRoot + file, jet::Passwords::instance().index);
}
} // namespace

class SearchTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ReaderFixture> fx;

    // The technology centre, shown as a list.
    MainWindow* inCentre() {
        // Returns null when the fixture cannot start a window, and every caller checks this with
        // QVERIFY. Module group 0 with module 1 is the centre shown as a list.
        MainWindow* w = fx->start();
        if (!w)
            return nullptr;
        w->st.moduleGroup = "0";
        w->modules().switchModule(1);
        // The plain title search: the current centre's titles, without their centres' names.
        w->st.rangeMode = "s";
        w->st.locationMode = "n";
        w->st.fieldMode = "m";
        return w;
    }

    // The current centre's records whose title holds the text, in number order.
    QList<Entry> titlesHolding(MainWindow* w, const QString& text) {
        // Filters in C++ with a case-insensitive contains, so the expectation does not depend on
        // the SQL under test. An empty text keeps every row.
        QList<Entry> out;
        for (const Entry& e : rows("select name,xxbh from " + w->st.currentTable + " order by xxbh"))
            if (text.isEmpty() || e.name.contains(text, Qt::CaseInsensitive))
                out << e;
        return out;
    }

private slots:
    // One fixture serves all tests, and cleanup closes its windows so no window state carries over
    // into the next test.
    void initTestCase() { fx = std::make_unique<ReaderFixture>(); }
    void cleanupTestCase() { fx.reset(); }
    void cleanup() { fx->closeAll(); }

    // Each text is searched through the button. The test then checks the list, the count, the
    // first highlight word, that mainRecords is not left open, the two centre queries kept for
    // later use and the picture shown in the browser. "sqlcommand 与" is searched as one phrase,
    // join word included, because this is the plain title search.
    void titleSearchListsMatchingTitlesInNumberOrder() {
        MainWindow* w = inCentre();
        QVERIFY(w);
        // Here the current table is an external-database reference, and the stored centre queries
        // embed it verbatim.
        QVERIFY(w->st.currentTable.startsWith("[;database="));
        const QStringList texts = {"Sql", "sqlcommand 与", "控件", ""};
        for (const QString& text : texts) {
            const QList<Entry> expected = titlesHolding(w, text);
            QVERIFY2(!expected.isEmpty(), qPrintable(text));
            // No message is expected in this script, so ok() fails if the click raises any dialog.
            widgets::DialogScript script;
            w->ui.searchBox->setEditText(text);
            QTest::mouseClick(w->ui.searchButton, Qt::LeftButton);
            QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
            QCOMPARE(shown(w), expected);
            QCOMPARE(w->st.resultCount, expected.size());
            QCOMPARE(w->st.highlightWords[0], text);
            QVERIFY(!w->mainRecords->isOpen());
            QCOMPARE(w->st.centreListQuery, "select name,xxbh,link  from " + w->st.currentTable);
            QCOMPARE(w->st.centreSortedQuery, "select name,xxbh,link  from " + w->st.currentTable + " order by name");
            QVERIFY(w->ui.documentBrowser->locationPath().endsWith("\\orvane\\1999282828\\001.jpg"));
        }
        // The whole text is one phrase: "sql" alone finds more than "sql 读取".
        QVERIFY(titlesHolding(w, "sql").size() > titlesHolding(w, "sql 读取").size());
    }

    // The list is first filled with "Sql" so that clearing it on a failed search can be observed.
    // Every text must raise the not-found message and leave zero rows, and it still becomes the
    // first highlight word.
    void searchThatFindsNothingClearsTheListAndSays() {
        MainWindow* w = inCentre();
        QVERIFY(w);
        // User text that looks like SQL is only searched for; none of these is in a title.
        const QStringList texts = {"'", "' or 1=1 --", "\"", "没有这个标题",
                                   "x' union select name,xxbh,link from jszx --"};
        for (const QString& text : texts) {
            w->ui.searchBox->setEditText("Sql");
            w->titleSearch().search();
            QVERIFY(w->ui.resultList->count() > 0);
            widgets::DialogScript script;
            script.expectMessage("标题中没有检索到您需要的数据!!");
            w->ui.searchBox->setEditText(text);
            QTest::mouseClick(w->ui.searchButton, Qt::LeftButton);
            QVERIFY2(script.ok(), qPrintable(text + ": " + script.failures().join('\n')));
            QCOMPARE(w->ui.resultList->count(), 0);
            QCOMPARE(w->st.highlightWords[0], text);
        }
        // A percent sign is a wildcard of the pattern, as the dialect's LIKE defines it.
        w->ui.searchBox->setEditText("%");
        w->titleSearch().search();
        QCOMPARE(shown(w), titlesHolding(w, ""));
    }

    void searchAfterSuggestionsGoesBackToTheContent() {
        MainWindow* w = inCentre();
        QVERIFY(w);
        w->st.currentTable = "jszx"; // a plain table needs the main content database
        // The shared connection is left on the S index database, as suggestions leave it. The
        // Return key must still bring back titles from the content database.
        Program::instance().connection().close();
        Program::instance().connection().open(
            indexConnection(store::layout::programPath({}, store::layout::letterIndexDatabase('S'))));
        widgets::DialogScript script;
        w->ui.searchBox->setEditText("Sql");
        QTest::keyClick(w->ui.searchBox, Qt::Key_Return);
        QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
        QVERIFY(w->ui.resultList->count() > 0);
        QCOMPARE(shown(w), titlesHolding(w, "Sql"));
    }

    // With clickOpens set, a single click opens the entry: it sets currentKey and currentTitle and
    // puts the title in the tooltip. Without it, the click only moves documentPath to the code's
    // .htm, and the tooltip asks for a double click. The third case opens row 1 after the click
    // that did not open it.
    void resultClickOpensTheEntry() {
        MainWindow* w = inCentre();
        QVERIFY(w);
        w->ui.searchBox->setEditText("Sql");
        w->titleSearch().search();
        QVERIFY(w->ui.resultList->count() >= 2);
        struct Case {
            bool clickOpens;
            int row;
        } cases[] = {{true, 0}, {false, 1}, {true, 1}};
        for (const Case& c : cases) {
            w->st.clickOpens = c.clickOpens;
            // The state is cleared before each click, so each assertion reflects that click alone.
            w->st.documentPath.clear();
            w->st.currentKey.clear();
            QListWidgetItem* item = w->ui.resultList->item(c.row);
            const QString code = w->st.resultCodes[c.row];
            QTest::mouseClick(w->ui.resultList->viewport(), Qt::LeftButton, {},
                              w->ui.resultList->visualItemRect(item).center());
            QCOMPARE(w->ui.resultList->currentRow(), c.row);
            QVERIFY2(w->st.documentPath.endsWith(code + ".htm"), qPrintable(w->st.documentPath));
            if (c.clickOpens) {
                QCOMPARE(w->st.currentKey, code);
                QCOMPARE(w->st.currentTitle, item->text());
                QCOMPARE(w->ui.resultList->toolTip(), item->text());
            } else {
                QVERIFY(w->st.currentKey.isEmpty());
                QCOMPARE(w->ui.resultList->toolTip(), QString("双击列表选项,查看选定内容"));
            }
        }
    }

    // The code of an interface-centre record starts with 220121, which centreTableOf maps to slzx,
    // where the record is absent. The list is filled by hand instead of by a search.
    void resultWithAnUnknownCentreOpensOnlyByItsCode() {
        MainWindow* w = inCentre();
        QVERIFY(w);
        // An interface-centre number is looked up in slzx and not found; with single clicks it still opens.
        const QList<Entry> interface = rows("select name,xxbh from jmzx where link is not null and len(xxbh) > 8 "
                                            "order by xxbh",
                                            Program::instance().mainConnectionString());
        QVERIFY(!interface.isEmpty());
        QVERIFY(interface[0].code.startsWith("220121"));
        w->ui.resultList->clear();
        w->ui.resultList->addItem(interface[0].name);
        w->st.resultCodes = {interface[0].code};
        w->st.clickOpens = false;
        w->st.documentPath.clear();
        w->ui.resultList->setToolTip("");
        w->ui.resultList->setCurrentRow(0);
        w->titleSearch().resultClick();
        // Without clickOpens nothing is opened. With it, the entry still opens by its code as a
        // .jpg.
        QVERIFY(w->st.documentPath.isEmpty());
        QCOMPARE(w->ui.resultList->toolTip(), QString("双击列表选项,查看选定内容"));
        w->st.clickOpens = true;
        w->titleSearch().resultClick();
        QVERIFY2(w->st.documentPath.endsWith(interface[0].code + ".jpg"), qPrintable(w->st.documentPath));
    }

    // Every percode record is read through the main connection, and the expected hits are computed
    // in C++. The test only sets the edit text, with no button click, so changing the text alone
    // must run the filter.
    void personalCodeFilterAndClick() {
        MainWindow* w = fx->start();
        QVERIFY(w);
        w->st.moduleGroup = "0";
        w->modules().switchModule(0);
        QCOMPARE(w->ui.catalogueCaption->text(), QString("我的代码"));
        const QString table = jet::externalTable(
            store::layout::programPath(Program::instance().dataRoot, store::layout::personalDatabase),
            jet::Passwords::instance().personal, "percode");
        struct Record {
            QString name, code, mark, kind, file;
        };
        QList<Record> records;
        {
            jet::Connection c;
            c.open(Program::instance().mainConnectionString());
            jet::Recordset all;
            all.open("select name,xxbh,mark,jblb,bz from " + table, c);
            for (all.moveFirst(); !all.eof(); all.moveNext())
                records << Record{all.field("name"), all.field("xxbh"), all.field("mark"), all.field("jblb"),
                                  all.field("bz")};
        }
        QVERIFY(!records.isEmpty());
        // Maps each code to its jblb kind and bz file for the click checks below.
        QMap<QString, QPair<QString, QString>> files;
        for (const Record& r : records)
            files[r.code] = {r.kind, r.file};
        for (const QString& text : {QString("模板"), QString("SqlConnection"), QString("'")}) {
            QList<Entry> expected;
            for (const Record& r : records) {
                // The mark must end with a blank and hold the text before it, because
                // personalFilter's mark pattern ends in '% '.
                const bool markHit =
                    r.mark.endsWith(' ') && r.mark.left(r.mark.size() - 1).contains(text, Qt::CaseInsensitive);
                if (r.name.contains(text, Qt::CaseInsensitive) || markHit)
                    expected << Entry{r.name, r.code};
            }
            w->ui.resultList->clear();
            w->ui.searchBox->setEditText(text);
            QList<Entry> got = shown(w);
            std::sort(got.begin(), got.end());
            std::sort(expected.begin(), expected.end());
            QCOMPARE(got, expected);
        }
        w->ui.searchBox->setEditText("模板");
        QVERIFY(w->ui.resultList->count() >= 2);
        bool sawShown = false, sawHanded = false;
        for (int row = 0; row < w->ui.resultList->count(); ++row) {
            const auto [kind, file] = files.value(w->st.resultCodes[row]);
            // Before each click the browser goes to the welcome picture, so a location left over
            // from an earlier click cannot pass the check.
            w->ui.documentBrowser->navigate(
                store::layout::programPath(Program::instance().documentRoot, store::layout::welcomePicture));
            w->ui.resultList->setCurrentRow(row);
            w->titleSearch().resultClick();
            // A kind ending in '1' shows the file from the personal folder, and any other kind
            // shows a fixed picture. The flags make sure both branches ran.
            if (kind.endsWith('1')) {
                sawShown = true;
                QVERIFY2(w->ui.documentBrowser->locationPath().endsWith("\\个人资源管理\\" + file),
                         qPrintable(w->ui.documentBrowser->locationPath()));
            } else {
                sawHanded = true;
                QVERIFY(w->ui.documentBrowser->locationPath().endsWith("\\orvane\\1999282828\\0000001.jpg"));
            }
        }
        QVERIFY(sawShown && sawHanded);
    }

    // A right click on the caption must change nothing. A left click switches to the jszx panel
    // tree filtered by the text in the box.
    void panelTitleClickBuildsTheFilteredTree() {
        MainWindow* w = inCentre();
        QVERIFY(w);
        w->ui.searchBox->setEditText("SqlCommand");
        const QString before = w->ui.catalogueCaption->text();
        QTest::mouseClick(w->ui.catalogueCaption, Qt::RightButton);
        QCOMPARE(w->ui.catalogueCaption->text(), before);
        QTest::mouseClick(w->ui.catalogueCaption, Qt::LeftButton);
        QCOMPARE(w->ui.catalogueCaption->text(), QString("实例中心"));
        QCOMPARE(w->st.currentTable, QString("jszx"));
        QVERIFY(w->st.treeSql.contains("name like '%SqlCommand%' or mark like '%SqlCommand%'"));
        const int withText = w->ui.catalogueTree->nodeCount();
        QVERIFY(withText > 0);
        QVERIFY(w->ui.documentBrowser->locationPath().endsWith("\\orvane\\1999282828\\0000001.jpg"));
        bool found = false;
        // The tree's nodes are read from index 1 up to and including nodeCount.
        for (int i = 1; i <= withText; ++i)
            found = found || w->ui.catalogueTree->node(i).text.contains("SqlCommand");
        QVERIFY(found);
        // A text in no record leaves only the catalogue rows.
        w->ui.searchBox->setEditText("没有这个词");
        w->titleSearch().panelTitleClick();
        // The smaller tree still has the rows that panelTree selects with eee null.
        QVERIFY(w->ui.catalogueTree->nodeCount() < withText);
    }

    // Module group 2 with module 2 is the search across all centres. The expectation gathers, from
    // all six tables, the names that begin with the text, ignoring case, and drops duplicates as
    // UNION does.
    void allCentreFilterListsTitlesBeginningWithTheText() {
        MainWindow* w = fx->start();
        QVERIFY(w);
        w->st.moduleGroup = "2";
        w->modules().switchModule(2);
        QCOMPARE(w->ui.catalogueCaption->text(), QString(" 检索 "));
        const QStringList tables = {"jszx", "slzx", "xmzx", "fazx", "spzx", "jmzx"};
        for (const QString& text : {QString("sq"), QString("Sql"), QString("页")}) {
            QList<Entry> expected;
            for (const QString& t : tables)
                for (const Entry& e : rows("select name,xxbh from " + t, Program::instance().mainConnectionString()))
                    if (e.name.startsWith(text, Qt::CaseInsensitive) && !expected.contains(e))
                        expected << e;
            QVERIFY2(!expected.isEmpty(), qPrintable(text));
            // The list is hidden first, so the filter must show it again and hide the suggestions.
            w->ui.resultList->hide();
            w->ui.searchBox->setEditText(text);
            QList<Entry> got = shown(w);
            std::sort(got.begin(), got.end());
            std::sort(expected.begin(), expected.end());
            QCOMPARE(got, expected);
            QVERIFY(!w->ui.resultList->isHidden());
            QVERIFY(w->ui.indexList->isHidden());
        }
        // No match leaves the list as it was.
        const QList<Entry> before = shown(w);
        w->ui.searchBox->setEditText("' or 1=1 --");
        QCOMPARE(shown(w), before);
    }

    // Each side button shows its own view: what 历史 or 查询 showed goes when 目录 is clicked.
    void theCatalogueButtonShowsTheCatalogueAlone() {
        // The window is shown at a fixed size so that visibility and childAt reflect a real
        // layout.
        MainWindow* w = inCentre();
        QVERIFY(w);
        w->resize(1280, 860);
        w->show();
        // The first pass reaches the tree from the list view, and the second goes from the list
        // view to the history view before clicking the tree button.
        for (QPushButton* before : {w->ui.historyButton, w->ui.listButton}) {
            QTest::mouseClick(w->ui.listButton, Qt::LeftButton);
            if (before == w->ui.historyButton)
                QTest::mouseClick(w->ui.historyButton, Qt::LeftButton);
            QTest::mouseClick(w->ui.treeButton, Qt::LeftButton);
            QVERIFY(w->ui.catalogueTree->isVisible());
            for (QWidget* gone : {static_cast<QWidget*>(w->ui.historyList), static_cast<QWidget*>(w->ui.historyFrame),
                                  static_cast<QWidget*>(w->ui.resultList), static_cast<QWidget*>(w->ui.searchBox)})
                QVERIFY2(!gone->isVisible(), qPrintable(before->text() + ": " + gone->objectName()));
            QWidget* tree = w->ui.catalogueTree->viewport();
            // Being visible is not enough: the widget under the tree's centre must be the viewport
            // or one of its children.
            QWidget* top = w->childAt(tree->mapTo(w, tree->rect().center()));
            QVERIFY(top && (top == tree || tree->isAncestorOf(top)));
        }
    }

    void suggestionsComeFromTheFirstCharactersDatabase() {
        MainWindow* w = inCentre();
        QVERIFY(w);
        // Suggestions need both indexSuggestions and sideView 2; the end of this test shows that
        // sideView 1 turns them off.
        w->st.indexSuggestions = true;
        w->st.sideView = 2;
        struct Case {
            const char* text;
            const char* file;
            const char* prefix;
        } cases[] = {{"s", "\\orvane\\5656666666\\s.mdb", "s"},
                     {"S", "\\orvane\\5656666666\\S.mdb", "S"},
                     {"sql", "\\orvane\\5656666666\\s.mdb", "sql"},
                     {"页", "\\orvane\\1999989987\\23567891235.htm", "页"}};
        for (const Case& c : cases) {
            const QString prefix = QString::fromUtf8(c.prefix);
            QStringList expected;
            // Expected terms come from the same index file the program should open. "s" and "S"
            // use different files, and the shown count is capped at 500 to match the query's top
            // 500.
            for (const Entry& e : rows("select sy, sy from suoyin", indexConnection(QString::fromUtf8(c.file))))
                if (e.name.startsWith(prefix, Qt::CaseInsensitive))
                    expected << e.name;
            QVERIFY2(!expected.isEmpty(), c.text);
            w->ui.searchBox->setEditText(QString::fromUtf8(c.text));
            QStringList got = suggestionsShown(w);
            QCOMPARE(got.size(), std::min<qsizetype>(expected.size(), 500));
            for (const QString& term : got)
                QVERIFY2(expected.contains(term), qPrintable(term));
            // A name cut by the list's width is shown whole when pointed at.
            for (int i = 0; i < w->ui.indexList->count(); ++i)
                QCOMPARE(w->ui.indexList->item(i)->toolTip(), got[i]);
            QVERIFY(!w->ui.indexList->isHidden());
            QVERIFY(!w->mainRecords->isOpen());
            // hostPath uses '/' while the expected paths use '\', so only the lowercased file
            // names are compared.
            QCOMPARE(Program::instance().connection().hostPath().section('/', -1).toLower(),
                     QString::fromUtf8(c.file).section('\\', -1).toLower());
        }
        // No match and an apostrophe leave the last suggestions; an empty box hides them.
        const QStringList before = suggestionsShown(w);
        for (const char* text : {"sqzzzz", "ab'cd", "\"", "%"}) {
            w->ui.searchBox->setEditText(text);
            // "%" is typed but not compared, because as a LIKE wildcard it can match terms.
            if (QString(text) != "%")
                QCOMPARE(suggestionsShown(w), before);
        }
        // A box holding only blanks trims to an empty prefix, which hides the list.
        w->ui.searchBox->setEditText("   ");
        QVERIFY(w->ui.indexList->isHidden());
        // Switched off, or with the catalogue shown as a tree, typing suggests nothing.
        w->st.sideView = 1;
        w->ui.indexList->clear();
        w->ui.searchBox->setEditText("s");
        QCOMPARE(w->ui.indexList->count(), 0);
    }

    // What lies on top at the middle of a widget, as the user sees the window.
    static QWidget* onTop(MainWindow* w, QWidget* x) { return w->childAt(x->mapTo(w, x->rect().center())); }
    // True when the widget at x's centre is x itself or one of its descendants, that is, when
    // nothing covers x.
    static bool covers(MainWindow* w, QWidget* x) {
        for (QWidget* top = onTop(w, x); top; top = top->parentWidget())
            if (top == x)
                return true;
        return false;
    }

    void suggestionsCloseAndStayClosed() {
        MainWindow* w = inCentre();
        QVERIFY(w);
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // The search row shows in the list view ("查询"); the catalogue covers it.
        QTest::mouseClick(w->ui.listButton, Qt::LeftButton);
        QVERIFY(w->ui.searchBox->isVisible() && w->ui.searchButton->isVisible());
        w->st.indexSuggestions = true;
        w->st.sideView = 2;
        QLineEdit* box = w->ui.searchBox->lineEdit();
        // Each way of closing, after typing a word as the user does.
        const std::function<void()> closers[] = {
            [&] { QTest::keyClick(box, Qt::Key_Return); },
            [&] { QTest::keyClick(box, Qt::Key_Escape); },
            [&] {
                QTest::keyClick(box, Qt::Key_Down);
                QTest::keyClick(w->ui.indexList, Qt::Key_Escape);
            },
            [&] { QTest::mouseClick(w->ui.documentBrowser, Qt::LeftButton); },
            [&] { w->ui.resultList->setFocus(); },
        };
        // i names the closer in failure messages.
        int i = 0;
        for (const auto& close : closers) {
            widgets::DialogScript script;
            // Focus changes reach only the active window.
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
            w->ui.resultList->show();
            w->ui.searchBox->setFocus();
            w->ui.searchBox->clearEditText();
            // keyClicks types one key at a time, so the text changes as it does when a user types.
            QTest::keyClicks(box, "Sql");
            QVERIFY2(!w->ui.indexList->isHidden(), qPrintable(QString::number(i)));
            QVERIFY(covers(w, w->ui.indexList));
            close();
            QVERIFY2(w->ui.indexList->isHidden(), qPrintable(QString::number(i)));
            // What lies where the suggestions were is the result list.
            QVERIFY2(covers(w, w->ui.resultList), qPrintable(QString::number(i)));
            // A prefix without terms does not bring the old ones back.
            w->ui.searchBox->setFocus();
            QTest::keyClicks(box, "zzqq");
            QVERIFY2(w->ui.indexList->isHidden(), qPrintable(QString::number(i)));
            ++i;
        }
        // After Enter the results are what lies on top.
        widgets::DialogScript script;
        w->ui.searchBox->clearEditText();
        w->ui.searchBox->setFocus();
        QTest::keyClicks(box, "Sql");
        QVERIFY(!w->ui.indexList->isHidden());
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
        QVERIFY(w->ui.indexList->isHidden());
        QVERIFY(w->ui.resultList->count() > 0);
        QVERIFY(covers(w, w->ui.resultList));
    }

    // Down moves focus from the box into the suggestions. Return on a row copies the term into the
    // box and runs the title search, and the not-found message is expected only when no title
    // holds the term.
    void choosingASuggestionRunsTheTitleSearch() {
        MainWindow* w = inCentre();
        QVERIFY(w);
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->st.indexSuggestions = true;
        w->st.sideView = 2;
        w->ui.searchBox->setFocus();
        w->ui.searchBox->setEditText("Sql");
        QVERIFY(!w->ui.indexList->isHidden());
        QTest::keyClick(w->ui.searchBox->lineEdit(), Qt::Key_Down);
        QVERIFY(w->ui.indexList->hasFocus());
        w->ui.indexList->setCurrentRow(0);
        const QString term = w->ui.indexList->item(0)->text();
        widgets::DialogScript script;
        if (titlesHolding(w, term).isEmpty())
            script.expectMessage("标题中没有检索到您需要的数据!!");
        QTest::keyClick(w->ui.indexList, Qt::Key_Return);
        QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
        QCOMPARE(w->ui.searchBox->currentText(), term);
        QCOMPARE(w->st.highlightWords[0], term);
        QVERIFY(w->ui.indexList->isHidden());
        QCOMPARE(shown(w), titlesHolding(w, term));
        // A double click does the same.
        w->ui.searchBox->setEditText("Sql");
        QVERIFY(!w->ui.indexList->isHidden());
        const int last = w->ui.indexList->count() - 1;
        w->ui.indexList->setCurrentRow(last);
        const QString other = w->ui.indexList->item(last)->text();
        widgets::DialogScript again;
        if (titlesHolding(w, other).isEmpty())
            again.expectMessage("标题中没有检索到您需要的数据!!");
        // The double-click handler is called directly on the last row, after the box has been
        // retyped so that suggestions show again.
        w->indexSearch().suggestionDoubleClick();
        QVERIFY2(again.ok(), qPrintable(again.failures().join('\n')));
        QCOMPARE(w->st.highlightWords[0], other);
        QVERIFY(w->ui.indexList->isHidden());
        QCOMPARE(shown(w), titlesHolding(w, other));
    }
};

// QTEST_MAIN creates the QApplication and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(SearchTest)
#include "search_test.moc"
