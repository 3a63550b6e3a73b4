/*
 * Drives the main window through its search centre as a user would, using one Qt Test class built
 * over a ReaderFixture, the demo content and the records that writeContent adds. The key-data
 * extraction is stepped by hand: inKeyDataPanel sets a slice of 0, so each tick() handles one
 * node, and runToEnd ticks until the extraction timer stops. waitForTheReport pumps events until a
 * long report has gone onto the page. The helpers in the anonymous namespace read results back
 * from the catalogue tree, from st.reportLines and from the browser's text blocks. cleanup closes
 * every window after each slot, while initTestCase and cleanupTestCase own the temporary folder
 * and the fixture for the whole class.
 */
#include "fixture.h"

#include "html/document.h"
#include "html/marking.h"
#include "jet/connection.h"
#include "jet/passwords.h"
#include "jet/recordset.h"
#include "jet/sqltext.h"
#include "platform/gbk.h"
#include "reader/highlighting.h"
#include "reader/look.h"
#include "reader/mainwindow.h"
#include "reader/moduleswitch.h"
#include "reader/program.h"
#include "reader/router.h"
#include "reader/search/historycolumns.h"
#include "reader/search/historylisting.h"
#include "reader/search/keydata.h"
#include "reader/search/reportcache.h"
#include "reader/search/reportlines.h"
#include "reader/search/titlesearch.h"
#include "reader/toolbar.h"
#include "store/layout.h"
#include "support/tempdir.h"
#include "widgets/cataloguetree.h"
#include "widgets/dialogscript.h"
#include "widgets/twipsgeometry.h"
#include "widgets/webbrowser.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QTreeView>

using namespace reader;
using G = widgets::TwipsGeometry;

namespace {

// The demo content with a few records of our own: "凤梨酥" is in three titles of jszx and in five
// of its documents (the titles are part of each document); "蛋黄酥" only in a video-centre record.
void writeContent(const QString& folder) {
    // The demo content is copied from the content folder under DEX_SOURCE_DIR into the test's own
    // folder.
    const QString source = qEnvironmentVariable("DEX_SOURCE_DIR") + "/content";
    // A std::function rather than a plain lambda, because it calls itself for each subfolder. The
    // target folder is made first so QFile::copy has a place to write, and QFile::copy leaves an
    // existing file untouched.
    const std::function<void(const QString&, const QString&)> copy = [&](const QString& from, const QString& to) {
        QDir().mkpath(to);
        for (const QFileInfo& f : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (f.isDir())
                copy(f.filePath(), to + "/" + f.fileName());
            else
                QFile::copy(f.filePath(), to + "/" + f.fileName());
        }
    };
    copy(source, folder);
    // Appends UTF-8 text to a file already copied. QVERIFY returns from this lambda only, so a
    // failed open skips that append but not the rest of writeContent.
    auto append = [&](const QString& file, const QString& text) {
        QFile f(folder + "/" + file);
        QVERIFY(f.open(QIODevice::Append));
        f.write(text.toUtf8());
    };
    // The three 凤梨酥 titles give the three title hits. Because a title is part of its document, the
    // documents kd-t1, kd-t2, kd-t3, kd-c1 and kd-c2 give the five content hits, and kd-c3 gives
    // none.
    append("centres/jszx.txt", "关键数据测试\n"
                               "  凤梨酥入门 -> kd-t1\n"
                               "  凤梨酥进阶 -> kd-t2\n"
                               "  凤梨酥实例 -> kd-t3\n"
                               "  糕点一 -> kd-c1\n"
                               "  糕点二 -> kd-c2\n"
                               "  糕点三 -> kd-c3\n");
    append("centres/spzx.txt", "关键数据视频\n"
                               "  蛋黄酥视频 -> kd-v1\n");
    // kd-c1 puts two hits 300 characters apart, with 150 characters before and 50 after, so it
    // gives two passages. kd-t3 holds markup and an entity, to show that passages stay plain text.
    append("documents/keydata.txt", "=== kd-t1\n\n介绍凤梨酥的做法。\n\n"
                                    "=== kd-t2\n\n进阶的内容。\n\n"
                                    "=== kd-t3\n\n示例：`<asp:Button>` 与 &nbsp; 写在凤梨酥旁边。\n\n"
                                    "=== kd-c1\n\n" +
                                        QString(150, QChar(u'甲')) + "凤梨酥" + QString(300, QChar(u'乙')) + "凤梨酥" +
                                        QString(50, QChar(u'丙')) +
                                        "\n\n"
                                        "=== kd-c2\n\n只提到一次凤梨酥。\n\n"
                                        "=== kd-c3\n\n没有关键字。\n\n"
                                        "=== kd-v1\nbb: kdvideo\n\n蛋黄酥的视频简介。\n\n");
    // 350 records that explain "酥皮…": the intelligent retrieval's report of "酥皮" runs to 700 lines.
    QString catalogue = "长解释测试\n";
    QString documents;
    // Numbers are padded to three digits, from 000 to 349, the same padding the
    // intelligent-retrieval check rebuilds when it compares each entry.
    for (int i = 0; i < 350; ++i) {
        catalogue += QString("  酥皮条目%1 -> kd-e%1\n").arg(i, 3, 10, QChar('0'));
        documents +=
            QString("=== kd-e%1\nkeyword: 酥皮%1\nexplain: 第%1种酥皮的做法。\n\n正文。\n\n").arg(i, 3, 10, QChar('0'));
    }
    append("centres/jszx.txt", catalogue);
    append("documents/keydata.txt", documents);
}

// Whether x is what lies on top at its own middle, as the user sees the window.
bool covers(QWidget* window, QWidget* x) {
    // Walks up from the widget found at x's centre. x counts as on top only if it, or one of its
    // children, is the topmost widget there, so a sibling laid over x makes this false.
    for (QWidget* top = window->childAt(x->mapTo(window, x->rect().center())); top; top = top->parentWidget())
        if (top == x)
            return true;
    return false;
}

// Occurrences of word on the page that are marked with the background colour.
int markedOnPage(const MainWindow* w, const QString& word, const QColor& colour) {
    // Counts per text fragment: a word split across two fragments is missed, and a fragment with
    // any other background adds nothing.
    int count = 0;
    for (QTextBlock b = w->ui.documentBrowser->document()->begin(); b.isValid(); b = b.next())
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().background().color() == colour)
                count += int(it.fragment().text().count(word));
    return count;
}

// Index 0 of st.reportLines is skipped and reading stops at the first empty line, matching how
// linesOf lays a report out: one leading line, the lines, then an empty one.
QStringList reportLines(const MainWindow* w) {
    QStringList out;
    for (int i = 1; i < w->st.reportLines.size() && !w->st.reportLines[i].isEmpty(); ++i)
        out << w->st.reportLines[i];
    return out;
}

// G for a group heading, R for a record heading, P for a passage.
QString kinds(const QStringList& lines) {
    // Any other line gives '?', so an unexpected line breaks the expected pattern.
    QString out;
    for (const QString& l : lines)
        out += l.startsWith("应用类别:") ? 'G' : l.startsWith("---------") ? 'R' : l.startsWith("######") ? 'P' : '?';
    return out;
}

// A copy of one tree node, so a test can keep the tree's content after the tree changes.
struct Node {
    QString key;
    QString text;
    // The 1-based number of the parent node; 0 for a top-level group.
    int parent;
};

QList<Node> nodes(const MainWindow* w) {
    QList<Node> out;
    // Nodes are numbered from 1 to nodeCount, so an index into the returned list is the node
    // number less one.
    for (int n = 1; n <= w->ui.catalogueTree->nodeCount(); ++n) {
        const auto& node = w->ui.catalogueTree->node(n);
        out << Node{node.key, node.text, node.parent};
    }
    return out;
}

// The body text of the document in the main browser, without markup.
QString shownText(const MainWindow* w) {
    return const_cast<MainWindow*>(w)->ui.documentBrowser->htmlDocument().bodyText();
}

// Opens its own connection to the main database for one query. Returns the named column of the
// first row, or an empty string when there is no row. The tests use it to find a record's number
// and link folder by name.
QString row(const QString& sql, const QString& column) {
    jet::Connection c;
    c.open(Program::instance().mainConnectionString());
    jet::Recordset rs;
    rs.open(sql, c);
    return rs.eof() ? QString() : rs.field(column);
}

} // namespace

class KeyDataTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::TempDir> source;
    // Built once in initTestCase over the temporary content and shared by every slot; each slot
    // starts its own window from it.
    std::unique_ptr<ReaderFixture> fx;

    // The search centre's key-data panel.
    MainWindow* inKeyDataPanel() {
        // Module group 2 with module 1 is the search centre, and the panel opens by its button.
        // Null when the fixture starts no window, which every caller checks with QVERIFY.
        MainWindow* w = fx->start();
        if (!w)
            return nullptr;
        w->st.moduleGroup = "2";
        w->modules().switchModule(1);
        QTest::mouseClick(w->ui.openKeyDataExtraction, Qt::LeftButton);
        // A node a tick, each tick driven here.
        w->keyData().setSliceMs(0);
        return w;
    }

    // Runs the extraction's ticks until its timer stops; the number of ticks.
    int runToEnd(MainWindow* w) {
        // The bound of 1000 ticks ends the loop if the timer never stops, so a stuck run fails a
        // comparison instead of hanging. processEvents between ticks lets the window handle what
        // each tick posts.
        int ticks = 0;
        while (w->ui.keyDataTimer->isActive() && ticks < 1000) {
            w->keyData().tick();
            QCoreApplication::processEvents();
            ++ticks;
        }
        return ticks;
    }

    // The document of "糕点三" replaced, until the guard goes, by one that holds the keyword in each of
    // count paragraphs: a report of thousands of lines. The record's number.
    // 糕点三's document made long for one test, and put back as it was when the test ends.
    struct LongDocument {
        // Stays empty until the long document is open for writing, so the destructor restores
        // nothing if writing never began.
        QString file;
        QByteArray original;
        // Writes the saved bytes back when the test returns, whether it passed or stopped at a
        // failed QVERIFY, so later slots see the document that writeContent left.
        ~LongDocument() {
            QFile f(file);
            if (!file.isEmpty() && f.open(QIODevice::WriteOnly))
                f.write(original);
        }
    };
    // Looks 糕点三 up by name, keeps its old bytes in document, and rewrites the file as GBK. The new
    // file has count paragraphs, each naming 糕点三 twice and holding an escaped less-than sign.
    // Returns false when either open fails or nothing is written.
    bool writeLongDocument(int count, LongDocument& document) {
        const QString number = row("select xxbh from jszx where name = '糕点三'", "xxbh");
        const QString link = row("select link from jszx where name = '糕点三'", "link");
        // A document lies in the content folder, under its record's link folder, named by the
        // record number with .htm.
        QFile f(fx->file(store::layout::contentFolder + "/" + link + "/" + number + ".htm"));
        if (!f.open(QIODevice::ReadOnly))
            return false;
        document.original = f.readAll();
        f.close();
        QString body;
        for (int i = 0; i < count; ++i)
            body += QString("<p>第%1段：糕点三的做法，先和面再烤 a&lt;b 糕点三。</p>\r\n").arg(i);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        // Set only after the file is open for writing, so from here on the guard puts the original
        // back.
        document.file = f.fileName();
        return f.write(platform::gbk::encode("<html><head><title>糕点三</title></head><body>" + body +
                                             "</body></html>")) > 0;
    }

    // Lets the window run until the report is on the page; the bar's widths seen on the way.
    QSet<int> waitForTheReport(MainWindow* w) {
        // Pumps events while either the extraction or the highlighting is still putting a report
        // on the page, for at most 60 seconds, and records each distinct width of the busy bar.
        // Callers check for more than three widths to see the bar move.
        QSet<int> widths;
        QElapsedTimer t;
        t.start();
        while ((w->keyData().showing() || w->highlighting().reportShowing()) && t.elapsed() < 60000) {
            widths.insert(G::width(w->ui.busyBar));
            QCoreApplication::processEvents();
        }
        return widths;
    }

    // The lines of the page Qt shows below the report's heading, as the user reads them.
    static QStringList pageLines(MainWindow* w) {
        // Non-breaking spaces become plain spaces so the lines can be compared with simplified
        // report lines. Every non-empty block after the first block starting with 关于, the report
        // heading, is kept; the heading itself is not.
        QStringList out;
        bool below = false;
        for (QTextBlock b = w->ui.documentBrowser->document()->begin(); b.isValid(); b = b.next()) {
            const QString text = b.text().replace(QChar::Nbsp, ' ');
            if (below && !text.isEmpty())
                out << text;
            below = below || text.startsWith("关于");
        }
        return out;
    }

    // A keyword refused with a message never starts the timer, so runToEnd then returns at once.
    void extract(MainWindow* w, const QString& keyword) {
        w->ui.keyDataKeyword->setText(keyword);
        QTest::mouseClick(w->ui.runExtraction, Qt::LeftButton);
        runToEnd(w);
    }

private slots:
    // The content must be written before the fixture is built, because the fixture is made from
    // that folder.
    void initTestCase() {
        source = std::make_unique<testsupport::TempDir>();
        writeContent(source->path());
        fx = std::make_unique<ReaderFixture>(source->path());
    }
    // The fixture goes before the folder it was built from.
    void cleanupTestCase() {
        fx.reset();
        source.reset();
    }
    // Every window a slot opened is closed, so each slot begins with a fresh fx->start().
    void cleanup() { fx->closeAll(); }

    void panelsOpenFromTheSearchCentreAndGoBack() {
        MainWindow* w = fx->start();
        QVERIFY(w);
        w->st.moduleGroup = "2";
        w->modules().switchModule(1);
        struct Case {
            QPushButton* open;
            QFrame* panel;
            QPushButton* back;
        } cases[] = {{w->ui.openKeyDataExtraction, w->ui.keyDataPanel, w->ui.backFromKeyData},
                     {w->ui.openIntelligentRetrieval, w->ui.intelligentPanel, w->ui.backFromIntelligent},
                     {w->ui.openBatchRetrieval, w->ui.batchPanel, w->ui.backFromBatch}};
        // For each panel, opening it hides the other two, the multi-keyword panel, the range frame
        // and all three open buttons. Back hides the panel and the tree, and shows the
        // multi-keyword panel and the buttons again.
        for (const Case& c : cases) {
            QVERIFY(c.open->isVisible());
            QTest::mouseClick(c.open, Qt::LeftButton);
            QVERIFY(c.panel->isVisible());
            for (QFrame* other : {w->ui.batchPanel, w->ui.intelligentPanel, w->ui.keyDataPanel})
                QCOMPARE(other->isVisible(), other == c.panel);
            for (QWidget* hidden :
                 {static_cast<QWidget*>(w->ui.multiKeywordPanel), static_cast<QWidget*>(w->ui.rangeFrame),
                  static_cast<QWidget*>(w->ui.openBatchRetrieval), static_cast<QWidget*>(w->ui.openKeyDataExtraction),
                  static_cast<QWidget*>(w->ui.openIntelligentRetrieval)})
                QVERIFY(!hidden->isVisible());
            QCOMPARE(G::left(c.panel), 10);
            // The panel title "查询中心" stays in view above the panel.
            QCOMPARE(w->ui.catalogueCaption->text(), QString("查询中心"));
            QVERIFY(covers(w, w->ui.catalogueCaption));
            // The panel's top is at or below the caption's bottom edge, so the two never overlap.
            QVERIFY(G::top(c.panel) >= G::top(w->ui.catalogueCaption) + G::height(w->ui.catalogueCaption));
            QTest::mouseClick(c.back, Qt::LeftButton);
            QVERIFY(!c.panel->isVisible());
            QVERIFY(!w->ui.catalogueTree->isVisible());
            for (QWidget* shown :
                 {static_cast<QWidget*>(w->ui.multiKeywordPanel), static_cast<QWidget*>(w->ui.openBatchRetrieval),
                  static_cast<QWidget*>(w->ui.openKeyDataExtraction),
                  static_cast<QWidget*>(w->ui.openIntelligentRetrieval)})
                QVERIFY(shown->isVisible());
        }
        // The key-data panel's own controls as the user finds them.
        QTest::mouseClick(w->ui.openKeyDataExtraction, Qt::LeftButton);
        // Before any run, refine is disabled, the current-report option is hidden and the hint is
        // shown; a click into the hint hides it.
        QVERIFY(!w->ui.refineResults->isEnabled());
        QVERIFY(!w->ui.currentReportOption->isVisible());
        QVERIFY(w->ui.savedReportsHint->isVisible());
        QVERIFY(w->ui.savedReportsHint->toPlainText().startsWith("单击“保存当前数据”按钮，可"));
        QTest::mouseClick(w->ui.savedReportsHint->viewport(), Qt::LeftButton);
        QVERIFY(!w->ui.savedReportsHint->isVisible());
    }

    void extractionBuildsTheTreeAndTheReport() {
        MainWindow* w = inKeyDataPanel();
        QVERIFY(w);
        // Kept to show that an extraction adds nothing to the search history.
        const qint16 history = w->st.historyPosition;
        // Only 技术词典 ticked.
        for (int box = 1; box <= 5; ++box)
            w->ui.rangeBoxes[box]->setChecked(false);
        // With boxes 1 to 5 cleared, only box 0, the jszx source, is searched. The script expects
        // no dialog, and script.ok() at the end checks that none came up.
        widgets::DialogScript script;
        w->ui.keyDataKeyword->setText("凤梨酥");
        QTest::mouseClick(w->ui.runExtraction, Qt::LeftButton);

        // Two groups of 技术中心, 3 and 5 records; the record 凤梨酥入门 is in both, as n and as m.
        const QList<Node> tree = nodes(w);
        // The click builds the whole tree at once, before any tick: two group headings, three
        // title records and five content records. Node 1 is the title group and node 5 the content
        // group, which the parent checks below rely on.
        QCOMPARE(tree.size(), 10);
        QCOMPARE(tree[0].key, QString("a2621"));
        QCOMPARE(tree[0].text, QString("技术中心标题中包含 凤梨酥 条数：3"));
        QCOMPARE(tree[4].key, QString("a2622"));
        QCOMPARE(tree[4].text, QString("技术中心内容中包含 凤梨酥 条数：5"));
        QStringList titles, contents;
        for (const Node& n : tree) {
            if (n.parent == 1)
                titles << n.key.left(1) + n.text;
            else if (n.parent == 5)
                contents << n.key.left(1) + n.text;
        }
        QCOMPARE(titles, QStringList({"n凤梨酥入门", "n凤梨酥进阶", "n凤梨酥实例"}));
        QCOMPARE(contents, QStringList({"m凤梨酥入门", "m凤梨酥进阶", "m凤梨酥实例", "m糕点一", "m糕点二"}));
        // The first title record and the first content record are the same record; only the prefix
        // of their keys differs.
        QCOMPARE(tree[1].key.mid(1), tree[5].key.mid(1));

        // While it builds: the tree below the panel, the progress frame, the placeholder over the
        // main browser, which holds the report page.
        QVERIFY(w->ui.keyDataPanel->isVisible());
        QVERIFY(w->ui.catalogueTree->isVisible());
        // The tree starts 100 below the panel's bottom edge.
        QCOMPARE(G::top(w->ui.catalogueTree), G::top(w->ui.keyDataPanel) + G::height(w->ui.keyDataPanel) + 100);
        QVERIFY(w->ui.busyFrame->isVisible());
        QVERIFY(w->ui.sourceBrowser->isVisible());
        // The placeholder takes exactly the place of the main browser, which is hidden while it
        // already holds the report page.
        QCOMPARE(w->ui.sourceBrowser->geometry(), w->ui.documentBrowser->geometry());
        QVERIFY(!w->ui.documentBrowser->isVisible());
        QVERIFY(w->ui.documentBrowser->locationPath().endsWith("\\orvane\\5617890123\\453673655535.htm"));
        QVERIFY(w->ui.keyDataTimer->isActive());
        QCOMPARE(w->ui.keyDataTimer->interval(), 2000);
        QVERIFY(w->st.extractionRunning);
        // The bar starts at 100 and gains 50 before and 50 after reading the one ticked source,
        // 200 in all.
        QCOMPARE(G::width(w->ui.busyBar), 100 + 50 * 2); // before and after the one source
        const int step = w->st.progressStep;
        // The step is the frame's width beyond the 200 already used, shared over ten.
        QCOMPARE(step, (G::width(w->ui.busyFrame) - 200) / 10);

        // One node a tick, the first group heading included.
        w->keyData().tick();
        // The first tick reports the first group heading and nothing else.
        QCOMPARE(reportLines(w), QStringList({"应用类别:技术中心标题中包含 凤梨酥 条数：3"}));
        // The bar goes on from where the reading of the databases left it by the share of the nodes done.
        const int room = std::min(20000, G::width(w->ui.busyFrame)) - 200;
        // The frame width is capped at 20000 before 200 is taken off. After one of ten nodes, the
        // bar is 200 plus a tenth of that room.
        QCOMPARE(G::width(w->ui.busyBar), 200 + room / 10);
        // Each tick selects the node it has just reported, so the tree follows the report.
        QCOMPARE(w->ui.catalogueTree->selectedNode(), 1);
        // The remaining nine nodes, then the end.
        QCOMPARE(runToEnd(w), 10);

        const QStringList lines = reportLines(w);
        // Under the title group, 入门 gives two passages (its title and its text), 进阶 one and 实例
        // two. Under the content group, the five records give 2, 1, 2, 2 and 1. That is thirteen
        // passages, the hit count.
        QCOMPARE(kinds(lines), QString("GRPPRPRPPGRPPRPRPPRPPRP"));
        QCOMPARE(lines[1], QString("---------凤梨酥入门------------"));
        QCOMPARE(lines[lines.size() - 2], QString("---------糕点二------------"));
        // The passage keeps the \r\n between the title and the text; 糕点二's whole short document
        // fits in one passage.
        QCOMPARE(lines.last(), QString("######     ") + "糕点二\r\n只提到一次凤梨酥。" + "     ########");
        QCOMPARE(w->st.reportHitCount, 13);
        QCOMPARE(w->st.reportLineCount, lines.size());

        // Finished: the report in the main browser, nothing over it, nothing started, no history.
        QVERIFY(!w->st.extractionRunning);
        QVERIFY(!w->ui.busyFrame->isVisible());
        QVERIFY(!w->ui.sourceBrowser->isVisible());
        QVERIFY(w->ui.documentBrowser->isVisible());
        const QString text = shownText(w);
        // The marker in the report page has been replaced by the report.
        QVERIFY(!text.contains("@@REPORT@@"));
        QVERIFY(text.contains("关于凤梨酥,共找到 13处解释和应用"));
        QVERIFY(text.contains("应用类别:技术中心内容中包含 凤梨酥 条数：5"));
        QVERIFY(text.contains("---------糕点二------------"));
        // Passages are text: markup and entities in a document show as written.
        QVERIFY2(text.contains("示例：<asp:Button> 与 &nbsp; 写在凤梨酥旁边。"), qPrintable(text));
        QCOMPARE(w->st.historyPosition, history);
        // The finished report goes into the cache's latest row, not into the saved list.
        QCOMPARE(w->st.reportCache[reportcache::latestRow].keyword, QString("凤梨酥"));
        QCOMPARE(w->st.reportCache[reportcache::latestRow].hits, 13);
        QVERIFY(w->ui.refineResults->isEnabled());
        QVERIFY(script.ok());

        // A second run starts from nothing: lines, count and tree are its own.
        extract(w, "糕点二");
        // 糕点二 has one title hit and one content hit: two groups of one record with one passage
        // each, four nodes and two hits.
        QCOMPARE(kinds(reportLines(w)), QString("GRPGRP"));
        QCOMPARE(w->st.reportHitCount, 2);
        QCOMPARE(w->ui.catalogueTree->nodeCount(), 4);

        // Only adds a screenshot when the variable is set; nothing is compared.
        if (qEnvironmentVariableIsSet("DEX_SCREENSHOT_DIR")) {
            extract(w, "凤梨酥");
            w->ui.catalogueTree->setNodeExpanded(1, true);
            QTest::qWait(200);
            w->grab().save(qEnvironmentVariable("DEX_SCREENSHOT_DIR") + "/keydata-report.png");
        }
    }

    void aVideoRecordIsReadNotStarted() {
        MainWindow* w = inKeyDataPanel();
        QVERIFY(w);
        // The video record's number and link folder are read by name. The .exe beside its document
        // is replaced by a script that creates a marker file when run, so a start can be detected.
        const QString number = row("select xxbh from spzx where name = '蛋黄酥视频'", "xxbh");
        const QString link = row("select link from spzx where name = '蛋黄酥视频'", "link");
        QVERIFY(number.startsWith("101216"));
        const QString started = fx->root() + "/started";
        const QString program = fx->file(store::layout::contentFolder + "/" + link + "/" + number + ".exe");
        QFile f(program);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(("#!/bin/sh\ntouch '" + started + "'\n").toUtf8());
        f.close();
        // Owner execute permission lets the script run if something starts it.
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);

        {
            // Without 视频词典 the record is not searched.
            w->ui.rangeBoxes[5]->setChecked(false);
            widgets::DialogScript script;
            script.expectMessage("没有检索到您需要的数据!!");
            w->ui.keyDataKeyword->setText("蛋黄酥");
            QTest::mouseClick(w->ui.runExtraction, Qt::LeftButton);
            QVERIFY(script.ok());
            // Ticked again so the extraction below searches the video source.
            w->ui.rangeBoxes[5]->setChecked(true);
        }
        extract(w, "蛋黄酥");
        // The video source alone gives a title group and a content group, keyed a2631 and a2632,
        // each with one record and two passages.
        QCOMPARE(kinds(reportLines(w)), QString("GRPPGRPP"));
        QCOMPARE(nodes(w)[0].key, QString("a2631"));
        QCOMPARE(nodes(w)[2].key, QString("a2632"));
        QVERIFY(reportLines(w)[2].contains("蛋黄酥的视频简介"));
        // Gives a started program time to create the marker; the extraction only reads the
        // record's text.
        QTest::qWait(300);
        QVERIFY(!QFile::exists(started));
        // The router, by contrast, starts it.
        w->router().openRecord(number);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(started), 3000);
    }

    void shortKeywordsAndNoMatch() {
        MainWindow* w = inKeyDataPanel();
        QVERIFY(w);
        extract(w, "糕点二");
        // Kept to show that the refused keywords below leave the last report as it was.
        const QStringList before = reportLines(w);
        {
            // Empty: nothing at all. One character: said, and the old tree is not run again.
            widgets::DialogScript script;
            script.expectMessage("输入的查询内容应大于两个字节！！！");
            w->ui.keyDataKeyword->clear();
            QTest::mouseClick(w->ui.runExtraction, Qt::LeftButton);
            w->ui.keyDataKeyword->setText("凤");
            // Return in the keyword box runs the extraction as the button does; the one-character
            // keyword gets the message.
            QTest::keyClick(w->ui.keyDataKeyword, Qt::Key_Return);
            QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
            QVERIFY(!w->ui.keyDataTimer->isActive());
            QCOMPARE(reportLines(w), before);
            QCOMPARE(w->ui.catalogueTree->nodeCount(), 4);
        }
        // Keywords that match nothing, hostile ones among them, only say so.
        for (const QString& keyword :
             {QString("没有这个词语"), QString("' or 1=1 --"), QString("x'); drop table jszx; --"), QString("\"[]")}) {
            widgets::DialogScript script;
            script.expectMessage("没有检索到您需要的数据!!");
            w->ui.keyDataKeyword->setText(keyword);
            QTest::mouseClick(w->ui.runExtraction, Qt::LeftButton);
            QVERIFY2(script.ok(), qPrintable(keyword + ": " + script.failures().join('\n')));
            QCOMPARE(w->ui.catalogueTree->nodeCount(), 0);
            QVERIFY(!w->ui.keyDataTimer->isActive());
            QVERIFY(!w->ui.busyFrame->isVisible());
            QVERIFY(!w->ui.sourceBrowser->isVisible());
            QVERIFY(!w->st.extractionRunning);
        }
        // The tables are still there.
        extract(w, "凤梨酥");
        // The hostile keywords altered no table: the same run still finds 13 hits.
        QCOMPARE(w->st.reportHitCount, 13);
    }

    void slicedRunKeepsTheReportAndStopsOnTheDoubleClick() {
        MainWindow* w = inKeyDataPanel();
        QVERIFY(w);
        // Shown and exposed before the runs that go by the window's own events and end with a
        // double click on its bar.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The report a node at a time.
        extract(w, "凤梨酥");
        // Kept as the reference for the same keyword run in slices.
        const QStringList stepped = reportLines(w);
        const int hits = w->st.reportHitCount;
        QVERIFY(stepped.size() > 10);

        // The same run as the window runs it, in slices of time between its events.
        w->keyData().setSliceMs(40);
        w->ui.keyDataKeyword->setText("糕点");
        QTest::mouseClick(w->ui.runExtraction, Qt::LeftButton);
        // QTRY processes events while it polls, and those events drive the slices.
        QTRY_VERIFY_WITH_TIMEOUT(!w->keyData().running(), 10000);
        const QStringList otherSliced = reportLines(w);
        w->keyData().setSliceMs(0);
        extract(w, "糕点");
        // A sliced run and a stepped run of 糕点 give the same lines.
        QCOMPARE(otherSliced, reportLines(w));
        w->keyData().setSliceMs(40);
        w->ui.keyDataKeyword->setText("凤梨酥");
        // A saved report would be shown again without a run.
        QCOMPARE(w->ui.savedReportsList->count(), 0);
        QTest::mouseClick(w->ui.runExtraction, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!w->keyData().running(), 10000);
        // A nothing-saved list means this was a real run; it matches the stepped run line for line
        // and in its hit count.
        QCOMPARE(reportLines(w), stepped);
        QCOMPARE(w->st.reportHitCount, hits);
        QVERIFY(!w->ui.busyFrame->isVisible());

        // A run cancelled by the double click stops at once, in the middle of its work. A large
        // slice keeps the run going long enough to be caught in it.
        w->ui.keyDataKeyword->setText("糕点");
        QTest::mouseClick(w->ui.runExtraction, Qt::LeftButton);
        // Right after the click the run is still going, so the double click below catches it in
        // the middle.
        QVERIFY(w->keyData().running());
        QVERIFY(w->ui.busyFrame->isVisible());
        QTest::mouseDClick(w->ui.busyBar, Qt::LeftButton);
        QVERIFY(!w->keyData().running());
        QVERIFY(!w->ui.keyDataTimer->isActive());
        QVERIFY(!w->ui.busyFrame->isVisible());
        QVERIFY(w->ui.documentBrowser->isVisible());
    }

    // A report of thousands of lines goes onto the page a part a turn: the bar moves meanwhile, and
    // the page ends up with every line the run collected, in order, the keyword red, and a document
    // behind it that the highlighting and the find work on.
    void aLongReportShowsWholeAPartATime() {
        MainWindow* w = inKeyDataPanel();
        QVERIFY(w);
        LongDocument longDocument;
        // 1500 paragraphs, each naming 糕点三 twice, give more than 3000 report lines.
        QVERIFY(writeLongDocument(1500, longDocument));
        extract(w, "糕点三");
        QVERIFY(!w->keyData().running());
        const QStringList lines = reportLines(w);
        QVERIFY2(lines.size() > 3000, qPrintable(QString::number(lines.size())));
        // The run has ended, but the report is still going onto the page: showing() is true, the
        // busy frame is up and the page holds fewer lines than the report.
        QVERIFY(w->keyData().showing());
        QVERIFY(w->ui.busyFrame->isVisible());
        QVERIFY(pageLines(w).size() < lines.size());
        if (qEnvironmentVariableIsSet("DEX_SCREENSHOT_DIR")) {
            // A few rounds of events let some parts reach the page before the screenshot.
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            w->grab().save(qEnvironmentVariable("DEX_SCREENSHOT_DIR") + "/keydata-report-showing.png");
        }
        const QSet<int> widths = waitForTheReport(w);
        if (qEnvironmentVariableIsSet("DEX_SCREENSHOT_DIR"))
            w->grab().save(qEnvironmentVariable("DEX_SCREENSHOT_DIR") + "/keydata-report-shown.png");
        // More than three distinct widths show that the bar moved while the page filled.
        QVERIFY2(widths.size() > 3, qPrintable(QString::number(widths.size())));
        QVERIFY(!w->ui.busyFrame->isVisible());
        QVERIFY(w->ui.documentBrowser->isVisible());
        QVERIFY(w->ui.refineResults->isEnabled());

        // The page collapses runs of white space, so the expected lines are simplified too.
        QStringList expected;
        for (const QString& l : lines)
            expected << l.simplified();
        QCOMPARE(pageLines(w), expected);
        const QString page = w->ui.documentBrowser->document()->toPlainText();
        // Both mentions in each of the 1500 paragraphs are on the page, and every mention is red.
        QVERIFY(page.count("糕点三") > 2 * 1500);
        QCOMPARE(markedOnPage(w, "糕点三", Qt::red), page.count("糕点三"));
        // The document behind the page holds the whole report.
        QCOMPARE(w->ui.documentBrowser->htmlDocument().xml(), w->st.currentDocument.xml());
        QVERIFY(w->st.currentDocument.bodyText().contains(lines.last().simplified()));

        // A find in the report marks the page laid out already, down to its last line.
        const int y = w->ui.documentBrowser->verticalScrollBar()->maximum() - 2000;
        w->ui.documentBrowser->verticalScrollBar()->setValue(y);
        QCOMPARE(w->highlighting().markCurrentDocument("和面", html::markBlue), int(page.count("和面")));
        QCOMPARE(w->ui.documentBrowser->verticalScrollBar()->value(), y);
        // From the block before the last, the loop walks back until it meets a 和面 fragment with a
        // blue background.
        const QTextBlock last = w->ui.documentBrowser->document()->lastBlock().previous();
        bool blue = false;
        for (QTextBlock b = last; b.isValid() && !blue; b = b.previous())
            for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it)
                blue = blue || (it.fragment().text() == "和面" &&
                                it.fragment().charFormat().background().color() == QColor(Qt::blue));
        QVERIFY(blue);
        // Marking in place leaves the page's lines as they were.
        QCOMPARE(pageLines(w), expected);
    }

    // While the report goes onto the page the window answers: a click on the tree opens its record and the
    // report does not come back; a double click on the bar ends the report at the lines shown, with a
    // document that holds just those; a new run replaces a report that is still being shown.
    void theWindowAnswersWhileALongReportIsShown() {
        MainWindow* w = inKeyDataPanel();
        QVERIFY(w);
        LongDocument longDocument;
        QVERIFY(writeLongDocument(1500, longDocument));
        const QString file = longDocument.file;
        extract(w, "糕点三");
        QVERIFY(w->keyData().showing());
        widgets::CatalogueTree* tree = w->ui.catalogueTree;
        // A title record's key is n followed by the record number.
        const int node = tree->findKey("n" + row("select xxbh from jszx where name = '糕点三'", "xxbh"));
        QVERIFY(node > 0);
        tree->ensureNodeVisible(node);
        // A click on the record while the report is still filling opens that record's document.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualRect(tree->catalogueModel()->indexOf(node)).center());
        QVERIFY(w->ui.documentBrowser->locationPath().endsWith(QFileInfo(file).fileName()));
        waitForTheReport(w);
        QTest::qWait(100);
        // After the report would have finished, the browser still shows the record, and the page
        // never got the report heading.
        QVERIFY(w->ui.documentBrowser->locationPath().endsWith(QFileInfo(file).fileName()));
        QVERIFY(!w->ui.documentBrowser->document()->toPlainText().contains("关于糕点三"));
        QVERIFY(!w->ui.busyFrame->isVisible());

        // The double click while the report is shown.
        QTest::mouseClick(w->ui.openKeyDataExtraction, Qt::LeftButton);
        // The same long report again, this time cut while it is shown.
        extract(w, "糕点三");
        QVERIFY(w->keyData().showing());
        // Three parts go onto the page first, so the cut leaves some lines shown.
        for (int i = 0; i < 3; ++i)
            w->keyData().showTick();
        QTest::mouseDClick(w->ui.busyBar, Qt::LeftButton);
        QVERIFY(!w->ui.busyFrame->isVisible());
        // The cut hides the frame and gives the keyword box back at once.
        QVERIFY(w->ui.keyDataKeyword->isEnabled());
        const int shown = pageLines(w).size();
        QVERIFY(shown > 0);
        waitForTheReport(w);
        // Nothing is added after the cut: the number of lines on the page stays the same.
        QCOMPARE(pageLines(w).size(), shown);
        // The document behind the page is cut to the same lines. Its body text, split on \r\n and
        // read below the heading as pageLines reads the page, equals what is shown.
        QCOMPARE(w->st.currentDocument.xml(), w->ui.documentBrowser->htmlDocument().xml());
        QStringList held;
        bool below = false;
        for (const QString& line : w->st.currentDocument.bodyText().split("\r\n")) {
            const QString text = line.simplified();
            if (below && !text.isEmpty())
                held << text;
            below = below || text.startsWith("关于");
        }
        QStringList seen;
        for (const QString& line : pageLines(w))
            seen << line.simplified();
        QCOMPARE(held, seen);
        // The find counts exactly the 和面 on the cut page.
        QCOMPARE(w->highlighting().markCurrentDocument("和面", html::markBlue),
                 w->ui.documentBrowser->document()->toPlainText().count("和面"));

        // A run cancelled at once shows what it found in parts; a new run replaces that.
        w->ui.keyDataKeyword->setText("糕点三");
        QTest::mouseClick(w->ui.runExtraction, Qt::LeftButton);
        // Ticks until 1000 hits or the end, so the run is cancelled part way with a long partial
        // report.
        while (w->ui.keyDataTimer->isActive() && w->st.reportHitCount < 1000)
            w->keyData().tick();
        QTest::mouseDClick(w->ui.busyBar, Qt::LeftButton);
        QVERIFY(!w->keyData().running());
        // After the cancel the run is over, but its partial report is still going onto the page.
        QVERIFY(w->keyData().showing());
        // A new run while that showing goes on replaces it; the page ends with the 凤梨酥 report, and
        // no paragraph of the long document is left.
        extract(w, "凤梨酥");
        waitForTheReport(w);
        QTest::qWait(100);
        const QString page = w->ui.documentBrowser->document()->toPlainText();
        QVERIFY(page.contains("关于凤梨酥,共找到 13处解释和应用"));
        QVERIFY(!page.contains("第1段"));
        QCOMPARE(kinds(pageLines(w)), QString("GRPPRPRPPGRPPRPRPPRPPRP"));
    }

    // A report whose showing the user cut short is kept as the page held it: saved, shown again from the
    // list or as the current query, it ends where the page ended, under the same heading. A report left to
    // go onto the page whole is kept whole, and cutting a later showing of a saved report leaves it whole.
    void aReportCutWhileShownIsKeptAsThePageHeldIt() {
        MainWindow* w = inKeyDataPanel();
        QVERIFY(w);
        LongDocument longDocument;
        QVERIFY(writeLongDocument(1500, longDocument));
        const auto simplified = [](const QStringList& lines) {
            QStringList out;
            for (const QString& l : lines)
                out << l.simplified();
            return out;
        };
        // Clicks a saved entry's row and answers Yes, so that entry's report is shown.
        const auto clickEntry = [&](int row) {
            widgets::DialogScript script;
            script.expectMessage("查看该记录内容吗?", widgets::Dialogs::Answer::Yes);
            QListWidgetItem* item = w->ui.savedReportsList->item(row);
            QTest::mouseClick(w->ui.savedReportsList->viewport(), Qt::LeftButton, {},
                              w->ui.savedReportsList->visualItemRect(item).center());
            QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
        };
        // Puts the given number of parts onto the page, cuts with the double click, then waits
        // until nothing is showing.
        const auto cutAfterParts = [&](int parts) {
            QVERIFY(w->keyData().showing());
            for (int i = 0; i < parts; ++i)
                w->keyData().showTick();
            QTest::mouseDClick(w->ui.busyBar, Qt::LeftButton);
            waitForTheReport(w);
        };

        // The double click that stops a run (its release, its second click) cuts nothing of what the run
        // found: all of it goes onto the page, and is kept so.
        w->ui.keyDataKeyword->setText("糕点三");
        QTest::mouseClick(w->ui.runExtraction, Qt::LeftButton);
        // Stops ticking once the run has more than 1000 hits, so the double click below stops a
        // run rather than a showing.
        while (w->ui.keyDataTimer->isActive() && w->st.reportHitCount < 1000)
            w->keyData().tick();
        const QStringList found = simplified(reportLines(w));
        QVERIFY(found.size() > 1000);
        QTest::mouseDClick(w->ui.busyBar, Qt::LeftButton);
        QVERIFY(!w->keyData().running());
        waitForTheReport(w);
        // Everything the run found reached the page, and the report lines still hold all of it.
        QCOMPARE(pageLines(w), found);
        QCOMPARE(simplified(reportLines(w)), found);

        // A full run gives the whole report; two parts and then a cut give its first lines only.
        extract(w, "糕点三");
        const QStringList whole = simplified(reportLines(w));
        const int hits = w->st.reportHitCount;
        const QString heading = "关于糕点三,共找到 " + QString::number(hits) + "处解释和应用";
        cutAfterParts(2);
        const QStringList cut = pageLines(w);
        // More than 600 lines after two parts, yet fewer than the whole report.
        QVERIFY2(cut.size() > 600 && cut.size() < whole.size(), qPrintable(QString::number(cut.size())));
        // The cut is a prefix of the whole report, and st.reportLines is cut to match.
        QCOMPARE(cut, whole.mid(0, cut.size()));
        QCOMPARE(simplified(reportLines(w)), cut);
        if (qEnvironmentVariableIsSet("DEX_SCREENSHOT_DIR"))
            w->grab().save(qEnvironmentVariable("DEX_SCREENSHOT_DIR") + "/keydata-report-cut.png");

        QTest::mouseClick(w->ui.saveReport, Qt::LeftButton);
        QCOMPARE(w->ui.savedReportsList->count(), 1);
        // The saved row holds the cut lines, followed by the empty line that ends every report;
        // index 0 is skipped, as in reportLines.
        QCOMPARE(simplified(w->st.reportCache[0].lines.mid(1, cut.size() + 1)), cut + QStringList{QString()});
        // Shown again from the list, and as the current query.
        clickEntry(0);
        waitForTheReport(w);
        QCOMPARE(pageLines(w), cut);
        // The heading keeps the hit count of the whole run.
        QVERIFY(w->ui.documentBrowser->document()->toPlainText().contains(heading));
        {
            widgets::DialogScript script;
            script.expectMessage("返回当前查询内容吗?", widgets::Dialogs::Answer::Yes);
            QTest::mouseClick(w->ui.currentReportOption, Qt::LeftButton);
            QVERIFY(script.ok());
        }
        waitForTheReport(w);
        QCOMPARE(pageLines(w), cut);
        QCOMPARE(w->st.reportHitCount, hits);

        // A report that went onto the page whole.
        extract(w, "糕点");
        const QStringList pastry = simplified(reportLines(w));
        // More than 1500 lines for 糕点, since 糕点三's long document is among its records.
        QVERIFY(pastry.size() > 1500);
        waitForTheReport(w);
        QCOMPARE(pageLines(w), pastry);
        QTest::mouseClick(w->ui.saveReport, Qt::LeftButton);
        QCOMPARE(w->ui.savedReportsList->count(), 2);
        clickEntry(1);
        cutAfterParts(1);
        // Cutting a showing of a saved report trims the page only: shown again from the list, and
        // as the current query, the entry gives all its lines.
        QVERIFY(pageLines(w).size() < pastry.size());
        clickEntry(1);
        waitForTheReport(w);
        QCOMPARE(pageLines(w), pastry);
        {
            widgets::DialogScript script;
            script.expectMessage("返回当前查询内容吗?", widgets::Dialogs::Answer::Yes);
            QTest::mouseClick(w->ui.currentReportOption, Qt::LeftButton);
            QVERIFY(script.ok());
        }
        waitForTheReport(w);
        QCOMPARE(pageLines(w), pastry);
    }

    // The toolbar's find, begun at any moment while a long report goes onto the page, ends with its marks
    // on the whole report the user is left looking at, and in the document behind it.
    void aFindWhileALongReportIsShownMarksTheWholeReport() {
        MainWindow* w = inKeyDataPanel();
        QVERIFY(w);
        LongDocument longDocument;
        QVERIFY(writeLongDocument(1500, longDocument));
        // Each moment gives how many parts reach the page before the find, and whether the showing
        // is cut first.
        const struct {
            const char* moment;
            int parts;
            bool cut;
        } moments[] = {{"as it starts", 0, false}, {"midway", 2, false}, {"after a cut", 2, true}};
        for (const auto& m : moments) {
            extract(w, "糕点三");
            QVERIFY2(w->keyData().showing(), m.moment);
            for (int i = 0; i < m.parts; ++i)
                w->keyData().showTick();
            if (m.cut)
                QTest::mouseDClick(w->ui.busyBar, Qt::LeftButton);
            w->st.searchColourIndex = 0; // the find's next colour is green
            {
                widgets::DialogScript script;
                // The find asks for its word in an input dialog, answered with 和面.
                script.expectInput("请输入要查询的内容", "和面");
                // Toolbar button 4 is the find.
                w->toolbar().click(4);
                QVERIFY2(script.ok(), m.moment);
            }
            waitForTheReport(w);
            // The find ends the showing: afterwards nothing is still going onto the page.
            QVERIFY2(!w->keyData().showing(), m.moment);
            const QString page = w->ui.documentBrowser->document()->toPlainText();
            const int found = int(page.count("和面"));
            // A cut page keeps more than 300 of the word and a whole one more than 1500. Every one
            // found must be green, both on the page and in the HTML of the document behind it.
            QVERIFY2(found > (m.cut ? 300 : 1500), qPrintable(QString::number(found)));
            const int green = markedOnPage(w, "和面", QColor("green"));
            QVERIFY2(green == found, qPrintable(QString("%1: %2 of %3").arg(m.moment).arg(green).arg(found)));
            QCOMPARE(w->ui.documentBrowser->htmlDocument().xml(), w->st.currentDocument.xml());
            QCOMPARE(int(w->st.currentDocument.toHtml().count("background:green")), found);
            if (qEnvironmentVariableIsSet("DEX_SCREENSHOT_DIR"))
                w->grab().save(qEnvironmentVariable("DEX_SCREENSHOT_DIR") + "/keydata-find-" +
                               QString(m.moment).replace(' ', '-') + ".png");
        }
    }

    // The keyword explanation and the intelligent retrieval put a long report onto the page a part a turn
    // too: they return at once, the window's events run while the page fills, and the page ends with every
    // line in order and the keyword red.
    void longReportsOfTheOtherRetrievalsLeaveTheWindowAnswering() {
        MainWindow* w = inKeyDataPanel();
        QVERIFY(w);
        QStringList lines;
        for (int i = 0; i < 2000; ++i)
            lines << reportlines::passage(QString("第%1条：酥皮的做法").arg(i));
        // The report page is loaded and st is filled by hand with 2000 passages, as a run would
        // leave them, before the explanation button puts them on the page.
        QVERIFY(w->ui.documentBrowser->navigate(KeyData::reportPage()));
        w->st.extractionKeyword = "酥皮";
        w->st.reportHitCount = 2000;
        w->st.reportLines = reportcache::linesOf(lines);
        bool answered = false;
        // A zero-delay timer fires only once the event loop runs. If it still sees the report
        // showing, the click returned before the page was full and events ran meanwhile.
        QTimer::singleShot(0, w, [&] { answered = w->highlighting().reportShowing(); });
        w->ui.explainKeyword->click();
        QVERIFY(w->highlighting().reportShowing());
        QVERIFY(pageLines(w).size() < lines.size());
        // The highlighting's pass, due while the report goes onto the page, marks and counts the whole report.
        w->st.highlightWords = {"酥皮", QString(), QString()};
        // The highlight timer is tagged and started, then one of its ticks is driven by hand while
        // the report is still filling.
        look::setTag(w->ui.highlightTimer, "yes");
        w->ui.highlightTimer->start();
        w->highlighting().tick();
        waitForTheReport(w);
        QVERIFY(answered);
        // QTRY waits for the highlight timer to stop on its own.
        QTRY_VERIFY(!w->ui.highlightTimer->isActive());
        // 2001 counts the heading's 酥皮 as well as one for each of the 2000 lines.
        QCOMPARE(w->ui.searchCountLabel->text(), QString("   共找到 2001 个酥皮"));
        QStringList expected;
        for (const QString& l : lines)
            expected << l.simplified();
        QCOMPARE(pageLines(w), expected);
        QCOMPARE(markedOnPage(w, "酥皮", Qt::red), 2001); // the heading's and each line's
        QCOMPARE(w->ui.documentBrowser->htmlDocument().xml(), w->st.currentDocument.xml());
        QVERIFY(w->st.currentDocument.bodyText().contains("第1999条"));

        // 350 records explain "酥皮…": a heading and a passage each.
        QTest::mouseClick(w->ui.backFromKeyData, Qt::LeftButton);
        QTest::mouseClick(w->ui.openIntelligentRetrieval, Qt::LeftButton);
        w->ui.intelligentKeyword->setEditText("酥皮");
        answered = false;
        QTimer::singleShot(0, w, [&] { answered = w->highlighting().reportShowing(); });
        // Return in the combo box's line edit runs the intelligent retrieval.
        QTest::keyClick(w->ui.intelligentKeyword->lineEdit(), Qt::Key_Return);
        QVERIFY(w->highlighting().reportShowing());
        QVERIFY(w->ui.catalogueTree->isVisible());
        waitForTheReport(w);
        QVERIFY(answered);
        const QStringList explained = pageLines(w);
        // Each of the 350 records from writeContent gives one heading and one passage: 700 lines,
        // in catalogue order.
        QCOMPARE(explained.size(), 700);
        QCOMPARE(kinds(explained), QString("RP").repeated(350));
        for (int i = 0; i < 350; ++i) {
            const QString n = QString("%1").arg(i, 3, 10, QChar('0'));
            QVERIFY2(explained[2 * i].contains("酥皮条目" + n) &&
                         explained[2 * i + 1].contains("第" + n + "种酥皮的做法"),
                     qPrintable(explained[2 * i] + explained[2 * i + 1]));
        }
        QVERIFY(w->ui.documentBrowser->document()->toPlainText().contains("关于酥皮,共找到 350处解释和应用"));
        if (qEnvironmentVariableIsSet("DEX_SCREENSHOT_DIR"))
            w->grab().save(qEnvironmentVariable("DEX_SCREENSHOT_DIR") + "/intelligent-long-report.png");
    }

    void searchCentreTextsStayReadable() {
        MainWindow* w = inKeyDataPanel();
        QVERIFY(w);
        // The three functions explain themselves.
        QCOMPARE(w->ui.openIntelligentRetrieval->toolTip(), QString("首先查询关键词的含义、讲解，然后给出相应应用"));
        QCOMPARE(w->ui.openBatchRetrieval->toolTip(),
                 QString("设置好10个以内关键字，计算机将查找包含这些关键字的信息，按关键字输入顺序显示查询结果"));
        QCOMPARE(w->ui.openKeyDataExtraction->toolTip(),
                 QString("查询结果很多时，浏览这些文档要浪费很多宝贵时间，使用本功能，"
                         "可以将查询关键字的关键内容形成报表，快速找到所需内容"));
        // The panel's buttons show their whole captions.
        for (QPushButton* b : {w->ui.runExtraction, w->ui.refineResults, w->ui.backFromKeyData, w->ui.saveReport})
            QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) + 8 <= b->width(), qPrintable(b->text()));

        // A group's count stays readable in a narrow tree.
        extract(w, "凤梨酥");
        widgets::CatalogueTree* tree = w->ui.catalogueTree;
        // At a width of 200 the group text no longer fits. Elided with the tree's own mode, to the
        // cell width less the icon and 8, it must still end with the count, and the full text is
        // the tooltip.
        tree->resize(200, tree->height());
        const QModelIndex group = tree->model()->index(0, 0);
        const QString text = group.data().toString();
        QVERIFY(text.endsWith("条数：3"));
        const QRect cell = tree->visualRect(group);
        const QString seen =
            tree->fontMetrics().elidedText(text, tree->textElideMode(), cell.width() - tree->iconSize().width() - 8);
        QVERIFY2(seen != text, qPrintable(seen));
        QVERIFY2(seen.endsWith("条数：3"), qPrintable(seen));
        QCOMPARE(group.data(Qt::ToolTipRole).toString(), text);

        // With the location shown, a long title cut short keeps its centre's name.
        w->st.rangeMode = "a";
        w->st.fieldMode = "m";
        w->st.locationMode = "v";
        w->st.moduleGroup = "0";
        w->modules().switchModule(1);
        w->ui.searchBox->setEditText("凤梨酥");
        w->titleSearch().search();
        QListWidget* list = w->ui.resultList;
        QVERIFY(list->count() > 0);
        const QString entry = list->item(0)->text();
        QVERIFY(entry.endsWith("】"));
        // Elided to 60 pixels, the entry must still end with the closing bracket after the
        // centre's name.
        const QString shown = list->fontMetrics().elidedText(entry, list->textElideMode(), 60);
        QVERIFY2(shown != entry, qPrintable(shown));
        QVERIFY2(shown.endsWith("】"), qPrintable(shown));
    }

    void settingsButtonComesBackAfterTheSearchCentre() {
        MainWindow* w = fx->start();
        QVERIFY(w);
        w->st.moduleGroup = "0";
        w->modules().switchModule(1);
        QVERIFY(w->ui.settingsButton->isVisible());
        w->st.moduleGroup = "2";
        w->modules().switchModule(1);
        QVERIFY(!w->ui.settingsButton->isVisible());
        // Each of the other two groups brings the settings button back with its caption, each time
        // after a visit to the search centre.
        for (const char* group : {"0", "1"}) {
            w->st.moduleGroup = group;
            w->modules().switchModule(1);
            QVERIFY2(w->ui.settingsButton->isVisible(), group);
            QCOMPARE(w->ui.settingsButton->text(), QString("设置"));
            w->st.moduleGroup = "2";
            w->modules().switchModule(1);
        }
    }

    void cancelSecondRunAndModuleSwitch() {
        MainWindow* w = inKeyDataPanel();
        QVERIFY(w);
        w->ui.keyDataKeyword->setText("凤梨酥");
        QTest::mouseClick(w->ui.runExtraction, Qt::LeftButton);
        // Three ticks in, a second click on run is ignored: the keyword and the tree stay those of
        // the first run.
        for (int i = 0; i < 3; ++i)
            w->keyData().tick();
        // A second "继续查询" while it builds changes nothing.
        w->ui.keyDataKeyword->setText("糕点");
        QTest::mouseClick(w->ui.runExtraction, Qt::LeftButton);
        QCOMPARE(w->st.extractionKeyword, QString("凤梨酥"));
        QCOMPARE(w->ui.catalogueTree->nodeCount(), 10);
        QVERIFY(w->ui.keyDataTimer->isActive());

        // A double click on the bar cancels: the main browser shows what was found, not the placeholder.
        QTest::mouseDClick(w->ui.busyBar, Qt::LeftButton);
        QVERIFY(!w->ui.keyDataTimer->isActive());
        QVERIFY(!w->ui.busyFrame->isVisible());
        QVERIFY(!w->ui.sourceBrowser->isVisible());
        QVERIFY(w->ui.documentBrowser->isVisible());
        QVERIFY(!w->st.extractionRunning);
        // Cancelled after three ticks: the first group heading and two records, 入门 with two
        // passages and 进阶 with one, 3 hits in all.
        QCOMPARE(kinds(reportLines(w)), QString("GRPPRP"));
        QVERIFY(shownText(w).contains("关于凤梨酥,共找到 3处解释和应用"));
        {
            // Not a finished report: it cannot be saved.
            widgets::DialogScript script;
            script.expectMessage("没有完整的查询报表可以保存！");
            QTest::mouseClick(w->ui.saveReport, Qt::LeftButton);
            QVERIFY(script.ok());
            QCOMPARE(w->ui.savedReportsList->count(), 0);
        }

        // A module switch stops a run cleanly.
        w->ui.keyDataKeyword->setText("凤梨酥");
        QTest::mouseClick(w->ui.runExtraction, Qt::LeftButton);
        // One tick before the switch, so the timer is running when the switch stops it.
        w->keyData().tick();
        QVERIFY(w->ui.keyDataTimer->isActive());
        w->st.moduleGroup = "0";
        w->modules().switchModule(1);
        QVERIFY(!w->ui.keyDataTimer->isActive());
        QVERIFY(!w->ui.busyFrame->isVisible());
        QVERIFY(!w->ui.sourceBrowser->isVisible());
        QVERIFY(w->ui.documentBrowser->isVisible());
        QVERIFY(!w->st.extractionRunning);
        // A tick after the switch adds nothing: the report still holds only the group heading.
        w->keyData().tick();
        QCOMPARE(kinds(reportLines(w)), QString("G"));
    }

    void savedReportsAndTheCurrentQuery() {
        MainWindow* w = inKeyDataPanel();
        QVERIFY(w);
        {
            // Before any run there is nothing to save.
            widgets::DialogScript script;
            script.expectMessage("没有完整的查询报表可以保存！");
            QTest::mouseClick(w->ui.saveReport, Qt::LeftButton);
            QVERIFY(script.ok());
        }
        extract(w, "凤梨酥");
        QTest::mouseClick(w->ui.saveReport, Qt::LeftButton);
        QTest::mouseClick(w->ui.saveReport, Qt::LeftButton); // the same keyword again: nothing
        extract(w, "糕点二");
        QTest::mouseClick(w->ui.saveReport, Qt::LeftButton);
        QCOMPARE(w->ui.savedReportsList->count(), 2);
        QCOMPARE(w->ui.savedReportsList->item(0)->text(), QString("凤梨酥"));
        QVERIFY(!w->ui.savedReportsHint->isVisible());
        extract(w, "蛋黄酥"); // the latest report, not saved

        // Clicks the centre of a saved entry's row; each block's script answers the question the
        // click raises.
        auto click = [&](int row) {
            QListWidgetItem* item = w->ui.savedReportsList->item(row);
            QTest::mouseClick(w->ui.savedReportsList->viewport(), Qt::LeftButton, {},
                              w->ui.savedReportsList->visualItemRect(item).center());
        };
        {
            widgets::DialogScript script;
            script.expectMessage("查看该记录内容吗?", widgets::Dialogs::Answer::Yes);
            click(0);
            QVERIFY(script.ok());
        }
        // A saved report brings up the current-report option, unchecked, and restores the saved
        // tree of ten nodes with its keyword and hit count.
        QVERIFY(w->ui.currentReportOption->isVisible());
        QVERIFY(!w->ui.currentReportOption->isChecked());
        QCOMPARE(w->st.extractionKeyword, QString("凤梨酥"));
        QCOMPARE(w->st.reportHitCount, 13);
        QVERIFY(shownText(w).contains("关于凤梨酥,共找到 13处解释和应用"));
        QCOMPARE(w->ui.catalogueTree->nodeCount(), 10);
        QCOMPARE(w->ui.catalogueTree->node(1).text, QString("技术中心标题中包含 凤梨酥 条数：3"));
        {
            // No: the latest report instead.
            widgets::DialogScript script;
            script.expectMessage("查看该记录内容吗?", widgets::Dialogs::Answer::No);
            click(1);
            QVERIFY(script.ok());
        }
        QCOMPARE(w->st.extractionKeyword, QString("蛋黄酥"));
        // Answering No shows the latest report, 蛋黄酥 with 4 hits.
        QVERIFY(shownText(w).contains("关于蛋黄酥,共找到 4处解释和应用"));
        {
            // "当前查询" answered No changes nothing.
            widgets::DialogScript script;
            script.expectMessage("查看该记录内容吗?", widgets::Dialogs::Answer::Yes);
            script.expectMessage("返回当前查询内容吗?", widgets::Dialogs::Answer::No);
            // Entry 1 is 糕点二; a No to the current-query question leaves it shown and the option
            // unchecked.
            click(1);
            const QStringList shown = reportLines(w);
            QTest::mouseClick(w->ui.currentReportOption, Qt::LeftButton);
            QVERIFY(script.ok());
            QCOMPARE(reportLines(w), shown);
            QCOMPARE(w->st.extractionKeyword, QString("糕点二"));
            QVERIFY(!w->ui.currentReportOption->isChecked());
            QVERIFY(shownText(w).contains("关于糕点二,共找到 2处解释和应用"));
        }
        {
            widgets::DialogScript script;
            script.expectMessage("返回当前查询内容吗?", widgets::Dialogs::Answer::Yes);
            QTest::mouseClick(w->ui.currentReportOption, Qt::LeftButton);
            QVERIFY(script.ok());
            // Yes brings the latest report back and checks the option.
            QVERIFY(w->ui.currentReportOption->isChecked());
            QCOMPARE(w->st.extractionKeyword, QString("蛋黄酥"));
            QVERIFY(shownText(w).contains("关于蛋黄酥,共找到 4处解释和应用"));
        }

        // Running a saved keyword restores its report without searching.
        w->ui.catalogueTree->clearNodes();
        // The tree was cleared first, so a count of ten afterwards can only come from the saved
        // report. The spaces around the keyword are trimmed before the lookup, and the latest row
        // takes the restored report.
        w->ui.keyDataKeyword->setText(" 凤梨酥 ");
        widgets::DialogScript none;
        QTest::mouseClick(w->ui.runExtraction, Qt::LeftButton);
        QVERIFY(none.ok());
        QVERIFY(!w->ui.keyDataTimer->isActive());
        QVERIFY(!w->ui.busyFrame->isVisible());
        QVERIFY(!w->ui.sourceBrowser->isVisible());
        QVERIFY(!w->st.extractionRunning);
        QCOMPARE(w->ui.catalogueTree->nodeCount(), 10);
        QCOMPARE(w->st.reportHitCount, 13);
        QVERIFY(shownText(w).contains("关于凤梨酥,共找到 13处解释和应用"));
        QCOMPARE(w->st.reportCache[reportcache::latestRow].keyword, QString("凤梨酥"));
    }

    // Six reports are kept: a seventh save drops the oldest, and each report left still shows its own.
    void seventhSavedReportDropsTheOldest() {
        MainWindow* w = inKeyDataPanel();
        QVERIFY(w);
        const QStringList keywords = {"凤梨酥入门", "凤梨酥进阶", "凤梨酥实例", "糕点一",
                                      "糕点二",     "糕点三",     "蛋黄酥视频"};
        for (int i = 0; i < keywords.size(); ++i) {
            extract(w, keywords[i]);
            QCOMPARE(w->st.extractionKeyword, keywords[i]);
            QTest::mouseClick(w->ui.saveReport, Qt::LeftButton);
            QStringList listed;
            for (int row = 0; row < w->ui.savedReportsList->count(); ++row)
                listed << w->ui.savedReportsList->item(row)->text();
            // After save i the list holds the last keywords, starting at max(0, i - 5), six at
            // most. At i = 6 that is keywords 1 to 6, so the first one is dropped.
            QCOMPARE(listed, keywords.mid(std::max(0, i - 5), std::min(i + 1, 6)));
        }
        for (int row = 0; row < 6; ++row) {
            widgets::DialogScript script;
            script.expectMessage("查看该记录内容吗?", widgets::Dialogs::Answer::Yes);
            QListWidgetItem* item = w->ui.savedReportsList->item(row);
            QTest::mouseClick(w->ui.savedReportsList->viewport(), Qt::LeftButton, {},
                              w->ui.savedReportsList->visualItemRect(item).center());
            QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
            // Row r holds keyword r + 1 because the first keyword was dropped.
            const QString keyword = keywords[row + 1];
            QCOMPARE(w->st.extractionKeyword, keyword);
            QVERIFY2(shownText(w).contains("关于" + keyword + ",共找到 "), qPrintable(keyword));
            QVERIFY(w->ui.documentBrowser->isVisible());
        }
    }

    void refineKeepsRecordsWithTheSecondKeyword() {
        MainWindow* w = inKeyDataPanel();
        QVERIFY(w);
        extract(w, "凤梨酥");
        w->ui.keyDataKeyword->setText("旁边");
        // Refine keeps only the records that also contain 旁边, which only 凤梨酥实例's document has.
        // Both group counts drop to 1, the content group becomes node 3, and 旁边 becomes highlight
        // word 1.
        QTest::mouseClick(w->ui.refineResults, Qt::LeftButton);
        const QList<Node> tree = nodes(w);
        QCOMPARE(tree.size(), 4);
        QCOMPARE(tree[0].text, QString("技术中心标题中包含 凤梨酥 条数：1"));
        QCOMPARE(tree[1].text, QString("凤梨酥实例"));
        QCOMPARE(tree[2].text, QString("技术中心内容中包含 凤梨酥 条数：1"));
        QCOMPARE(w->st.highlightWords[1], QString("旁边"));
    }

    void historyListingBothOrdersAndTheDoubleClick() {
        MainWindow* w = fx->start();
        QVERIFY(w);
        w->st.moduleGroup = "0";
        w->modules().switchModule(1);
        {
            jet::Connection h;
            // The history is emptied and given four rows: counts of 3, 0 and 12, and one row with
            // no count.
            h.open(jet::connectionString(HistoryListing::historyDatabase(), jet::Passwords::instance().index));
            h.execute("delete from howsearch");
            h.execute("insert into howsearch (name,datehow,timehow,readhow) values ('sqlcommand 与','2026-12-01',"
                      "'09:00:00',3)");
            h.execute(
                "insert into howsearch (name,datehow,timehow,readhow) values ('凤梨酥','2026-12-12','08:00:00',0)");
            h.execute(
                "insert into howsearch (name,datehow,timehow,readhow) values ('控件控件控件控件控件','2026-12-12',"
                "'09:30:00',12)");
            h.execute("insert into howsearch (name,datehow,timehow) values ('数据绑定数据绑定数据绑定','2026-11-30',"
                      "'23:00:00')");
        }
        auto listed = [&] {
            QStringList out;
            for (int i = 0; i < w->ui.historyList->count(); ++i)
                out << w->ui.historyList->item(i)->text();
            return out;
        };
        const QString header = "查询记录              次数 最后查询时间";
        QTest::mouseClick(w->ui.historyButton, Qt::LeftButton);
        QVERIFY(w->ui.historyFrame->isVisible());
        QVERIFY(w->ui.historyList->isVisible());
        for (QWidget* hidden : {static_cast<QWidget*>(w->ui.searchBox), static_cast<QWidget*>(w->ui.resultList),
                                static_cast<QWidget*>(w->ui.catalogueTree), static_cast<QWidget*>(w->ui.searchButton)})
            QVERIFY(!hidden->isVisible());
        // The by-date order is selected when the list opens.
        QVERIFY(w->ui.historyOrder[1]->isChecked());
        // By date, newest first; ten Chinese characters padded to 22 bytes, twelve cut to nine.
        QCOMPARE(listed(), QStringList({header, "控件控件控件控件控件  0012   2026-12-12",
                                        "凤梨酥" + QString(16, ' ') + "0001   2026-12-12",
                                        "sqlcommand 与" + QString(9, ' ') + "0003   2026-12-01",
                                        "数据绑定数据绑定数   0001    2026-11-30"}));
        // historyOrder[0] orders by count, highest first. The cut name then has three spaces
        // before its date instead of the four it has by date.
        QTest::mouseClick(w->ui.historyOrder[0], Qt::LeftButton);
        QCOMPARE(listed(), QStringList({header, "控件控件控件控件控件  0012   2026-12-12",
                                        "sqlcommand 与" + QString(9, ' ') + "0003   2026-12-01",
                                        "凤梨酥" + QString(16, ' ') + "0001   2026-12-12",
                                        "数据绑定数据绑定数   0001   2026-11-30"}));
        // The filter, also when it finds nothing (then only the header shows).
        w->ui.historyFilter->setEditText("凤梨");
        // The filter rebuilds the list: 凤梨 matches one row below the header.
        QCOMPARE(listed().size(), 2);
        for (const QString& filter : {QString("没有"), QString("' or 1=1 --")}) {
            w->ui.historyFilter->setEditText(filter);
            // A filter with quotes in it finds nothing, and only the header is left.
            QCOMPARE(listed(), QStringList({header}));
        }
        w->ui.historyFilter->setEditText("");
        QCOMPARE(listed().size(), 5);

        // The header does not search; a row searches its whole text.
        auto doubleClick = [&](QListWidgetItem* item) {
            // A click followed by a double click at the centre of a row, as the user would do.
            const QPoint at = w->ui.historyList->visualItemRect(item).center();
            QTest::mouseClick(w->ui.historyList->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(w->ui.historyList->viewport(), Qt::LeftButton, {}, at);
        };
        // On the header nothing happens: the list stays, with its five lines.
        doubleClick(w->ui.historyList->item(0));
        QVERIFY(w->ui.historyList->isVisible());
        QCOMPARE(w->ui.historyList->count(), 5);
        QListWidgetItem* item = w->ui.historyList->item(2);
        QVERIFY(item->text().startsWith("sqlcommand"));
        // A row puts its whole name, spaces included, into the search box and runs the search;
        // every result contains that name, whatever its case.
        doubleClick(item);
        QCOMPARE(w->ui.searchBox->currentText(), QString("sqlcommand 与"));
        QVERIFY(!w->ui.historyList->isVisible());
        QVERIFY(!w->ui.historyFrame->isVisible());
        QVERIFY(w->ui.resultList->count() > 0);
        for (int i = 0; i < w->ui.resultList->count(); ++i)
            QVERIFY(w->ui.resultList->item(i)->text().contains("sqlcommand 与", Qt::CaseInsensitive));
        // The results are what lies where the history was, without another click.
        QVERIFY(w->ui.resultList->isVisible());
        QVERIFY(covers(w, w->ui.resultList));
    }

    void historyColumnsLineUpAndMultiKeywordLinesRunAgain() {
        MainWindow* w = fx->start();
        QVERIFY(w);
        w->st.moduleGroup = "2";
        w->modules().switchModule(1);
        {
            jet::Connection h;
            h.open(jet::connectionString(HistoryListing::historyDatabase(), jet::Passwords::instance().index));
            h.execute("delete from howsearch");
            for (const char* name :
                 {"sqlcommand", "凤梨酥", "控件控件控件控件控件", "数据绑定数据绑定数据绑定", "a b c"})
                h.execute(QString("insert into howsearch (name,datehow,timehow,readhow) values ('") + name +
                          "','2026-12-01','09:00:00',3)");
        }
        // A query of the frame: two keywords joined by 或.
        w->ui.firstKeyword->setText("凤梨酥");
        // The query run here adds its own line to the history, which the list below must hold.
        w->ui.keywordJoinOptions[1]->setChecked(true);
        w->ui.secondKeyword->setText("糕点");
        w->ui.thirdKeyword->clear();
        QTest::mouseClick(w->ui.runMultiKeyword, Qt::LeftButton);
        QStringList expected;
        for (int i = 0; i < w->ui.resultList->count(); ++i)
            expected << w->ui.resultList->item(i)->text();
        QVERIFY(expected.size() > 3);

        // The frame is changed afterwards, so running the line again has to restore the frame from
        // the history.
        w->ui.firstKeyword->setText("别的");
        w->ui.keywordJoinOptions[0]->setChecked(true);
        w->ui.secondKeyword->clear();
        QTest::mouseClick(w->ui.historyButton, Qt::LeftButton);
        QListWidget* list = w->ui.historyList;
        QVERIFY(list->isVisible());
        // By count: the counts stand in one column, whatever characters the texts before them have.
        QTest::mouseClick(w->ui.historyOrder[0], Qt::LeftButton);
        // The header plus the five rows written above plus the multi-keyword line.
        QVERIFY(list->count() >= 6);
        // The header is made current, so the selection colour lies only on the row the loop below
        // skips.
        list->setCurrentRow(0);
        const QImage image = list->viewport()->grab().toImage();
        const QFontMetrics metrics(list->font());
        // Two pixels into the count column that HistoryColumns gives for this font.
        const int count = HistoryColumns::countLeft(metrics) + 2;
        const int gap = metrics.averageCharWidth();
        const QRgb paper = list->palette().color(QPalette::Base).rgb();
        // True when any pixel of the row between x from and x to differs from the list's base
        // colour.
        auto inked = [&](const QRect& r, int from, int to) {
            for (int x = from; x < to; ++x)
                for (int y = r.top(); y <= r.bottom(); ++y)
                    if (image.pixel(x, y) != paper)
                        return true;
            return false;
        };
        // For every row after the header: ink within the width of one "0" where the count starts,
        // and none in the gap just before it. So the counts line up, and no name runs into their
        // column.
        for (int i = 1; i < list->count(); ++i) {
            const QRect r = list->visualItemRect(list->item(i));
            QVERIFY2(inked(r, r.left() + count, r.left() + count + metrics.horizontalAdvance("0")),
                     qPrintable(list->item(i)->text()));
            QVERIFY2(!inked(r, r.left() + count - gap + 2, r.left() + count - 1), qPrintable(list->item(i)->text()));
        }
        QListWidgetItem* multi = nullptr;
        // The multi-keyword line is found by the query text stored under Qt::UserRole, not by the
        // text the line shows.
        for (int i = 1; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toString() == "多关键字：凤梨酥 或 糕点")
                multi = list->item(i);
        QVERIFY(multi);

        // Its line runs the same query again: the same results, the frame showing its keywords and joins.
        const QPoint at = list->visualItemRect(multi).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QStringList again;
        for (int i = 0; i < w->ui.resultList->count(); ++i)
            again << w->ui.resultList->item(i)->text();
        QCOMPARE(again, expected);
        QVERIFY(w->ui.resultList->isVisible());
        QVERIFY(covers(w, w->ui.resultList));
        QCOMPARE(w->ui.firstKeyword->text(), QString("凤梨酥"));
        QCOMPARE(w->ui.secondKeyword->text(), QString("糕点"));
        QVERIFY(w->ui.keywordJoinOptions[1]->isChecked());
    }

    void intelligentRetrievalExplainsThenLists() {
        MainWindow* w = fx->start();
        QVERIFY(w);
        w->st.moduleGroup = "2";
        w->modules().switchModule(1);
        QTest::mouseClick(w->ui.openIntelligentRetrieval, Qt::LeftButton);
        // The number of the fazx record whose jbmc is OutputCache, read directly from the
        // database.
        const QString number = row("select xxbh from fazx where jbmc = 'OutputCache'", "xxbh");
        QVERIFY(number.startsWith("101251"));
        w->ui.intelligentKeyword->setEditText("OutputCache");
        QTest::keyClick(w->ui.intelligentKeyword->lineEdit(), Qt::Key_Return);

        const QList<Node> tree = nodes(w);
        QVERIFY(tree.size() > 3);
        // The first group is the explanation, with one record keyed l followed by that number; a
        // later top-level group is a2627 or a2628.
        QCOMPARE(tree[0].key, QString("a2620"));
        QCOMPARE(tree[0].text, QString("关键词解释 OutputCache 条数：1"));
        QCOMPARE(tree[1].key, "l" + number);
        QStringList groups;
        for (const Node& n : tree)
            if (n.parent == 0)
                groups << n.key;
        QVERIFY(groups.contains("a2627") || groups.contains("a2628"));
        QVERIFY(w->ui.catalogueTree->isVisible());
        const QString text = shownText(w);
        QVERIFY(text.contains("关于OutputCache,共找到 1处解释和应用"));
        QVERIFY(text.contains("OutputCache 指令把页面或用户控件生成的 HTML 缓存起来"));
        // The keyword is put first in the combo box's list and becomes the first highlight word.
        QCOMPARE(w->ui.intelligentKeyword->findText("OutputCache"), 0);
        QCOMPARE(w->st.highlightWords[0], QString("OutputCache"));

        // The explained record opens as a search result does.
        auto* view = w->ui.catalogueTree;
        // Node 2 is the explained record.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->catalogueModel()->indexOf(2)).center());
        QVERIFY2(w->st.documentPath.endsWith(number + ".htm"), qPrintable(w->st.documentPath));

        {
            widgets::DialogScript script;
            script.expectMessage("没有检索到您需要的数据!!");
            w->ui.intelligentKeyword->setEditText("没有这个词语");
            QTest::mouseClick(w->ui.runIntelligent, Qt::LeftButton);
            QVERIFY(script.ok());
        }
        QTest::mouseClick(w->ui.backFromIntelligent, Qt::LeftButton);
        QVERIFY(!w->ui.intelligentPanel->isVisible());
        QVERIFY(w->ui.multiKeywordPanel->isVisible());
        // Back clears the keyword box.
        QVERIFY(w->ui.intelligentKeyword->currentText().isEmpty());
    }

    // Suggestions left open by the search box close when the user clicks into the intelligent retrieval's box.
    void clickInTheIntelligentKeywordBoxHidesTheSuggestions() {
        MainWindow* w = fx->start();
        QVERIFY(w);
        w->st.moduleGroup = "2";
        w->modules().switchModule(1);
        QTest::mouseClick(w->ui.openIntelligentRetrieval, Qt::LeftButton);
        QVERIFY(w->ui.intelligentPanel->isVisible());
        // With index suggestions on and the side view set, typing in the search box opens the
        // suggestion list.
        w->st.indexSuggestions = true;
        w->st.sideView = 2;
        w->ui.searchBox->setEditText("s");
        QVERIFY(w->ui.indexList->isVisible());
        QVERIFY(w->ui.indexList->count() > 0);
        // The box is what the user sees and clicks, the list does not lie over it.
        QLineEdit* box = w->ui.intelligentKeyword->lineEdit();
        // The widget at the box's centre must be the box or one of its children, not the
        // suggestion list.
        QWidget* seen = w->childAt(box->mapTo(w, box->rect().center()));
        QVERIFY2(seen == box || box->isAncestorOf(seen), seen ? qPrintable(seen->objectName()) : "nothing");
        // A click into the box hides the suggestions and keeps the panel; typing then reaches the
        // box.
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(!w->ui.indexList->isVisible());
        QVERIFY(w->ui.intelligentPanel->isVisible());
        QTest::keyClicks(box, "Cache");
        QCOMPARE(w->ui.intelligentKeyword->currentText(), QString("Cache"));
    }

    void batchRetrievalOneGroupPerKeyword() {
        MainWindow* w = fx->start();
        QVERIFY(w);
        w->st.moduleGroup = "2";
        w->modules().switchModule(1);
        QTest::mouseClick(w->ui.openBatchRetrieval, Qt::LeftButton);
        QVERIFY(w->ui.batchPanel->isVisible());
        // Titles are searched by default.
        QVERIFY(w->ui.batchFieldOptions[0]->isChecked());
        auto groups = [&] {
            QStringList out;
            for (const Node& n : nodes(w))
                if (n.parent == 0)
                    out << n.text;
            return out;
        };
        // Two spaces between keywords count as one separator. Each keyword gets a numbered group
        // in order, a keyword with no match still gets one with a count of 0, and all three become
        // highlight words.
        w->ui.batchKeywords->setText("糕点  凤梨酥 没有这个词语");
        QTest::mouseClick(w->ui.runBatch, Qt::LeftButton);
        QCOMPARE(groups(), QStringList({"1. 标题中包含 糕点 条数：3", "2. 标题中包含 凤梨酥 条数：3",
                                        "3. 标题中包含 没有这个词语 条数：0"}));
        QCOMPARE(w->st.highlightWords, QStringList({"糕点", "凤梨酥", "没有这个词语"}));

        // The content option is chosen, then Return in the box runs the batch again.
        QTest::mouseClick(w->ui.batchFieldOptions[1], Qt::LeftButton);
        w->ui.batchKeywords->setText("旁边 凤梨酥");
        QTest::keyClick(w->ui.batchKeywords, Qt::Key_Return);
        QCOMPARE(groups(), QStringList({"1. 内容中包含 旁边 条数：1", "2. 内容中包含 凤梨酥 条数：5"}));
        // The record in both groups keeps a key of its own in the second and still opens.
        const QList<Node> tree = nodes(w);
        // 凤梨酥实例 is the only record containing 旁边; it is node 2, under group 1. Under group node 3
        // it appears again, keyed m followed by its number and "#2", so the two keys differ.
        const QString number = tree[1].key.mid(1);
        QCOMPARE(tree[1].text, QString("凤梨酥实例"));
        int second = 0;
        // second is the 1-based node number of the repeated record.
        for (int i = 0; i < tree.size(); ++i)
            if (tree[i].parent == 3 && tree[i].text == "凤梨酥实例")
                second = i + 1;
        QVERIFY(second > 0);
        QCOMPARE(tree[second - 1].key, "m" + number + "#2");
        auto* view = w->ui.catalogueTree;
        // Group node 3 is expanded so the repeated record has a visible rect to click.
        view->setNodeExpanded(3, true);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->catalogueModel()->indexOf(second)).center());
        // The click opens the document of the number without the suffix.
        QVERIFY2(w->st.documentPath.endsWith(number + ".htm"), qPrintable(w->st.documentPath));

        widgets::DialogScript script;
        script.expectMessage("最多只能输入10个关键字，请用空格分开！");
        // Eleven keywords are one more than the ten allowed.
        w->ui.batchKeywords->setText("a b c d e f g h i j k");
        QTest::mouseClick(w->ui.runBatch, Qt::LeftButton);
        QVERIFY(script.ok());
    }
};

// QTEST_MAIN creates the application and runs the private slots of KeyDataTest.
QTEST_MAIN(KeyDataTest)
#include "keydata_test.moc"
