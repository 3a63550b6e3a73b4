/*
 * Qt tests of the reader's catalogue and routing. They cover the tree builders that turn xxbh
 * codes into nested nodes with key letters and images, the thirty-slot visit history, and the
 * router that maps a record number to a document, a picture or a lesson program. They also cover
 * keyboard and click handling on the tree, the list view, automatic running and thumbnail pages.
 * Builder tests fill a one-table Jet database through makeTable and reopen the shared connection
 * on it. The other tests use ReaderFixture's demo store and a MainWindow from started(). cleanup
 * closes every window after each test, and the test that alters the store rebuilds the fixture.
 */
#include "fixture.h"

#include "jet/connection.h"
#include "jet/recordset.h"
#include "jet/sqltext.h"
#include "reader/autorun.h"
#include "reader/entrypoints.h"
#include "reader/look.h"
#include "reader/mainwindow.h"
#include "reader/moduleswitch.h"
#include "reader/program.h"
#include "reader/router.h"
#include "reader/treebuilders.h"
#include "store/layout.h"
#include "widgets/cataloguetree.h"
#include "widgets/dialogscript.h"
#include "widgets/webbrowser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace reader;

namespace {
// One row of table t. A null link becomes SQL null, and any other link, even "", becomes quoted
// text, so the builders can tell the two apart.
struct Row {
    const char* xxbh;
    const char* name;
    const char* link;
};

// A one-table database for the builders, opened as the shared connection.
void makeTable(const QString& folder, const QList<Row>& rows) {
    // Removing a file left by an earlier test lets createDatabase start fresh.
    const QString path = folder + "/t.mdb";
    QFile::remove(path);
    jet::Connection::createDatabase(path, "pw");
    jet::Connection c;
    c.open(jet::connectionString(path, "pw"));
    c.execute("create table t (xxbh text(50), name text(255), link text(50))");
    // Values are pasted into the SQL text, so rows must not contain single quotes.
    for (const Row& r : rows)
        c.execute(QString("insert into t (xxbh, name, link) values ('%1', '%2', %3)")
                      .arg(r.xxbh, r.name, r.link ? "'" + QString(r.link) + "'" : QString("null")));
    c.close();
    // The builders read through Program's shared connection, so it is reopened on the new file
    // after the local connection is closed.
    Program::instance().connection().open(jet::connectionString(path, "pw"));
}

// Produces one line per node, for nodes 1 to nodeCount: the key, the image number, and the
// parent's key, or "-" for a top-level node.
QStringList describe(const widgets::CatalogueTree* tree) {
    QStringList out;
    for (int i = 1; i <= tree->nodeCount(); ++i) {
        const auto& n = tree->node(i);
        out << QString("%1 %2 %3").arg(n.key).arg(n.image).arg(n.parent ? tree->node(n.parent).key : "-");
    }
    return out;
}

// The widget the user sees at the centre of w: the window's topmost child there.
QWidget* seenAt(QWidget* w) {
    // childAt works in window coordinates, so the centre of w is mapped into the window first.
    QWidget* window = w->window();
    return window->childAt(w->mapTo(window, w->rect().center()));
}

// Whether w is what the user sees at its own centre (itself or one of its children).
bool onTop(QWidget* w) {
    QWidget* seen = seenAt(w);
    return seen && (seen == w || w->isAncestorOf(seen));
}

// Polls every 20 ms while letting events run, for up to 5 seconds. It checks once more at the end,
// so a success on the last poll still counts.
bool waitFor(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 5000)
        QTest::qWait(20);
    return done();
}
} // namespace

class CatalogueTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ReaderFixture> fx;
    testsupport::TempDir scratch;

    // Returns the fixture's started window with moduleGroup set to "0", or null if start failed.
    MainWindow* started() {
        MainWindow* w = fx->start();
        if (w)
            w->st.moduleGroup = "0";
        return w;
    }

private slots:
    // The fixture is built once for the whole class, and each test's windows are closed in
    // cleanup.
    void initTestCase() { fx = std::make_unique<ReaderFixture>(); }
    void cleanupTestCase() { fx.reset(); }
    void cleanup() { fx->closeAll(); }

    void centreCatalogueKeysImagesAndParents() {
        MainWindow w;
        // Codes of 8, 12 and 16 digits are levels 1 to 3; the 10-digit row fits none and is absent
        // from the result. A level-1 node gets image 6 when its link is non-empty and 11
        // otherwise. The level-2 and level-3 nodes here get 7 and 8.
        makeTable(scratch.path(), {{"10121011", "第一章 ", nullptr},
                                   {"101210111001", " 第一节", "1012101100"},
                                   {"1012101110011001", "一个文档", "1012101100"},
                                   {"1012101199", "十位数", "1012101100"},
                                   {"10121012", "第二章", ""},
                                   {"1012101210011001", "跳过一级", "1012101200"},
                                   {"10121013", "第三章", "abc"}});
        w.mainRecords->open("select name,xxbh,link from t order by xxbh", Program::instance().connection());
        w.trees().buildCentreCatalogue();
        QCOMPARE(describe(w.ui.catalogueTree), QStringList({
                                                   "l10121011 11 -",
                                                   "m101210111001 7 l10121011",
                                                   "m1012101110011001 8 m101210111001",
                                                   "l10121012 11 -",
                                                   // level 3 after a level 1: the latest level-2 node
                                                   "m1012101210011001 8 m101210111001",
                                                   "l10121013 6 -",
                                               }));
        // Spaces around names are trimmed: " 第一节" is shown as "第一节".
        QCOMPARE(w.ui.catalogueTree->node(2).text, QString("第一节"));
        // The builder closes mainRecords when it finishes, and it selects the first node.
        QVERIFY(!w.mainRecords->isOpen());
        QCOMPARE(w.ui.catalogueTree->selectedNode(), 1);
    }

    void missingParentLevelsAttachAbove() {
        MainWindow w;
        makeTable(scratch.path(), {{"101210111001", "先来的二级", "1012101100"},
                                   {"10121011", "一级", nullptr},
                                   {"1012101110011001", "三级", nullptr}});
        w.mainRecords->open("select name,xxbh,link from t", Program::instance().connection());
        w.trees().buildCentreCatalogue();
        // A level-2 row read before any level-1 row sits at the top. The level-3 row attaches to
        // the latest level-2 node even though a level-1 row came in between. Having no link, it
        // gets letter l and image 13.
        QCOMPARE(describe(w.ui.catalogueTree),
                 QStringList({"m101210111001 7 -", "l10121011 11 -", "l1012101110011001 13 m101210111001"}));
    }

    void studyCatalogueLettersAndExpansion() {
        MainWindow w;
        makeTable(scratch.path(), {{"20510111", "编程课堂", nullptr},
                                   {"205101111001", "第一课", "2051011100"},
                                   {"2051011110011001", "一节", "2051011100"},
                                   {"20510111100110011001", "无文档", ""},
                                   {"20510111100110011002", "有文档", "2051011100"},
                                   {"20610111", "别的模块", nullptr}});
        w.st.currentTable = "t";
        // Only codes beginning with the prefix are read from st.currentTable, so 20610111 is left
        // out. Levels 1 and 2 get letter l. A level-4 node gets image 13 with an empty link and 9
        // with a link.
        w.trees().buildModuleCatalogue("205101");
        QCOMPARE(
            describe(w.ui.catalogueTree),
            QStringList({"l20510111 11 -", "l205101111001 7 l20510111", "m2051011110011001 8 l205101111001",
                         "m20510111100110011001 13 m2051011110011001", "m20510111100110011002 9 m2051011110011001"}));
        // The first three nodes, down to level 3, are expanded.
        for (int i = 1; i <= 3; ++i)
            QVERIFY(w.ui.catalogueTree->isNodeExpanded(i));
        QCOMPARE(w.ui.catalogueTree->selectedNode(), 1);
        // The prefix is text, not SQL.
        w.trees().buildModuleCatalogue("2' or '1'='1");
        // A prefix containing quotes matches no code, which leaves the tree empty.
        QCOMPARE(w.ui.catalogueTree->nodeCount(), 0);
    }

    void searchTreeImageBases() {
        MainWindow w;
        makeTable(scratch.path(), {{"10121011", "有文档", "1012101100"},
                                   {"10121012", "无文档", nullptr},
                                   {"101210121001", "二级无文档", ""},
                                   {"10121013", "又有文档", "1012101300"},
                                   {"1012101310011001100110011001100110011001", "太长", "x"},
                                   {"101210131001", "二级", "1012101300"},
                                   {"1012101310011001", "三", "1012101300"},
                                   {"10121013100110011001", "四", "1012101300"},
                                   {"101210131001100110011001", "五", "1012101300"},
                                   {"1012101310011001100110011001", "六", "1012101300"},
                                   {"10121013100110011001100110011001", "七", "1012101300"}});
        // moduleGroup "2" selects the search-tree form, with key letter a.
        w.st.moduleGroup = "2";
        w.mainRecords->open("select name,xxbh,link from t", Program::instance().connection());
        w.trees().buildTreeFromRecords();
        // Under 10121013 the image rises with depth from 1 to 6 and stays at 6 on the seventh
        // level, while the 40-digit code is left out. The other nodes use 9 or 10.
        QCOMPARE(describe(w.ui.catalogueTree),
                 QStringList({"a10121011 10 -", "a10121012 9 -", "a101210121001 10 a10121012", "a10121013 1 -",
                              "a101210131001 2 a10121013", "a1012101310011001 3 a101210131001",
                              "a10121013100110011001 4 a1012101310011001",
                              "a101210131001100110011001 5 a10121013100110011001",
                              "a1012101310011001100110011001 6 a101210131001100110011001",
                              "a10121013100110011001100110011001 6 a1012101310011001100110011001"}));
        // Node slots follow node numbers: slot 2 holds the second node's key and text.
        QCOMPARE(w.st.nodeSlots[2].key, QString("a10121012"));
        QCOMPARE(w.st.nodeSlots[2].text, QString("无文档"));
        // After a search-tree build no node is selected, and mainRecords is closed.
        QCOMPARE(w.ui.catalogueTree->selectedNode(), 0);
        QVERIFY(!w.mainRecords->isOpen());
    }

    void historyKeepsThirtyColumns() {
        QString codes[2][31];
        qint16 position = 0;
        for (int i = 1; i <= 29; ++i)
            Router::recordVisit(codes, position, QString::number(i), "t" + QString::number(i));
        QCOMPARE(position, qint16(29));
        QCOMPARE(codes[0][1], QString("1"));
        // The 30th visit, made from position 29, shifts every column down by one: slots 1 to 29
        // move to 0 to 28. Slot 29 takes the empty slot 30, and the visit is written at 30.
        Router::recordVisit(codes, position, "30", "t30");
        QCOMPARE(position, qint16(30));
        QCOMPARE(codes[0][0], QString("1"));
        QCOMPARE(codes[0][28], QString("29"));
        QCOMPARE(codes[0][29], QString());
        QCOMPARE(codes[0][30], QString("30"));
        QCOMPARE(codes[1][30], QString("t30"));
        // At position 30 each visit shifts again and writes at 30, which drops the oldest: "1" is
        // gone and "2" is now at 0.
        Router::recordVisit(codes, position, "31", "t31");
        QCOMPARE(position, qint16(30));
        QCOMPARE(codes[0][0], QString("2"));
        QCOMPARE(codes[0][29], QString("30"));
        QCOMPARE(codes[0][30], QString("31"));
    }

    void safeNames() {
        // Empty names, dot names, names with .. parts and a drive-qualified name are all refused.
        // Plain numbers and non-ASCII file names pass.
        for (const char* bad : {"", "..", ".", "a\\..\\b", "../x", "C:x"})
            QVERIFY2(!Router::safeName(bad), bad);
        QVERIFY(Router::safeName("1012101100"));
        QVERIFY(Router::safeName("示例.htm"));
    }

    void routesByPrefix() {
        MainWindow* w = started();
        QVERIFY(w);
        Router& r = w->router();
        State& st = w->st;
        // A technology centre document.
        jet::Recordset rs;
        // A jszx record is needed whose link is longer than 4 characters and whose cc is set.
        rs.open("select xxbh, link, bb, nycd, cc from jszx where len(link) > 4 and cc is not null order by xxbh",
                Program::instance().connection());
        QVERIFY(rs.recordCount() > 0);
        const QString doc = rs.field("xxbh");
        const QString link = rs.field("link");
        rs.close();
        const qint16 before = st.historyPosition;
        st.currentTitle = "标题";
        r.openRecord(doc);
        // The document path is the content folder, then the link folder, then the number with
        // ".htm". A jszx number gives the prefix "101210", its first six digits.
        QCOMPARE(st.documentPath, "C:\\app\\orvane\\" + link + "\\" + doc + ".htm");
        QCOMPARE(w->ui.documentBrowser->locationPath(), st.documentPath);
        QCOMPARE(st.currentPrefix, QString("101210"));
        // A visit moves the history position on by one, keeping the code in row 0 and the title in
        // row 1.
        QCOMPARE(st.historyPosition, qint16(before + 1));
        QCOMPARE(st.historyCodes[0][st.historyPosition], doc);
        QCOMPARE(st.historyCodes[1][st.historyPosition], QString("标题"));
        QVERIFY(w->ui.documentButtons[1]->isEnabled());
        QVERIFY(!w->mainRecords->isOpen());
        QVERIFY(w->ui.highlightTimer->isActive());

        // The interface centre shows pictures.
        rs.open("select xxbh, link from  jmzx where len(link) > 4 order by xxbh", Program::instance().connection());
        const QString picture = rs.field("xxbh");
        rs.close();
        r.openRecord(picture);
        // A jmzx record opens a .jpg of the same number.
        QVERIFY(st.documentPath.endsWith(picture + ".jpg"));
        QCOMPARE(w->ui.documentBrowser->locationPath(), st.documentPath);

        // The video centre starts the lesson's program and leaves the browser alone; the demo's
        // program shows the lesson's page with the desktop's opener.
        rs.open("select xxbh, link, bb from  spzx where len(link) > 4 order by xxbh", Program::instance().connection());
        const QString video = rs.field("xxbh");
        const QString videoLink = rs.field("link");
        rs.close();
        // The lesson program is the .exe named after the number in the link's content folder.
        const QString program = fx->file(store::layout::contentFolder + "/" + videoLink + "/" + video + ".exe");
        QVERIFY(QFileInfo(program).isExecutable());
        const QString opened = scratch.file("opened.txt");
        const QString opener =
            scratch.write("opener", "#!/bin/sh\nprintf '%s' \"$1\" > '" + opened.toUtf8() + ".tmp'\nmv '" +
                                        opened.toUtf8() + ".tmp' '" + opened.toUtf8() + "'\n");
        // The opener stands in for the desktop opener. It writes its first argument to a file,
        // renaming it last so waitFor never sees half of it.
        QFile::setPermissions(opener, QFile::ReadOwner | QFile::ExeOwner);
        const QString shown = w->ui.documentBrowser->locationPath();
        {
            testsupport::ScopedEnv env("DEXLORE_OPENER", opener.toUtf8());
            widgets::DialogScript script;
            r.openRecord(video);
            QVERIFY(st.documentPath.endsWith(video + ".exe"));
            QVERIFY(waitFor([&] { return QFile::exists(opened); }));
            // The program gives the opener the .htm that shares the video's number and folder.
            QCOMPARE(QFileInfo(QString::fromUtf8(testsupport::readFile(opened))).canonicalFilePath(),
                     QFileInfo(fx->file(store::layout::contentFolder + "/" + videoLink + "/" + video + ".htm"))
                         .canonicalFilePath());
            QTest::qWait(100);
            // After a short wait, no message box has appeared.
            QVERIFY2(script.shown().isEmpty(), qPrintable(script.shown().join('\n')));
        }
        // The browser still shows the document it showed before the video.
        QCOMPARE(w->ui.documentBrowser->locationPath(), shown);
        QVERIFY(!w->ui.documentButtons[3]->isEnabled() || !look::tag(w->ui.documentButtons[3]).isEmpty());

        // A lesson whose program fails, cannot start or is missing: the user is told, the shown
        // document stays.
        const QByteArray failing = "#!/bin/sh\nexit 3\n";
        struct Case {
            const char* what;
            QByteArray opener; // empty: no opener change
            QFile::Permissions permissions;
            bool remove;
            QString message;
        };
        const Case cases[] = {
            {"opener fails", failing, QFile::ReadOwner | QFile::ExeOwner, false, "本讲的视频程序无法运行："},
            {"not a program", {}, QFile::ReadOwner | QFile::WriteOwner, false, "本讲的视频程序无法运行："},
            {"missing", {}, {}, true, "找不到本讲的视频程序："},
        };
        const QByteArray programBytes = testsupport::readFile(program);
        // The cases run in order: the lesson program's own opener exits with 3, then the program
        // loses its execute bit, then the program is deleted. Each one must show its message with
        // the Windows path and leave the browser as it was.
        for (const Case& c : cases) {
            QFile::remove(opened);
            if (!c.opener.isEmpty()) {
                QFile::remove(opener);
                scratch.write("opener", c.opener);
                QFile::setPermissions(opener, c.permissions);
            } else if (c.remove) {
                QVERIFY(QFile::remove(program));
            } else {
                QFile::setPermissions(program, c.permissions);
            }
            testsupport::ScopedEnv env("DEXLORE_OPENER", opener.toUtf8());
            widgets::DialogScript script;
            script.expectMessage(c.message + "C:\\app\\orvane\\" + videoLink + "\\" + video + ".exe");
            r.openRecord(video);
            QVERIFY2(waitFor([&] { return script.ok(); }), qPrintable(c.what + (": " + script.failures().join('\n'))));
            QCOMPARE(w->ui.documentBrowser->locationPath(), shown);
        }
        // The last case deleted the program, so it is rewritten from the saved bytes and made
        // executable again.
        QFile restored(program);
        QVERIFY(restored.open(QIODevice::WriteOnly) && restored.write(programBytes) == programBytes.size());
        restored.close();
        restored.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // Unknown prefix, empty number: nothing, not even history.
        const qint16 position = st.historyPosition;
        r.openRecord("99999911");
        r.openRecord("");
        QCOMPARE(st.historyPosition, position);
        // A number without record: history only.
        r.openRecord("1012109999");
        QCOMPARE(st.historyPosition, qint16(position + 1));
        QCOMPARE(st.documentPath, "C:\\app\\orvane\\" + videoLink + "\\" + video + ".exe");
        // Back and forward do not record.
        st.navigatingHistory = true;
        r.openRecord(doc);
        QCOMPARE(st.historyPosition, qint16(position + 1));
        st.navigatingHistory = false;
    }

    void documentButtonsFromTheRecord() {
        MainWindow* w = started();
        QVERIFY(w);
        jet::Recordset rs;
        rs.open("select xxbh from jszx where bb is null and len(link) > 4", Program::instance().connection());
        QVERIFY(rs.recordCount() > 0);
        const QString withoutVideo = rs.field("xxbh");
        rs.close();
        // A stale tag and an enabled state are set first, to show that opening a record without bb
        // clears both.
        look::setTag(w->ui.documentButtons[3], "old");
        w->ui.documentButtons[3]->setEnabled(true);
        w->router().openRecord(withoutVideo);
        QVERIFY(!w->ui.documentButtons[3]->isEnabled());
        QCOMPARE(look::tag(w->ui.documentButtons[3]), QString());
        rs.open("select xxbh, bb from jszx where bb is not null", Program::instance().connection());
        QVERIFY(rs.recordCount() > 0);
        const QString withVideo = rs.field("xxbh");
        const QString bb = rs.field("bb");
        rs.close();
        w->router().openRecord(withVideo);
        QVERIFY(w->ui.documentButtons[3]->isEnabled());
        // For a record with bb, button 3 is enabled and tagged with that value.
        QCOMPARE(look::tag(w->ui.documentButtons[3]), bb);
    }

    void climbingLinksOpenNothing() {
        MainWindow* w = started();
        QVERIFY(w);
        jet::Connection& c = Program::instance().connection();
        jet::Recordset rs;
        rs.open("select * from jszx where len(link) > 4 order by xxbh", c);
        const QString number = rs.field("xxbh");
        // The record's link is changed to climb out of the content folder; opening it must change
        // neither the browser nor the path.
        rs.setField("link", "..\\..\\..\\etc");
        rs.update();
        rs.close();
        const QString shown = w->ui.documentBrowser->locationPath();
        w->router().openRecord(number);
        QCOMPARE(w->ui.documentBrowser->locationPath(), shown);
        QCOMPARE(w->st.documentPath, QString());
        // The store now holds the bad link, so the windows are closed and the fixture is rebuilt.
        fx->closeAll();
        // Put the store back for the other tests.
        fx.reset();
        fx = std::make_unique<ReaderFixture>();
    }

    void catalogueFromTheKeyboard() {
        MainWindow* w = started();
        QVERIFY(w);
        w->modules().switchModule(1);
        widgets::CatalogueTree* tree = w->ui.catalogueTree;
        tree->setFocus();
        tree->setNodeExpanded(1, true);
        tree->selectNode(1);
        const QString before = w->st.documentPath;
        // The arrows move the selection and open nothing.
        QTest::keyClick(tree, Qt::Key_Down);
        QCOMPARE(tree->selectedNode(), tree->node(1).children.first());
        QCOMPARE(w->st.documentPath, before);
        // Enter does what a click does: a chapter opens or closes, a document is shown.
        tree->selectNode(1);
        const bool expanded = tree->isNodeExpanded(1);
        // Return and Enter both toggle a chapter node; two presses restore its first state.
        QTest::keyClick(tree, Qt::Key_Return);
        QCOMPARE(tree->isNodeExpanded(1), !expanded);
        QTest::keyClick(tree, Qt::Key_Enter);
        QCOMPARE(tree->isNodeExpanded(1), expanded);
        int document = 0;
        // The first node whose key starts with m has a document to open.
        for (int n = 1; n <= tree->nodeCount() && !document; ++n)
            if (tree->node(n).key.startsWith('m'))
                document = n;
        QVERIFY(document);
        tree->selectNode(document);
        QTest::keyClick(tree, Qt::Key_Return);
        // currentCode is the node key without its letter, and the path ends in that code with
        // ".htm".
        QCOMPARE(w->st.currentCode, tree->node(document).key.mid(1));
        QVERIFY(w->st.documentPath.endsWith(w->st.currentCode + ".htm"));
        QCOMPARE(w->ui.documentBrowser->locationPath(), w->st.documentPath);
        QVERIFY(w->ui.documentBrowser->isVisible());
    }

    void nodeClickByLetter() {
        MainWindow* w = started();
        QVERIFY(w);
        w->modules().switchModule(1);
        widgets::CatalogueTree* tree = w->ui.catalogueTree;
        // First a catalogue node with a document.
        int withDocument = 0;
        for (int i = 1; i <= tree->nodeCount() && !withDocument; ++i)
            if (tree->node(i).key.startsWith('m'))
                withDocument = i;
        QVERIFY(withDocument);
        tree->selectNode(withDocument);
        // Clicking a node with letter m routes it as a document.
        w->router().nodeClick(withDocument);
        QVERIFY(w->st.clickOpens);
        QCOMPARE(w->st.currentCode, tree->node(withDocument).key.mid(1));
        QCOMPARE(w->st.currentTitle, tree->node(withDocument).text);
        QVERIFY(w->st.documentPath.endsWith(w->st.currentCode + ".htm"));

        // "单击执行" off: the node only opens and closes.
        w->ui.clickRunsBox->setChecked(false);
        const QString code = w->st.currentCode;
        tree->selectNode(1);
        const bool expanded = tree->isNodeExpanded(1);
        w->router().nodeClick(1);
        QCOMPARE(tree->isNodeExpanded(1), !expanded);
        QCOMPARE(w->st.currentCode, code);
        w->ui.clickRunsBox->setChecked(true);

        // A search tree node is toggled, not routed; the ticker takes the tree's tip.
        tree->clearNodes();
        tree->addNode(0, "a10121011", "搜索结果", 1);
        tree->addNode(1, "a101210111001", "子项", 2);
        tree->setToolTip("双击打开");
        tree->selectNode(1);
        // A node with letter a is toggled, not routed.
        w->router().nodeClick(1);
        QVERIFY(tree->isNodeExpanded(1));
        QCOMPARE(w->st.currentCode, code);
        // The ticker shows the tree's tooltip followed by 46 spaces.
        QCOMPARE(w->ui.tickerLabel->text(), "双击打开" + QString(46, ' '));
        QVERIFY(w->st.tickerOn);
    }

    void personalCodeItems() {
        MainWindow* w = started();
        QVERIFY(w);
        w->modules().switchModule(0);
        widgets::CatalogueTree* tree = w->ui.catalogueTree;
        QCOMPARE(w->ui.catalogueCaption->text(), QString("我的代码"));
        int item = 0;
        for (int i = 1; i <= tree->nodeCount() && !item; ++i)
            if (tree->node(i).key.startsWith('k'))
                item = i;
        // A personal code item has letter k and a parent whose key starts with A.
        QVERIFY2(item, "the demo store has personal code items");
        QVERIFY(tree->node(tree->node(item).parent).key.startsWith('A'));
        jet::Recordset rs;
        rs.open("select * from " + TreeBuilders::auxiliaryItemTable() + " where xxbh='" + tree->node(item).key.mid(1) +
                    "'",
                Program::instance().connection());
        const QString file = rs.field("bz");
        // bz names the file. A jblb ending in '1' sends it to the document browser; any other
        // value sends it to the work browser.
        const bool shown = rs.field("jblb").endsWith('1');
        rs.close();
        tree->selectNode(item);
        w->router().nodeClick(item);
        QCOMPARE(w->st.lastOpenedKey, tree->node(item).key);
        widgets::WebBrowser* target = shown ? w->ui.documentBrowser : w->ui.workBrowser;
        QCOMPARE(target->locationPath(), "C:\\app\\个人资源管理\\" + file);
    }

    void listButtonReadsOnceExceptForPersonalCode() {
        MainWindow* w = started();
        QVERIFY(w);
        w->modules().switchModule(3);
        w->ui.listButton->click();
        // The list view is sideView 2. It fills resultList with codes starting with 101221 and
        // hides the tree.
        QCOMPARE(w->st.sideView, qint16(2));
        const int lines = w->ui.resultList->count();
        QVERIFY(lines > 0);
        QCOMPARE(w->st.resultCodes.value(0).left(6), QString("101221"));
        QVERIFY(w->ui.catalogueTree->isHidden());
        QVERIFY(!w->ui.resultList->isHidden());
        w->ui.resultList->clear();
        // For this module the list is read only once, so a second click leaves the cleared list
        // empty.
        w->ui.listButton->click();
        QCOMPARE(w->ui.resultList->count(), 0);
        // 目录 shows the tree again, as it was.
        w->ui.treeButton->click();
        QVERIFY(!w->ui.catalogueTree->isHidden());
        // The tree view is sideView 1, and it keeps the nodes it had.
        QCOMPARE(w->st.sideView, qint16(1));
        QVERIFY(w->ui.catalogueTree->nodeCount() > 0);

        w->modules().switchModule(0);
        w->ui.listButton->click();
        const int personal = w->ui.resultList->count();
        QVERIFY(personal > 0);
        QVERIFY(!w->ui.searchButton->isEnabled());
        w->ui.resultList->clear();
        // The personal-code module reads its list again on every click and has no search.
        w->ui.listButton->click();
        QCOMPARE(w->ui.resultList->count(), personal);
    }

    void automaticRunWalksAndClimbs() {
        MainWindow w;
        widgets::CatalogueTree* tree = w.ui.catalogueTree;
        const int a = tree->addNode(0, "l10121011", "A", 11);
        const int a1 = tree->addNode(a, "l101210111001", "A1", 12);
        const int a1x = tree->addNode(a1, "m1012101110011001", "A1x", 8);
        const int b = tree->addNode(0, "l10121012", "B", 11);
        tree->selectNode(a1x);
        AutoRun& run = w.autoRun();
        // autoParenttreeview returns "yes" for both 8 and -1 and leaves the selection where it
        // was.
        QCOMPARE(run.autoParenttreeview(8), QString("yes"));
        QCOMPARE(run.autoParenttreeview(-1), QString("yes"));
        QCOMPARE(tree->selectedNode(), a1x);
        // A leaf whose parent has no next sibling: the grandparent's next sibling.
        run.tick();
        QCOMPARE(tree->selectedNode(), b);
        tree->selectNode(a);
        // From a node with children, a tick moves to the first child.
        run.tick();
        QCOMPARE(tree->selectedNode(), a1);
        // At the end of the catalogue the ticks climb without effect.
        tree->selectNode(b);
        run.tick();
        QCOMPARE(tree->selectedNode(), b);

        // The button starts and stops; the scrolling mode follows "自动滚动阅读".
        w.ui.autoScrollBox->setChecked(true);
        w.ui.autoRunButton->click();
        QVERIFY(w.ui.autoRunTimer->isActive());
        QCOMPARE(w.ui.autoRunButton->text(), QString("停止运行"));
        QCOMPARE(w.st.autoRunMode, qint16(1));
        QVERIFY(w.st.autoRunning);
        w.ui.autoRunButton->click();
        QVERIFY(!w.ui.autoRunTimer->isActive());
        QCOMPARE(w.st.autoRunMode, qint16(0));
        QCOMPARE(w.ui.autoRunButton->text(), QString("自动执行"));
    }

    void thumbnailPagesShowTheChildrenInOrder() {
        MainWindow* w = started();
        QVERIFY(w);
        w->modules().switchModule(6);
        widgets::CatalogueTree* tree = w->ui.catalogueTree;
        // Give one node 20 picture children so that there are two pages.
        const int parent = tree->addNode(0, "l22012199", "许多界面", 11);
        jet::Recordset rs;
        rs.open("select xxbh from  jmzx where len(link) > 4 order by xxbh", Program::instance().connection());
        QStringList numbers;
        for (; !rs.eof(); rs.moveNext())
            numbers << rs.field("xxbh");
        rs.close();
        QVERIFY(numbers.size() >= 4);
        QStringList expected;
        for (int i = 0; i < 20; ++i) {
            const QString n = numbers[i % numbers.size()];
            // The demo has only a few picture numbers, so each one is reused with an "x" and an
            // index to keep every key unique.
            tree->addNode(parent, "m" + n + "x" + QString::number(i), "p", 8);
            expected << n + "x" + QString::number(i);
        }
        tree->selectNode(parent);
        w->autoRun().showThumbnails();
        QCOMPARE(w->st.thumbnailLastPage, qint16(1));
        auto tags = [&] {
            QStringList t;
            for (QLabel* l : w->autoRun().thumbnails())
                if (!l->isHidden())
                    t << look::tag(l);
            return t;
        };
        // Each visible label is tagged with its child's key without the letter, in child order.
        // The first page shows children 0 to 15, with previous disabled.
        QCOMPARE(tags(), expected.mid(0, 16));
        QVERIFY(!w->ui.previousThumbnails->isEnabled());
        QVERIFY(w->ui.nextThumbnails->isEnabled());
        w->ui.nextThumbnails->click();
        // The second page shows children 16 to 19, with next disabled.
        QCOMPARE(tags(), expected.mid(16));
        QVERIFY(w->ui.previousThumbnails->isEnabled());
        QVERIFY(!w->ui.nextThumbnails->isEnabled());
        w->ui.previousThumbnails->click();
        QCOMPARE(tags(), expected.mid(0, 16));
        QCOMPARE(w->st.thumbnailPage, qint16(0));
    }
    void thumbnailsShowOnlyWhileTheBrowserIsHidden() {
        MainWindow* w = started();
        QVERIFY(w);
        w->modules().switchModule(6); // 开发 -> 界面中心
        widgets::CatalogueTree* tree = w->ui.catalogueTree;
        int chapter = 0;
        // A chapter needs at least two children, so that there are several thumbnails to check.
        for (int n = 1; n <= tree->nodeCount() && !chapter; ++n)
            if (tree->node(n).children.size() >= 2)
                chapter = n;
        QVERIFY(chapter);
        tree->selectNode(chapter);
        // A tree click on the chapter enables the thumbnails button.
        w->router().treeClick();
        QVERIFY(w->ui.thumbnailsButton->isEnabled());
        w->ui.thumbnailsButton->click();
        QList<QLabel*> shown;
        for (QLabel* l : w->autoRun().thumbnails())
            if (l->isVisible())
                shown << l;
        // Showing the thumbnails makes one label visible per child and hides the document browser.
        QCOMPARE(shown.size(), int(tree->node(chapter).children.size()));
        QVERIFY(!w->ui.documentBrowser->isVisible());
        for (QLabel* l : shown)
            QVERIFY2(onTop(l), qPrintable(l->objectName()));
        // The first thumbnail has a loaded picture.
        QVERIFY(!shown[0]->pixmap().isNull());

        // Opening a thumbnail's document covers the whole page; "恢复缩略图" stays in sight.
        QTest::mouseDClick(shown[1], Qt::LeftButton);
        QVERIFY(w->ui.documentBrowser->isVisible());
        QCOMPARE(w->st.documentPath.right(4), QString(".jpg"));
        for (QWidget* x :
             {static_cast<QWidget*>(shown[0]), static_cast<QWidget*>(shown[1]),
              static_cast<QWidget*>(w->ui.previousThumbnails), static_cast<QWidget*>(w->ui.nextThumbnails)})
            QVERIFY2(w->ui.documentBrowser->isAncestorOf(seenAt(x)), qPrintable(x->objectName()));
        QVERIFY(onTop(w->ui.restoreThumbnails));
        // Restoring puts the thumbnails back in front of the browser.
        w->ui.restoreThumbnails->click();
        QVERIFY(onTop(shown[1]));

        // A document of another module, opened after the page, is not covered by it either.
        w->modules().switchModule(1);
        QVERIFY(w->ui.documentBrowser->isVisible());
        int document = 0;
        for (int n = 1; n <= w->ui.catalogueTree->nodeCount() && !document; ++n)
            if (w->ui.catalogueTree->node(n).key.startsWith('m'))
                document = n;
        QVERIFY(document);
        w->ui.catalogueTree->selectNode(document);
        w->router().nodeClick(document);
        QVERIFY(w->st.documentPath.endsWith(".htm"));
        for (QLabel* l : shown)
            QVERIFY2(w->ui.documentBrowser->isAncestorOf(seenAt(l)), qPrintable(l->objectName()));
    }
};

// QTEST_MAIN creates the application object the widgets need and runs each private slot as a test.
QTEST_MAIN(CatalogueTest)
#include "catalogue_test.moc"
