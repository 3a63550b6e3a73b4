// The imported reference in the real window: links between its pages open through the router as a
// catalogue click does.
#include "../contentc/referencearchives.h"
#include "contentc/compiler.h"
#include "fixture.h"
#include "platform/desktopentry.h"
#include "reader/favourites.h"
#include "reader/mainwindow.h"
#include "reader/moduleswitch.h"
#include "reader/notes.h"
#include "reader/outsidelookup.h"
#include "reader/router.h"
#include "reader/search/resultcount.h"
#include "reader/search/resultfeed.h"
#include "reader/search/searchcentre.h"
#include "reader/startupscreen.h"
#include "reader/toolbar.h"
#include "reader/treebuilders.h"
#include "widgets/cataloguetree.h"
#include "widgets/dialogscript.h"
#include "widgets/webbrowser.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolTip>

using namespace reader;

namespace {

// The first link of the shown page whose target ends in the file, as the user sees it: its place in
// the view, scrolled into sight.
QPoint linkPoint(widgets::WebBrowser* browser, const QString& file, QString* text = nullptr) {
    QTextDocument* doc = browser->document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.isValid() || !f.charFormat().anchorHref().endsWith(file))
                continue;
            QTextCursor c(doc);
            c.setPosition(f.position() + f.length() / 2);
            browser->setTextCursor(c);
            browser->ensureCursorVisible();
            if (text)
                *text = f.text();
            return browser->cursorRect(c).center();
        }
    }
    return {-1, -1};
}

// Runs a program to its end while this reader's window answers (a second start waits for it);
// its exit code, or -1 when it is still running after 20 s.
int runAnswering(const QString& program, const QStringList& arguments, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    QElapsedTimer clock;
    clock.start();
    while (p.state() != QProcess::NotRunning && clock.elapsed() < 20000)
        QTest::qWait(20);
    return p.state() == QProcess::NotRunning ? p.exitCode() : -1;
}

// A result entry's own title, without the centre the list may show beside it.
QString titleOf(const QListWidgetItem* item) {
    const QVariant own = item->data(Qt::UserRole);
    return own.isValid() ? own.toString() : item->text();
}

QStringList anchorTexts(widgets::WebBrowser* browser) {
    QStringList out;
    for (QTextBlock b = browser->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().isValid() && it.fragment().charFormat().isAnchor())
                out << it.fragment().text();
    return out;
}

// The file a link leads to whose text starts with prefix; empty when there is none.
QString linkedFile(widgets::WebBrowser* browser, const QString& prefix) {
    for (QTextBlock b = browser->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().startsWith(prefix) && it.fragment().charFormat().isAnchor())
                return it.fragment().charFormat().anchorHref().section('/', -1);
    return {};
}

} // namespace

class ReferenceLinks : public QObject {
    Q_OBJECT

    std::unique_ptr<ReaderFixture> fx;
    std::unique_ptr<ReferenceArchives> archives;

    int nodeTitled(widgets::CatalogueTree* tree, const QString& title) {
        for (int n = 1; n <= tree->nodeCount(); ++n)
            if (tree->node(n).text == title)
                return n;
        return 0;
    }

    // What the view shows below a node, depth and text a line, in the view's order (opening every branch).
    QStringList shownBelow(widgets::CatalogueTree* tree, const QModelIndex& parent, int depth = 1) {
        QStringList out;
        tree->expand(parent);
        for (int row = 0; row < tree->model()->rowCount(parent); ++row) {
            const QModelIndex i = tree->model()->index(row, 0, parent);
            out << QString::number(depth) + " " + i.data().toString();
            out += shownBelow(tree, i, depth + 1);
        }
        return out;
    }

    // The technology centre again, now too large for a whole build.
    void switchAgainByBranch(MainWindow* w) {
        w->trees().setWholeBuildLimit(0);
        w->st.moduleGroup = "1";
        w->modules().switchModule(0);
        w->st.moduleGroup = "0";
        w->modules().switchModule(1);
        QVERIFY(w->ui.catalogueTree->nodeCount() > 0);
    }

    void click(widgets::WebBrowser* browser, const QPoint& at) {
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
        QTest::qWait(50);
    }

private slots:
    void initTestCase() {
        fx = std::make_unique<ReaderFixture>();
        archives = std::make_unique<ReferenceArchives>();
        // A type the demo's own pages name, so that they link into the reference.
        QList<std::pair<QString, QByteArray>> entries{
            {"dt", ReferenceArchives::typeEntry("System.Data.DataTable", "Represents one table of data.")}};
        // More titles holding "Widget" than the list's first screenful, numbered before Widget 类: the
        // page the keyword names arrives while the list is still being read.
        for (int i = 0; i < 240; ++i) {
            const QString name = QString("Demo.Many.Widget%1").arg(i, 3, 10, QChar('0'));
            entries.append({"many" + QString::number(i), ReferenceArchives::typeEntry(name, "One of many.")});
        }
        QVERIFY(ReferenceArchives::addEntries(archives->path() + "/netdocs.zip", entries));
        content::Compiler::compileWithReference(qEnvironmentVariable("DEX_SOURCE_DIR") + "/content", archives->path(),
                                                fx->appHost());
    }
    // The reader started, wide enough for the catalogue, showing the technology centre.
    MainWindow* inTechnologyCentre() {
        MainWindow* w = fx->start();
        if (!w)
            return nullptr;
        w->resize(1280, 860);
        w->st.moduleGroup = "0";
        w->modules().switchModule(1);
        return w;
    }

    void cleanupTestCase() {
        fx.reset();
        archives.reset();
    }

    void aCrefLinkOpensItsPageAsTheCatalogueWould() {
        MainWindow* w = inTechnologyCentre();
        QVERIFY(w);
        widgets::CatalogueTree* tree = w->ui.catalogueTree;
        widgets::WebBrowser* browser = w->ui.documentBrowser;
        // The class library is a branch of the technology centre: namespace, type, member groups.
        const int widget = nodeTitled(tree, "Widget 类");
        const int methods = nodeTitled(tree, "Widget 方法");
        const int gadget = nodeTitled(tree, "Gadget 类");
        QVERIFY(widget && methods && gadget);
        QCOMPARE(tree->node(tree->node(widget).parent).text, QString("Demo.Web"));
        QCOMPARE(tree->node(methods).parent, widget);
        QCOMPARE(tree->findKey("m" + tree->node(widget).key.mid(1)), widget);

        tree->selectNode(widget);
        w->router().nodeClick(widget);
        const QString widgetNumber = tree->node(widget).key.mid(1);
        QVERIFY(browser->locationPath().endsWith(widgetNumber + ".htm"));
        const qint16 position = w->st.historyPosition;

        // The link to Gadget in the summary: the page opens, the catalogue follows, the history grows.
        const QString gadgetNumber = tree->node(gadget).key.mid(1);
        QString text;
        const QPoint at = linkPoint(browser, gadgetNumber + ".htm", &text);
        QVERIFY(at.x() >= 0);
        QCOMPARE(text, QString("Gadget"));
        click(browser, at);
        QVERIFY(browser->locationPath().endsWith(gadgetNumber + ".htm"));
        QCOMPARE(w->st.currentCode, gadgetNumber);
        QCOMPARE(tree->selectedNode(), gadget);
        QCOMPARE(w->st.historyPosition, qint16(position + 1));
        QCOMPARE(w->st.historyCodes[0][w->st.historyPosition], gadgetNumber);
        QCOMPARE(w->st.historyCodes[1][w->st.historyPosition], QString("Gadget 类"));
        // Favourites and notes work on the record shown.
        QCOMPARE(w->router().shownRecord(), gadgetNumber);

        // Back returns to the type page.
        w->toolbar().back();
        QVERIFY(browser->locationPath().endsWith(widgetNumber + ".htm"));
        QCOMPARE(w->router().shownRecord(), widgetNumber);
    }

    // A look-up from outside (an editor's key, a dexview:// link): the page a name a developer types
    // names, else the title search's results, else the message that there are none.
    void aLookUpFromOutsideShowsThePageItNames() {
        MainWindow* w = inTechnologyCentre();
        QVERIFY(w);
        widgets::WebBrowser* browser = w->ui.documentBrowser;
        const auto heading = [&] { return browser->htmlDocument().bodyText().section("\r\n", 0, 0).trimmed(); };
        const std::pair<const char*, const char*> pages[] = {
            {"Widget", "Widget 类"},    {"demo.web.widget", "Widget 类"},        {"Store<T>", "Store<T> 类"},
            {"Store`1", "Store<T> 类"}, {"Widget.Render", "Gadget.Render 方法"}, {"Demo.Web", "Demo.Web 命名空间"},
        };
        for (const auto& [typed, title] : pages) {
            fx->screen()->lookUpWhenShown(QString::fromUtf8(typed));
            QCOMPARE(heading(), QString::fromUtf8(title));
            QCOMPARE(w->router().shownRecord(), w->st.historyCodes[0][w->st.historyPosition]);
        }
        // Words that name no page: the results, as Enter in the search box gives them.
        fx->screen()->lookUpWhenShown("gad");
        QCOMPARE(w->ui.searchBox->currentText(), QString("gad"));
        QVERIFY(w->ui.resultList->count() > 0);
        {
            widgets::DialogScript script;
            script.expectMessage("标题中没有检索到您需要的数据!!");
            fx->screen()->lookUpWhenShown("没有这样的标题");
            QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
        }

        // A second start hands its look-up to this reader and ends.
        const QString program = qEnvironmentVariable("DEX_APP_DIR") + "/dexview";
        QVERIFY(QFileInfo(program).isExecutable());
        const auto secondStart = [&](const QStringList& arguments) {
            return runAnswering(program, arguments, QProcessEnvironment::systemEnvironment());
        };
        QCOMPARE(secondStart({"dexview://search/Demo.Web.Gadget"}), 0);
        QTRY_COMPARE(heading(), QString("Gadget 类"));
        QCOMPARE(secondStart({"--search", "Widget"}), 0);
        QTRY_COMPARE(heading(), QString("Widget 类"));
        // A request the running reader cannot take is said in its window and changes nothing.
        widgets::DialogScript script;
        script.expectMessage("查询请求无效：只能处理 dexview://search/… 形式的地址。");
        fx->screen()->requestReceived("dexview://open/Gadget");
        QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
        QCOMPARE(heading(), QString("Widget 类"));
    }

    // A title search keeps the list's order and makes the keyword's own page the current entry, in
    // sight and marked, even when it arrives after the first screenful; Enter opens it. Each entry's tip
    // says where it stands.
    void aTitleSearchShowsTheKeywordsOwnPage() {
        MainWindow* w = inTechnologyCentre();
        QVERIFY(w);
        QListWidget* list = w->ui.resultList;
        widgets::WebBrowser* browser = w->ui.documentBrowser;
        const auto heading = [&] { return browser->htmlDocument().bodyText().section("\r\n", 0, 0).trimmed(); };
        // "查询": the centre as a list, with the search box.
        QTest::mouseClick(w->ui.listButton, Qt::LeftButton);
        QVERIFY(w->ui.searchBox->isVisible());
        const struct {
            const char* typed;
            const char* entry; // empty: no entry is the keyword's own
            bool late;         // beyond the first screenful
        } cases[] = {
            {"Widget", "Widget 类", true},
            {"store<t>", "Store<T> 类", false},
            {"Render", "", false},
            {"Widget0", "", false},
        };
        for (const auto& c : cases) {
            const QString entry = QString::fromUtf8(c.entry);
            w->ui.searchBox->setFocus();
            w->ui.searchBox->setEditText(QString::fromUtf8(c.typed));
            QTest::mouseClick(w->ui.searchButton, Qt::LeftButton);
            QVERIFY2(list->isVisible() && list->count() > 0, c.typed);
            const auto marked = [&] {
                QStringList out;
                for (int i = 0; i < list->count(); ++i)
                    if (ResultFeed::isMarkedAsWanted(list->item(i)))
                        out << titleOf(list->item(i));
                return out;
            };
            if (entry.isEmpty()) {
                QTRY_VERIFY(!w->searchCentre().feed().filling());
                QCOMPARE(marked(), QStringList());
                QCOMPARE(list->currentRow(), -1);
                continue;
            }
            QTRY_VERIFY2(list->currentItem() && titleOf(list->currentItem()) == entry, c.typed);
            // The caption row says how many entries the list holds, once it is read to its end.
            QTRY_VERIFY(!w->searchCentre().feed().filling());
            QVERIFY(w->ui.resultCountLabel->isVisible());
            QCOMPARE(w->ui.resultCountLabel->text(), ResultCount::text(list->count()));
            // The reference's longest list (String: 11,988 entries) fits beside the caption.
            QVERIFY(w->ui.resultCountLabel->fontMetrics().horizontalAdvance(ResultCount::text(99999)) <=
                    w->ui.resultCountLabel->contentsRect().width());
            QVERIFY(!w->ui.resultCountLabel->geometry().intersects(w->ui.catalogueCaption->geometry()));
            QCOMPARE(marked(), QStringList{entry});
            QCOMPARE(list->currentRow() >= ResultFeed::firstScreen, c.late);
            QVERIFY(list->viewport()->rect().contains(list->visualItemRect(list->currentItem())));
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Return);
            QCOMPARE(heading(), entry);
            w->grab().save("/tmp/after.png");
        }
        // The user's own choice made while the list is read stands.
        w->ui.searchBox->setEditText("Widget");
        QTest::mouseClick(w->ui.searchButton, Qt::LeftButton);
        list->setCurrentRow(1);
        QTRY_VERIFY(!w->searchCentre().feed().filling());
        QCOMPARE(list->currentRow(), 1);

        // The tip of an entry: its whole title, and its namespace for a page of the reference.
        const auto tipOf = [&](int row) {
            QToolTip::hideText();
            list->scrollToItem(list->item(row));
            const QPoint at = list->visualItemRect(list->item(row)).center();
            QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
            QApplication::sendEvent(list->viewport(), &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        int widgetRow = -1;
        for (int i = 0; i < list->count(); ++i)
            if (titleOf(list->item(i)) == "Widget 类")
                widgetRow = i;
        QVERIFY(widgetRow >= 0);
        QCOMPARE(tipOf(widgetRow), QString("Widget 类\n命名空间：Demo.Web\n出处：.NET 类库参考"));
        int manyRow = -1;
        for (int i = 0; i < list->count() && manyRow < 0; ++i)
            if (titleOf(list->item(i)) == "Widget000 类")
                manyRow = i;
        QCOMPARE(tipOf(manyRow), QString("Widget000 类\n命名空间：Demo.Many\n出处：.NET 类库参考"));
    }

    // The desktop's way in: xdg-open of a dexview:// link, through a launcher registered in a private
    // data home, reaches the running reader. xdg-open asks for a display: the run under X has one.
    void xdgOpenReachesTheRunningReader() {
        if (qEnvironmentVariableIsEmpty("DISPLAY") || QStandardPaths::findExecutable("xdg-open").isEmpty())
            QSKIP("needs an X display and xdg-open: the run under X (reader_reference_tests_x11) has them");
        MainWindow* w = inTechnologyCentre();
        QVERIFY(w);
        QTemporaryDir home;
        platform::DesktopEntry entry;
        entry.name = "dexview";
        entry.program = qEnvironmentVariable("DEX_APP_DIR") + "/dexview";
        entry.urlSchemes << "dexview";
        QVERIFY(QDir().mkpath(home.filePath("data/applications")));
        entry.write(home.filePath("data/applications/dexview-search.desktop"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", home.filePath("data"));
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("XDG_CURRENT_DESKTOP", "");
        env.remove("BROWSER");
        const auto run = [&](const QString& program, const QStringList& arguments) {
            return runAnswering(program, arguments, env);
        };
        QDir().mkpath(home.filePath("config"));
        QCOMPARE(run("xdg-mime", {"default", "dexview-search.desktop", "x-scheme-handler/dexview"}), 0);
        QCOMPARE(run("xdg-open", {"dexview://search/Demo.Web.Gadget"}), 0);
        widgets::WebBrowser* browser = w->ui.documentBrowser;
        QTRY_COMPARE_WITH_TIMEOUT(browser->htmlDocument().bodyText().section("\r\n", 0, 0).trimmed(),
                                  QString("Gadget 类"), 20000);
    }

    // F1 looks the word up from the document view (the selection), the source-code box and the notes
    // box (the word at the cursor).
    void f1LooksTheWordUp() {
        MainWindow* w = inTechnologyCentre();
        QVERIFY(w);
        QApplication::setActiveWindow(w);
        widgets::WebBrowser* browser = w->ui.documentBrowser;
        const auto heading = [&] { return browser->htmlDocument().bodyText().section("\r\n", 0, 0).trimmed(); };
        fx->screen()->lookUpWhenShown("Widget");
        QCOMPARE(heading(), QString("Widget 类"));

        // The document view: a selected name.
        QTextCursor found = browser->document()->find("Gadget");
        QVERIFY(!found.isNull());
        browser->setTextCursor(found);
        browser->setFocus();
        QTest::keyClick(browser, Qt::Key_F1);
        QCOMPARE(heading(), QString("Gadget 类"));

        // The source-code box: the name at the cursor.
        QPlainTextEdit* source = w->ui.sourceCodeBox;
        source->show();
        source->setPlainText("var w = new Demo.Web.Widget();");
        QTextCursor inName = source->textCursor();
        inName.setPosition(source->toPlainText().indexOf("Widget") + 2);
        source->setTextCursor(inName);
        source->setFocus();
        QTest::keyClick(source, Qt::Key_F1);
        QCOMPARE(heading(), QString("Widget 类"));
        source->hide();

        // The notes box, with the note being written kept for its own record.
        w->notes().showPanel();
        QPlainTextEdit* note = w->ui.noteText;
        QVERIFY(note->isVisible());
        note->setFocus();
        QTest::keyClicks(note, "Store<T>");
        widgets::DialogScript script;
        script.expectMessage("“Widget 类”的心得还没有保存,要保存吗?", widgets::Dialogs::Answer::No);
        QTest::keyClick(note, Qt::Key_F1);
        QCOMPARE(heading(), QString("Store<T> 类"));
        QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
    }

    // A tutorial page that names a type of the reference links to its page, and the link is routed as
    // every reference link is: the page, the history, the catalogue, the record for favourites and notes.
    void aTutorialLinksIntoTheReference() {
        MainWindow* w = inTechnologyCentre();
        QVERIFY(w);
        const QString table = OutsideLookup(*w).exactRecord("DataTable");
        QVERIFY(!table.isEmpty());
        // A demo page whose text links to it.
        QString tutorial;
        QDirIterator it(fx->appHost() + "/orvane", {"*.htm"}, QDir::Files, QDirIterator::Subdirectories);
        while (tutorial.isEmpty() && it.hasNext()) {
            const QString file = it.next();
            const QString name = QFileInfo(file).completeBaseName();
            if (name.startsWith("1012103") || name == table)
                continue; // the reference's own pages
            if (testsupport::readFile(file).contains(QString("/" + table + ".htm\"").toLatin1()))
                tutorial = name;
        }
        QVERIFY2(!tutorial.isEmpty(), "no demo page links to DataTable");
        widgets::WebBrowser* browser = w->ui.documentBrowser;
        w->router().route(tutorial);
        QVERIFY(browser->locationPath().endsWith(tutorial + ".htm"));
        const qint16 position = w->st.historyPosition;
        QString text;
        const QPoint at = linkPoint(browser, table + ".htm", &text);
        QVERIFY(at.x() >= 0);
        QCOMPARE(text, QString("DataTable"));
        click(browser, at);
        QVERIFY(browser->locationPath().endsWith(table + ".htm"));
        QCOMPARE(w->router().shownRecord(), table);
        QCOMPARE(w->st.historyPosition, qint16(position + 1));
        QCOMPARE(w->ui.catalogueTree->node(w->ui.catalogueTree->selectedNode()).text, QString("DataTable 类"));
        w->toolbar().back();
        QVERIFY(browser->locationPath().endsWith(tutorial + ".htm"));
    }

    void aMemberBelowTheCatalogueSelectsItsGroup() {
        MainWindow* w = inTechnologyCentre();
        QVERIFY(w);
        widgets::CatalogueTree* tree = w->ui.catalogueTree;
        widgets::WebBrowser* browser = w->ui.documentBrowser;
        const int widget = nodeTitled(tree, "Widget 类");
        const int methods = nodeTitled(tree, "Widget 方法");
        tree->selectNode(widget);
        w->router().nodeClick(widget);
        // The method table's Draw leads to the member page, a level the catalogue does not show.
        const QString methodsNumber = tree->node(methods).key.mid(1);
        const QString drawFile = linkedFile(browser, "Draw");
        QVERIFY(drawFile.startsWith(methodsNumber));
        click(browser, linkPoint(browser, drawFile));
        QVERIFY(browser->locationPath().endsWith(drawFile.section('#', 0, 0)));
        QCOMPARE(w->st.currentTitle, QString("Widget.Draw 方法"));
        QCOMPARE(tree->selectedNode(), methods);
        QVERIFY(browser->isVisible());
        // Absent types are text, not links.
        w->router().route(tree->node(widget).key.mid(1));
        QVERIFY(!anchorTexts(browser).contains("Absent"));
        QVERIFY(browser->toPlainText().contains("Absent"));
    }

    // A centre catalogue built by branch shows the namespace as a closed branch; opened by the user, it
    // holds what a whole build puts there, in the same order, once however often it opens.
    void aBranchBuiltWhenItOpensHoldsWhatAWholeBuildShows() {
        MainWindow* w = inTechnologyCentre();
        QVERIFY(w);
        widgets::CatalogueTree* tree = w->ui.catalogueTree;
        const int wholeNamespace = nodeTitled(tree, "Demo.Web");
        QVERIFY(wholeNamespace);
        const QStringList whole = shownBelow(tree, tree->catalogueModel()->indexOf(wholeNamespace));
        QVERIFY2(whole.size() > 6 && whole.contains("1 Widget 类") && whole.contains("2 Widget 方法"),
                 qPrintable(whole.join('\n')));

        switchAgainByBranch(w);
        const int ns = nodeTitled(tree, "Demo.Web");
        QVERIFY(ns);
        QCOMPARE(nodeTitled(tree, "Widget 类"), 0);
        const QModelIndex nsIndex = tree->catalogueModel()->indexOf(ns);
        QVERIFY(tree->model()->hasChildren(nsIndex));
        QVERIFY(!tree->isExpanded(nsIndex));

        // The arrow keys open and close it as the user would.
        tree->setFocus();
        tree->selectNode(ns);
        QTest::keyClick(tree, Qt::Key_Right);
        QVERIFY(tree->isExpanded(nsIndex));
        QCOMPARE(shownBelow(tree, nsIndex), whole);
        const QModelIndex first = tree->model()->index(0, 0, nsIndex);
        QVERIFY(tree->viewport()->rect().contains(tree->visualRect(first)));
        QTest::keyClick(tree, Qt::Key_Left);
        QVERIFY(!tree->isExpanded(nsIndex));
        QTest::keyClick(tree, Qt::Key_Right);
        QCOMPARE(shownBelow(tree, nsIndex), whole);
        // A click on a type node routes to its page as in a whole build.
        const int widget = nodeTitled(tree, "Widget 类");
        tree->selectNode(widget);
        w->router().nodeClick(widget);
        QVERIFY(w->ui.documentBrowser->locationPath().endsWith(tree->node(widget).key.mid(1) + ".htm"));
    }

    // A link into a branch nobody has opened yet opens it, and the record's node (or, below the levels
    // the catalogue shows, its member group) is selected and in sight.
    void aLinkIntoAnUnopenedBranchSelectsItsNode() {
        MainWindow* w = inTechnologyCentre();
        QVERIFY(w);
        widgets::CatalogueTree* tree = w->ui.catalogueTree;
        const QString widgetNumber = tree->node(nodeTitled(tree, "Widget 类")).key.mid(1);
        const QString gadgetNumber = tree->node(nodeTitled(tree, "Gadget 类")).key.mid(1);
        const QString methodsNumber = tree->node(nodeTitled(tree, "Widget 方法")).key.mid(1);
        const QStringList whole = shownBelow(tree, tree->catalogueModel()->indexOf(nodeTitled(tree, "Demo.Web")));

        switchAgainByBranch(w);
        QCOMPARE(nodeTitled(tree, "Gadget 类"), 0);
        // The Widget page, opened as the history or a favourite opens it: the catalogue stays as it was.
        widgets::WebBrowser* browser = w->ui.documentBrowser;
        w->router().route(widgetNumber);
        QVERIFY(browser->locationPath().endsWith(widgetNumber + ".htm"));
        QCOMPARE(nodeTitled(tree, "Gadget 类"), 0);

        click(browser, linkPoint(browser, gadgetNumber + ".htm"));
        QVERIFY(browser->locationPath().endsWith(gadgetNumber + ".htm"));
        const int gadget = tree->selectedNode();
        QVERIFY(gadget > 0);
        QCOMPARE(tree->node(gadget).text, QString("Gadget 类"));
        QCOMPARE(tree->node(tree->node(gadget).parent).text, QString("Demo.Web"));
        QVERIFY(tree->isExpanded(tree->catalogueModel()->indexOf(tree->node(gadget).parent)));
        QVERIFY(tree->viewport()->rect().intersects(tree->visualRect(tree->catalogueModel()->indexOf(gadget))));

        // A member page, below the levels the catalogue shows: its group is selected.
        w->router().route(widgetNumber);
        const QString drawFile = linkedFile(browser, "Draw");
        QVERIFY(drawFile.startsWith(methodsNumber));
        click(browser, linkPoint(browser, drawFile));
        QVERIFY(browser->locationPath().endsWith(drawFile.section('#', 0, 0)));
        const int selected = tree->selectedNode();
        QVERIFY(selected > 0);
        QCOMPARE(tree->node(selected).key.mid(1), methodsNumber);
        QCOMPARE(tree->node(selected).text, QString("Widget 方法"));
        QVERIFY(tree->viewport()->rect().intersects(tree->visualRect(tree->catalogueModel()->indexOf(selected))));
        // The branch opened through the links holds what a whole build shows, each node once.
        QCOMPARE(shownBelow(tree, tree->catalogueModel()->indexOf(tree->node(gadget).parent)), whole);
    }

    // 后退 returns to the page the user came from, even after a new page was opened from an earlier
    // one; 后退, 前进 and a favourite move the catalogue's selection to the page shown.
    void theCatalogueFollowsHistoryAndFavourites() {
        MainWindow* w = inTechnologyCentre();
        QVERIFY(w);
        widgets::CatalogueTree* tree = w->ui.catalogueTree;
        widgets::WebBrowser* browser = w->ui.documentBrowser;
        const int widget = nodeTitled(tree, "Widget 类");
        const int gadget = nodeTitled(tree, "Gadget 类");
        const int methods = nodeTitled(tree, "Widget 方法");
        const QString gadgetNumber = tree->node(gadget).key.mid(1);
        tree->selectNode(widget);
        w->router().nodeClick(widget);
        const auto shows = [&](int node) {
            return browser->locationPath().endsWith(tree->node(node).key.mid(1) + ".htm") &&
                   tree->selectedNode() == node;
        };
        QVERIFY(shows(widget));
        click(browser, linkPoint(browser, gadgetNumber + ".htm"));
        QVERIFY(shows(gadget));
        w->toolbar().click(0);
        QVERIFY(shows(widget));
        const QString drawFile = linkedFile(browser, "Draw");
        click(browser, linkPoint(browser, drawFile));
        QCOMPARE(tree->selectedNode(), methods);
        w->toolbar().click(0);
        QVERIFY(shows(widget));
        w->toolbar().click(1);
        QVERIFY(browser->locationPath().endsWith(drawFile.section('#', 0, 0)));
        QCOMPARE(tree->selectedNode(), methods);
        // The Gadget page was left behind by the new page: 前进 stops at the Draw page.
        w->toolbar().click(1);
        QVERIFY(browser->locationPath().endsWith(drawFile.section('#', 0, 0)));

        // A favourite opened from the panel.
        w->router().route(gadgetNumber);
        w->favourites().showPanel();
        {
            widgets::DialogScript script;
            script.expectInput("请输入要收藏的内容名称", "小部件之二");
            w->favourites().add();
            QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
        }
        tree->selectNode(widget);
        w->router().nodeClick(widget);
        QVERIFY(shows(widget));
        QListWidget* favourites = w->ui.favouritesList;
        const QList<QListWidgetItem*> mine = favourites->findItems("小部件之二", Qt::MatchContains);
        QCOMPARE(mine.size(), 1);
        favourites->setCurrentItem(mine.first());
        w->favourites().open(favourites->row(mine.first()));
        QVERIFY(shows(gadget));
        QVERIFY(tree->viewport()->rect().intersects(tree->visualRect(tree->catalogueModel()->indexOf(gadget))));
    }

    void otherLinksAreNotRouted() {
        QCOMPARE(Router::linkNumber("C:\\app\\orvane\\1012103101\\..\\1012103101\\10121031100110011001.htm"),
                 QString("10121031100110011001"));
        QCOMPARE(Router::linkNumber("C:\\app\\orvane\\x\\10121031.htm"), QString("10121031"));
        for (const char* path :
             {"C:\\app\\orvane\\x\\page.htm", "C:\\app\\orvane\\x\\1012103.htm", "C:\\app\\orvane\\x\\99999999.htm",
              "C:\\app\\orvane\\x\\10121031.jpg", "C:\\app\\orvane\\x\\101210311.htm"})
            QVERIFY2(Router::linkNumber(path).isEmpty(), path);
    }
};

QTEST_MAIN(ReferenceLinks)
#include "reference_test.moc"
