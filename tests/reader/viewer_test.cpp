/*
 * Integration tests of the reader's main window, started afresh for each test through one
 * ReaderFixture that lasts the whole run. After each start or document change, the helpers stop
 * the poll, auto-run, highlight and clipboard-guard timers. Every tick a test needs is then made
 * by a direct call to the viewer, toolbar, router, highlighting or auto-scroll objects, in a known
 * order. Test documents are GBK-encoded files below the content folder, reached by the
 * Windows-style path the program uses, and records come from the demo database through
 * jet::Recordset. Message boxes and inputs are scripted with DialogScript, which checks the
 * expected ones in order.
 */
#include "fixture.h"

#include "jet/recordset.h"
#include "platform/gbk.h"
#include "reader/autoscroll.h"
#include "reader/browsing.h"
#include "reader/highlighting.h"
#include "reader/look.h"
#include "reader/mainwindow.h"
#include "reader/moduleswitch.h"
#include "reader/program.h"
#include "reader/router.h"
#include "reader/toolbar.h"
#include "reader/viewer.h"
#include "store/layout.h"
#include "support/showncolour.h"
#include "support/tempdir.h"
#include "widgets/cataloguetree.h"
#include "widgets/dialogscript.h"
#include "widgets/pictures.h"
#include "widgets/twipsgeometry.h"
#include "widgets/webbrowser.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

using namespace reader;
using G = widgets::TwipsGeometry;
using Answer = widgets::Dialogs::Answer;

namespace {

// Counts the times a widget is hidden.
class HideCounter : public QObject {
public:
    // Count of Hide events seen since the filter was installed; a test reads it after the calls it
    // watches.
    int hides = 0;
    // Returns false, so the hide still reaches the widget and the filter only counts.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide)
            ++hides;
        return false;
    }
};

// Reads a file the program wrote and decodes it from GBK. A file that cannot be opened yields
// "<missing>", so a comparison fails with a readable value.
QString readGbk(const QString& host) {
    QFile f(host);
    return f.open(QIODevice::ReadOnly) ? platform::gbk::decode(f.readAll()) : QString("<missing>");
}

// How often a style string appears in exported HTML; the tests count search and highlight marks by
// their background style.
int occurrences(const QByteArray& html, const QByteArray& what) {
    return int(html.count(what));
}

} // namespace

// QTest runs the private slots in declaration order. Each test gets a new window from init and
// loses it in cleanup, while the fixture and its files are shared.
class ViewerTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ReaderFixture> fx;
    // The current test's window, started and closed by the fixture; null between tests.
    MainWindow* w = nullptr;

    // Tests drive the timers themselves.
    void quiet() {
        // Any of these timers firing between a test's calls would run a tick the test did not ask
        // for and change the state it checks.
        for (QTimer* t : {w->ui.pollTimer, w->ui.autoRunTimer, w->ui.highlightTimer, w->ui.clipboardGuardTimer})
            t->stop();
    }
    // A document of our own below the content folder; its program path.
    QString writeDocument(const QString& name, const QString& html) {
        // Host folder below the content folder, created on demand. The returned path names the
        // same file the way the program addresses documents.
        const QString folder = fx->file(store::layout::contentFolder + "/7777777777");
        QDir().mkpath(folder);
        QFile f(folder + "/" + name);
        // An empty path makes the later browse or extraction fail instead of reading an older
        // file.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        // Written in GBK, the encoding readGbk and the program read.
        f.write(platform::gbk::encode(html));
        return "C:\\app\\orvane\\7777777777\\" + name;
    }
    // Shows a document in the main browser and lets its document complete arrive.
    void show(const QString& path) {
        QVERIFY(browse(w->ui.documentBrowser, path));
        // Waits until the window has taken over the browser's document, which its
        // document-complete handling does. Only then is the page ready for extraction, search or
        // the clipboard guard.
        QTRY_VERIFY(w->st.currentDocument.xml() == w->ui.documentBrowser->htmlDocument().xml());
        // The document-complete handling starts timers again, so they are stopped once more.
        quiet();
    }
    // First xxbh the statement returns, or an empty string when it returns no record.
    QString number(const QString& sql) {
        jet::Recordset rs;
        rs.open(sql, Program::instance().connection());
        return rs.recordCount() > 0 ? rs.field("xxbh") : QString();
    }
    // Every xxbh a statement gives, read before any of them is routed (routing reopens the connection).
    QStringList numbers(const QString& sql) {
        jet::Recordset rs;
        rs.open(sql, Program::instance().connection());
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out << rs.field("xxbh");
        rs.close();
        return out;
    }
    void route(const QString& number) {
        // processEvents lets events posted while routing run before the test checks state; the
        // timers they start are then stopped.
        w->router().route(number);
        QCoreApplication::processEvents();
        quiet();
    }
    // The first node of the catalogue whose key starts with letter and that has a parent.
    int nodeWith(QChar letter) {
        // Nodes are numbered from 1 to nodeCount, so 0 can mean that no node matched.
        widgets::CatalogueTree* tree = w->ui.catalogueTree;
        for (int n = 1; n <= tree->nodeCount(); ++n)
            if (tree->node(n).key.startsWith(letter) && tree->node(n).parent > 0)
                return n;
        return 0;
    }
    // Host path of the file that toolbar entry 8 reads and writes.
    QString bookmarkHost() const { return fx->file(store::layout::bookmarkFile); }

private slots:
    // One fixture for the whole run, so its files outlive single tests.
    void initTestCase() { fx = std::make_unique<ReaderFixture>(); }
    void cleanupTestCase() { fx.reset(); }
    void init() {
        // With no bookmark file at the start, entry 8 first asks only whether to create one.
        QFile::remove(bookmarkHost());
        w = fx->start();
        QVERIFY(w);
        quiet();
    }
    void cleanup() {
        // Closes every window of the test, including ones a test started itself.
        fx->closeAll();
        w = nullptr;
    }

    void sourceCodeIsCollectedIntoTheScratchPage_data() {
        // Each row gives a document and what the scratch page should hold without its final CR LF.
        // Only paragraphs of classes a2 and a3 are collected, each preceded by CR LF and running
        // across lines to its closing tag.
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("collected"); // empty: no source code
        QTest::newRow("paragraphs spanning lines")
            << "<html><body>\r\n<p class=a1>说明</p>\r\n<p class=a2>Dim s As String = \"数据\"\r\n"
               "s = s &amp; \"库\"\r\n</p>\r\n<p class=a3>&lt;asp:Label runat=server/&gt;\r\n&lt;/p&gt;</p>\r\n"
               "</body></html>\r\n"
            << "\r\n<p class=a2>Dim s As String = \"数据\"\r\ns = s &amp; \"库\"\r\n</p>"
               "\r\n<p class=a3>&lt;asp:Label runat=server/&gt;\r\n&lt;/p&gt;</p>";
        QTest::newRow("closed on its first line")
            << "<html><body>\r\n<p class=a2>x = 1</p>\r\n<p class=a1>正文</p>\r\n</body></html>"
            << "\r\n<p class=a2>x = 1</p>";
        QTest::newRow("classes a1 and a4 only")
            << "<html><body>\r\n<p class=a1>正文\r\n第二行</p>\r\n<p class=a4>注意</p>\r\n</body></html>"
            << "";
    }
    void sourceCodeIsCollectedIntoTheScratchPage() {
        QFETCH(QString, document);
        QFETCH(QString, collected);
        const QString scratch = fx->file(store::layout::sourceCodePage);
        QFile::remove(scratch);
        // The centre layout's button set 1, with button 1 enabled and the box shown, so the test
        // sees whether extraction resets all three.
        w->st.documentButtonSet = 1;
        w->ui.documentButtons[1]->setEnabled(true);
        w->ui.sourceCodeBox->show();
        w->st.documentPath = writeDocument("1.htm", document);
        // Extraction reads the file that documentPath names; nothing is shown in the browser here.
        w->viewer().extractSourceCode();
        QVERIFY(w->ui.sourceCodeBox->isHidden());
        // hasSourceCode is 1 when code was collected and 0 when none was, and button 1's enabled
        // state follows it.
        QCOMPARE(w->st.hasSourceCode, qint16(collected.isEmpty() ? 0 : 1));
        QCOMPARE(w->ui.documentButtons[1]->isEnabled(), !collected.isEmpty());
        if (collected.isEmpty()) {
            // Nothing is written when nothing is collected; the file was removed above, so any
            // file here would be new.
            QVERIFY(!QFile::exists(scratch));
            // Button 1 does nothing without source code.
            w->viewer().documentButton(1);
            QVERIFY(w->ui.sourceCodeBox->isHidden());
            return;
        }
        // The scratch page ends with one more CR LF after the collected paragraphs.
        QCOMPARE(readGbk(scratch), collected + "\r\n");

        // Button 1 puts the rendered source into the box, over the browser; button 0 goes back.
        widgets::WebBrowser* browser = w->ui.documentBrowser;
        w->viewer().documentButton(1);
        QVERIFY(!w->ui.sourceCodeBox->isHidden());
        QVERIFY(browser->isHidden());
        // The box takes exactly the browser's place, compared in twips geometry.
        QCOMPARE(G::get(w->ui.sourceCodeBox), G::get(browser));
        // The box holds the source browser's rendered text, with its CR LF turned into the box's
        // LF, and not the raw tags.
        QCOMPARE(w->ui.sourceCodeBox->toPlainText(),
                 w->ui.sourceBrowser->htmlDocument().bodyText().replace("\r\n", "\n"));
        QVERIFY(w->ui.sourceCodeBox->toPlainText().contains(collected.contains("数据") ? "Dim s As String = \"数据\""
                                                                                       : "x = 1"));
        w->viewer().documentButton(0);
        QVERIFY(w->ui.sourceCodeBox->isHidden());
        QVERIFY(!browser->isHidden());
    }

    // The source browser shows the extracted code in the colours the main browser shows it in,
    // though the scratch page has no style sheet.
    void sourceBrowserShowsTheDocumentsColours() {
        // Every slzx number in order; routing stops at the first record whose page carries source
        // code.
        QStringList numbers;
        jet::Recordset rs;
        rs.open("select xxbh from slzx order by xxbh", Program::instance().connection());
        for (; !rs.eof(); rs.moveNext())
            numbers.append(rs.field("xxbh"));
        for (qsizetype i = 0; i < numbers.size() && w->st.hasSourceCode != 1; ++i)
            route(numbers[i]);
        QCOMPARE(w->st.hasSourceCode, qint16(1));
        // Renders into the source browser the scratch page that routing's extraction wrote.
        w->viewer().loadSourceBrowser();
        QTextDocument* source = w->ui.sourceBrowser->document();
        QTextDocument* shown = w->ui.documentBrowser->document();
        const QString shownText = shown->toPlainText();
        const QString sourceText = source->toPlainText();
        int lines = 0;
        int coloured = 0;
        qsizetype from = 0;
        for (const QString& line : sourceText.split('\n')) {
            // from moves on past each line, so a line that repeats is found at its next place in
            // the source.
            const qsizetype inSource = sourceText.indexOf(line, from);
            from = inSource + line.size();
            // Lines under four characters after trimming are skipped as too short to place by
            // search in the shown document.
            if (line.trimmed().size() < 4)
                continue;
            // First place of the line in the shown document. Each character there must have the
            // colour it has in the source.
            const qsizetype inShown = shownText.indexOf(line);
            QVERIFY2(inShown >= 0, qPrintable(line));
            ++lines;
            for (qsizetype i = 0; i < line.size(); ++i) {
                const QColor colour = testsupport::shownColour(source, int(inSource + i));
                QVERIFY2(colour == testsupport::shownColour(shown, int(inShown + i)),
                         qPrintable(QStringLiteral("%1 at %2").arg(line).arg(i)));
                // Counts characters that are not black, so two uncoloured documents cannot pass.
                coloured += colour != QColor(Qt::black);
            }
        }
        // At least four lines compared and more than ten coloured characters, so the comparison
        // cannot pass on almost nothing.
        QVERIFY(lines > 3);
        QVERIFY(coloured > 10);
    }

    void onlyTheCentreLayoutControlsTheSourceButton() {
        // Study modules keep the captions' set 0: the router's tag alone decides about button 1.
        w->st.documentButtonSet = 0;
        w->ui.documentButtons[1]->setEnabled(true);
        w->st.documentPath = writeDocument("2.htm", "<html><body><p class=a1>x</p></body></html>");
        w->viewer().extractSourceCode();
        // With set 0, extraction leaves button 1 alone: it stays enabled though nothing was
        // collected.
        QVERIFY(w->ui.documentButtons[1]->isEnabled());
        QCOMPARE(w->st.hasSourceCode, qint16(0));
    }

    // In a centre, a page that is no record offers no source code, whatever the record before it had.
    void aPageThatIsNoRecordOffersNoSourceCode() {
        w->st.moduleGroup = "0";
        w->modules().switchModule(3); // 实例中心
        QString withCode;
        // Routes centre records that have a link until one brings source code.
        for (const QString& n : numbers("select xxbh from slzx where link is not null order by xxbh")) {
            route(n);
            if (w->st.hasSourceCode == 1) {
                withCode = n;
                break;
            }
        }
        QVERIFY2(!withCode.isEmpty(), "the demo has a centre page with source code");
        // Centre pages use button set 1, and that page enables button 1.
        QCOMPARE(w->st.documentButtonSet, qint16(1));
        QVERIFY(w->ui.documentButtons[1]->isEnabled());
        w->viewer().documentButton(1);
        QVERIFY(w->ui.sourceCodeBox->isVisible());
        // The fallback picture is no record page. The document-complete handling that follows
        // disables button 1 and hides the open box, hence QTRY.
        QVERIFY(browse(w->ui.documentBrowser, Viewer::fallbackPicture()));
        QTRY_VERIFY(!w->ui.documentButtons[1]->isEnabled());
        QVERIFY(w->ui.sourceCodeBox->isHidden());
    }

    void picturesAreSkippedAndUnreadableDocumentsFallBack() {
        widgets::WebBrowser* browser = w->ui.documentBrowser;
        // The browser shows 3.htm first, to see whether extraction moves it.
        show(writeDocument("3.htm", "<html><body><p class=a2>x</p></body></html>"));
        // A picture path: extraction skips it, clears hasSourceCode and leaves the browser where
        // it was.
        w->st.documentPath = "C:\\app\\orvane\\1999282828\\0000001.jpg";
        w->viewer().extractSourceCode();
        QCOMPARE(w->st.hasSourceCode, qint16(0));
        QCOMPARE(browser->locationPath(), QString("C:\\app\\orvane\\7777777777\\3.htm"));

        // An htm file that does not exist: no source code, and the browser is sent to the picture
        // path compared below.
        w->st.documentPath = "C:\\app\\orvane\\7777777777\\missing.htm";
        w->viewer().extractSourceCode();
        QCOMPARE(w->st.hasSourceCode, qint16(0));
        QCOMPARE(browser->locationPath(), QString("C:\\app\\orvane\\1999282828\\001.jpg"));
    }

    void documentCompleteTakesTheDocumentAndSuppressesItsMenu() {
        // Browsed without show(), so the document complete is still to come when the timers are
        // stopped.
        QVERIFY(browse(w->ui.documentBrowser, writeDocument("4.htm", "<html><body><p>正文</p></body></html>")));
        quiet();
        // The reading timer starts with the document complete that follows.
        QTRY_VERIFY(w->ui.clipboardGuardTimer->isActive());
        // Only the document-complete handling can have started this timer again after quiet().
        QVERIFY(w->ui.clipboardGuardTimer->isActive());
        QVERIFY(w->st.currentDocument.bodyText().contains("正文"));

        bool popped = false;
        // Closes any popup that appears and records it, so an unwanted menu neither blocks the
        // test nor goes unseen.
        QTimer::singleShot(200, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                popped = true;
                popup->close();
            }
        });
        QWidget* view = w->ui.documentBrowser->viewport();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), view->mapToGlobal(QPoint(10, 10)));
        // Sent to the browser itself; 300 ms later no popup may have been opened.
        QApplication::sendEvent(w->ui.documentBrowser, &event);
        QTest::qWait(300);
        QVERIFY(!popped);
    }

    void documentButtonsActByIndex() {
        // A record with a source-code folder: the router puts nycd into button 2's tag.
        // The opener renames its output into place, so the file is never seen half written.
        const QString code = number("select xxbh from slzx where nycd is not null order by xxbh");
        QVERIFY(!code.isEmpty());
        route(code);
        QPushButton* folderButton = w->ui.documentButtons[2];
        QVERIFY(folderButton->isEnabled());
        // The folder name the router stored, used below as a subfolder of the source-code folder.
        const QString nycd = look::tag(folderButton);

        testsupport::TempDir scratch;
        const QString opened = scratch.file("opened.txt");
        // The viewer starts the program named by DEXLORE_OPENER with the folder as its argument.
        // This script records that argument in opener.sh.out.
        const QString opener =
            scratch.write("opener.sh", "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.part\" && mv \"$0.part\" \"$0.out\"\n");
        QFile::setPermissions(opener, QFile::permissions(opener) | QFile::ExeOwner);
        testsupport::ScopedEnv env("DEXLORE_OPENER", opener.toUtf8());
        // The folder must exist, or the button reports it missing, as in the first failure case
        // below.
        QDir().mkpath(fx->file(store::layout::sourceCodeFolder + "/" + nycd));
        {
            widgets::DialogScript script;
            w->viewer().documentButton(2);
            // The opener runs outside the test, so the test waits for its output file. The file
            // holds the host path of the source-code folder, and no dialog appears.
            QTRY_VERIFY(QFile::exists(opener + ".out"));
            QCOMPARE(QString::fromUtf8(testsupport::readFile(opener + ".out")),
                     fx->file(store::layout::sourceCodeFolder + "/" + nycd));
            QVERIFY(script.shown().isEmpty());
        }
        // A tag that would lead out of the folder opens nothing.
        QFile::remove(opener + ".out");
        // Both tags would lead out of the source-code folder; neither starts the opener, which 300
        // ms later has written nothing.
        look::setTag(folderButton, "..");
        w->viewer().documentButton(2);
        look::setTag(folderButton, "a\\..\\..");
        w->viewer().documentButton(2);
        QTest::qWait(300);
        QVERIFY(!QFile::exists(opener + ".out"));

        // A missing folder is reported as missing; an opener that cannot be started, or that finds
        // no file manager (xdg-open then ends with 3), as a failure to open the file manager.
        const QString folder = "C:\\app\\orvane\\4629056127\\" + nycd;
        const QString noFileManager = scratch.write("nofm.sh", "#!/bin/sh\nexit 3\n");
        QFile::setPermissions(noFileManager, QFile::permissions(noFileManager) | QFile::ExeOwner);
        const struct {
            QString tag;
            QString opener;
            QString message;
        } failures[] = {
            {"NoSuchFolder", opener, "找不到源代码文件夹：C:\\app\\orvane\\4629056127\\NoSuchFolder"},
            {nycd, scratch.file("no-such-opener"), "无法启动文件管理器打开源代码文件夹：" + folder},
            {nycd, noFileManager, "无法启动文件管理器打开源代码文件夹：" + folder},
        };
        // Each case swaps the opener and the tag and expects one message. QTRY is used since a
        // failure of a started opener is seen only once it ends.
        for (const auto& f : failures) {
            testsupport::ScopedEnv failing("DEXLORE_OPENER", f.opener.toUtf8());
            look::setTag(folderButton, f.tag);
            widgets::DialogScript script;
            script.expectMessage(f.message);
            w->viewer().documentButton(2);
            QTRY_VERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
        }
        // None of the failing cases reached the recording opener.
        QVERIFY(!QFile::exists(opener + ".out"));

        // Button 3 starts the video program named by its tag; a missing or failing one is reported.
        QPushButton* videoButton = w->ui.documentButtons[3];
        // The tag names the program without its extension: tag lesson99 starts lesson99.exe in the
        // video folder.
        const QString player = fx->file(store::layout::videoFolder + "/lesson99.exe");
        QDir().mkpath(fx->file(store::layout::videoFolder));
        QFile p(player);
        QVERIFY(p.open(QIODevice::WriteOnly));
        // The player script touches opened to show it ran and exits with the status in FAIL, so
        // one file serves both the working and the failing run.
        p.write(QString("#!/bin/sh\ntouch '%1'\nexit \"$FAIL\"\n").arg(opened).toUtf8());
        p.close();
        QFile::setPermissions(player, QFile::permissions(player) | QFile::ExeOwner);
        {
            widgets::DialogScript script;
            // For a tag with no such program, the message names nosuchvideo.exe. It is given
            // before anything starts, so the check needs no wait.
            script.expectMessage("找不到本讲的视频程序：C:\\app\\orvane\\1367490231\\nosuchvideo.exe");
            look::setTag(videoButton, "nosuchvideo");
            w->viewer().documentButton(3);
            QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
        }
        {
            testsupport::ScopedEnv ok("FAIL", "0");
            widgets::DialogScript script;
            look::setTag(videoButton, "lesson99");
            w->viewer().documentButton(3);
            // The touched file shows the player ran; the extra 200 ms lets any late message appear
            // before checking there was none.
            QTRY_VERIFY(QFile::exists(opened));
            QTest::qWait(200);
            QVERIFY(script.shown().isEmpty());
        }
        {
            testsupport::ScopedEnv fail("FAIL", "1");
            widgets::DialogScript script;
            // Exit status 1 is reported as a program that cannot run.
            script.expectMessage("本讲的视频程序无法运行：C:\\app\\orvane\\1367490231\\lesson99.exe");
            w->viewer().documentButton(3);
            QTRY_VERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
        }
        // The demo's own learning-video program shows its lesson's page with the desktop's opener.
        {
            jet::Recordset rs;
            // A jszx record with a bb value. Button 3 with that tag opens the lesson page
            // link/xxbh.htm through the desktop opener and starts no program.
            rs.open("select xxbh, link, bb from jszx where bb is not null", Program::instance().connection());
            QVERIFY(rs.recordCount() > 0);
            const QString page =
                fx->file(store::layout::contentFolder + "/" + rs.field("link") + "/" + rs.field("xxbh") + ".htm");
            look::setTag(videoButton, rs.field("bb"));
            QFile::remove(opener + ".out");
            widgets::DialogScript script;
            w->viewer().documentButton(3);
            QTRY_VERIFY(QFile::exists(opener + ".out"));
            // Canonical paths, since the opener may be given another path to the same file.
            QCOMPARE(QFileInfo(QString::fromUtf8(testsupport::readFile(opener + ".out"))).canonicalFilePath(),
                     QFileInfo(page).canonicalFilePath());
            QTest::qWait(200);
            QVERIFY(script.shown().isEmpty());
        }

        // Button 4 of the standard layout is the forum: it never acts.
        QCOMPARE(w->ui.documentButtons[4]->text(), QString("学习论坛"));
        QVERIFY(!w->ui.documentButtons[4]->isEnabled());
        widgets::DialogScript script;
        // Called directly, past the disabled button, and still nothing is shown.
        w->viewer().documentButton(4);
        QVERIFY(script.shown().isEmpty());
    }

    void selectionGuard_data() {
        QTest::addColumn<bool>("twoLines");
        QTest::newRow("one line") << false;
        QTest::newRow("two lines") << true;
    }
    void selectionGuard() {
        QFETCH(bool, twoLines);
        // Two paragraphs, so either one block or the whole document can be selected.
        show(writeDocument("5.htm", "<html><body><p>第一行文字</p><p>第二行文字</p></body></html>"));
        widgets::WebBrowser* browser = w->ui.documentBrowser;
        QTextCursor cursor(browser->document());
        cursor.movePosition(QTextCursor::Start);
        // EndOfBlock selects the first paragraph only; End takes both, a selection over two lines.
        cursor.movePosition(twoLines ? QTextCursor::End : QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        browser->setTextCursor(cursor);
        // The clipboard holds other text, to see whether the guard clears it.
        QGuiApplication::clipboard()->setText("留在剪贴板");

        widgets::DialogScript script;
        if (twoLines)
            script.expectMessage("要使用文档中的源代码,请选择\"显示源代码\"按钮,打开源代码窗口,进行复制!!!");
        w->viewer().selectionGuard();
        QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
        // A two-line selection is dropped and the clipboard emptied; a one-line selection leaves
        // both.
        QCOMPARE(browser->selectionText().isEmpty(), twoLines);
        QCOMPARE(QGuiApplication::clipboard()->text(), twoLines ? QString() : QString("留在剪贴板"));
    }

    void listDoubleClickRoutesTheEntry() {
        const QString code = number("select xxbh from slzx where link is not null order by xxbh");
        QListWidget* list = w->ui.resultList;
        // With an empty list, the double click does nothing and records no visit.
        list->clear();
        const qint16 before = w->st.historyPosition;
        w->viewer().listDoubleClick();
        QCOMPARE(w->st.historyPosition, before);

        list->addItems({"其他", "分页"});
        // Row 1 maps to resultCodes[1], a record with a link.
        w->st.resultCodes = QStringList({"0", code});
        // Without a centre list query the double click records nothing, though a row is selected.
        w->st.centreListQuery.clear();
        list->setCurrentRow(1);
        w->viewer().listDoubleClick();
        QCOMPARE(w->st.historyPosition, before);

        // With a query, row 1 is routed: one visit more, with its code as key and the row's text
        // as title.
        w->st.centreListQuery = "select name,xxbh,link   from  slzx";
        // Hidden first, to see that routing shows the browser again.
        w->ui.documentBrowser->hide();
        w->viewer().listDoubleClick();
        QCOMPARE(w->st.historyPosition, qint16(before + 1));
        QCOMPARE(w->st.currentKey, code);
        QCOMPARE(w->st.currentTitle, QString("分页"));
        // Row 1 of historyCodes keeps titles, while row 0 keeps codes.
        QCOMPARE(w->st.historyCodes[1][w->st.historyPosition], QString("分页"));
        QVERIFY(w->st.documentPath.endsWith(code + ".htm"));
        QVERIFY(!w->ui.documentBrowser->isHidden());
    }

    void backAndForwardWalkTheHistory() {
        const QStringList codes = numbers("select top 5 xxbh from slzx where link is not null order by xxbh");
        QCOMPARE(codes.size(), 5);
        // Position 0, so the five routes fill columns 1 to 5.
        w->st.historyPosition = 0;
        for (const QString& c : codes)
            route(c);
        QCOMPARE(w->st.historyPosition, qint16(5));
        Toolbar& bar = w->toolbar();

        // Entry 1 is forward and entry 0 is back. With cursor 0, forward changes nothing and the
        // last page stays.
        bar.click(1); // forward before any back
        QCOMPARE(w->st.historyCursor, qint16(0));
        QVERIFY(w->st.documentPath.endsWith(codes[4] + ".htm"));

        // Column k holds the kth visit, so back moving the cursor to 4 shows codes[3].
        bar.click(0);
        QCOMPARE(w->st.historyCursor, qint16(4));
        QVERIFY(w->st.documentPath.endsWith(codes[3] + ".htm"));
        bar.click(0);
        QCOMPARE(w->st.historyCursor, qint16(3));
        QVERIFY(w->st.documentPath.endsWith(codes[2] + ".htm"));
        bar.click(1);
        QCOMPARE(w->st.historyCursor, qint16(4));
        QVERIFY(w->st.documentPath.endsWith(codes[3] + ".htm"));
        // Stepping does not record visits.
        QCOMPARE(w->st.historyPosition, qint16(5));
        QCOMPARE(w->st.historyCodes[0][5], codes[4]);
        // The stepping flag is down again once each step is done.
        QVERIFY(!w->st.navigatingHistory);
    }

    // Alt+Left / Alt+Right and the mouse's side buttons, wherever the pointer is, step as 后退 and 前进.
    void keysAndMouseButtonsWalkTheHistory() {
        const QStringList codes = numbers("select top 3 xxbh from slzx where link is not null order by xxbh");
        QCOMPARE(codes.size(), 3);
        for (const QString& c : codes)
            route(c);
        const auto shows = [&](int i) { return w->st.documentPath.endsWith(codes[i] + ".htm"); };
        // Keys go to the focused widget, so the window is activated and the browser focused first.
        w->activateWindow();
        w->ui.documentBrowser->setFocus();
        // After three routes, Alt+Left shows the second record and then the first.
        QTest::keyClick(w->ui.documentBrowser, Qt::Key_Left, Qt::AltModifier);
        QVERIFY(shows(1));
        QTest::keyClick(w->ui.documentBrowser, Qt::Key_Left, Qt::AltModifier);
        QVERIFY(shows(0));
        QTest::keyClick(w->ui.documentBrowser, Qt::Key_Right, Qt::AltModifier);
        QVERIFY(shows(1));
        // The side buttons work the same over the document and over the catalogue tree.
        for (QWidget* under :
             {w->ui.documentBrowser->viewport(), static_cast<QWidget*>(w->ui.catalogueTree->viewport())}) {
            QTest::mouseClick(under, Qt::BackButton);
            QVERIFY(shows(0));
            QTest::mouseClick(under, Qt::ForwardButton);
            QVERIFY(shows(1));
        }
    }

    void copyTakesOnlyTheSourceBox() {
        {
            widgets::DialogScript script;
            script.expectMessage("请单击“显现文档中的源程序”，然后选择复制内容,进行复制!!!");
            w->toolbar().click(2);
            QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
        }
        show(writeDocument("6.htm", "<html><body><p>第一行文字</p><p>第二行文字</p></body></html>"));
        // The source box is shown with everything selected, so copy puts exactly its text on the
        // clipboard.
        w->ui.sourceCodeBox->setPlainText("第一行文字\n第二行文字");
        w->ui.sourceCodeBox->show();
        w->ui.sourceCodeBox->selectAll();
        w->toolbar().click(2);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("第一行文字\n第二行文字"));
        // The guard lets the source box's copy through although its lines are in the document.
        w->ui.sourceCodeBox->hide();
        w->autoScroll().readingTick();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("第一行文字\n第二行文字"));
    }

    void toolbarSearchCyclesItsColours() {
        // Sql and SQL: each search finds two occurrences, whatever the case.
        show(writeDocument("7.htm", "<html><body><p>Sql 与 SQL</p></body></html>"));
        widgets::DialogScript script;
        // The first input is cancelled, then sixteen searches ask for sql.
        script.expectInputCancelled("请输入要查询的内容");
        for (int i = 0; i < 16; ++i)
            script.expectInput("请输入要查询的内容", "sql");
        w->toolbar().click(4);
        // A cancelled search leaves the colour index at 0.
        QCOMPARE(w->st.searchColourIndex, qint16(0));
        for (int i = 1; i <= 16; ++i) {
            w->toolbar().click(4);
            // The index runs from 1 to 15, and the 16th search wraps to 1.
            QCOMPARE(w->st.searchColourIndex, qint16(i == 16 ? 1 : i));
        }
        QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
        // The input dialog carries the application's title.
        QCOMPARE(script.titles().value(1), QString("OrvaneDexlore"));
        const QByteArray html = w->ui.documentBrowser->htmlDocument().toHtml();
        // Each search marks both occurrences again, inside the earlier marks.
        QCOMPARE(occurrences(html, "background:green"), 4);
        // Two marks per search: green on the 1st and 16th searches gives 4, lime on the 11th to
        // 15th gives 10, and Gray on the 10th gives 2.
        QCOMPARE(occurrences(html, "background:lime"), 10);
        QCOMPARE(occurrences(html, "background:Gray"), 2);
        // The view renders the green mark as #008000.
        QVERIFY(w->ui.documentBrowser->toHtml().contains("background-color:#008000"));
    }

    // The find goes to the first hit far down a long page and says how many there are; a word the
    // page does not hold is said, and the page stays where it was.
    void toolbarSearchShowsTheFirstHitAndSaysHowMany() {
        QString body;
        // Three hundred lines put the two hits far below the first screen.
        for (int i = 0; i < 300; ++i)
            body += QString("<p>第 %1 行</p>").arg(i);
        show(writeDocument("long.htm",
                           "<html><body>" + body + "<p>GridView 在这里</p><p>gridview 又一次</p></body></html>"));
        widgets::WebBrowser* browser = w->ui.documentBrowser;
        QVERIFY(browser->isVisible());
        widgets::DialogScript script;
        script.expectInput("请输入要查询的内容", "gridview");
        w->toolbar().click(4);
        QVERIFY(w->ui.searchCountStrip->isVisible());
        // The label gives the count and the word as it was typed.
        QCOMPARE(w->ui.searchCountLabel->text(), QString("   共找到 2 个gridview"));
        const QTextCursor hit = browser->document()->find("GridView 在这里");
        QVERIFY(!hit.isNull());
        // The view scrolled down to the first hit, which is on screen, and no selection is left
        // behind.
        QVERIFY(browser->verticalScrollBar()->value() > 0);
        QVERIFY(browser->viewport()->rect().contains(browser->cursorRect(hit)));
        QVERIFY(!browser->textCursor().hasSelection());

        // Where the view stands before a search that finds nothing.
        const int at = browser->verticalScrollBar()->value();
        script.expectInput("请输入要查询的内容", "DataTable");
        // The expected message comes from Highlighting::notInPage, so the test follows its
        // wording.
        script.expectMessage(Highlighting::notInPage("DataTable"));
        w->toolbar().click(4);
        QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
        // The count strip goes away and the view does not move.
        QVERIFY(w->ui.searchCountStrip->isHidden());
        QCOMPARE(browser->verticalScrollBar()->value(), at);
    }

    void switchTwiceRestoresTheLayout() {
        // The right pane starts to the right of x = 500.
        QWidget* pane = w->ui.rightPane;
        const QRect before = G::get(pane);
        QVERIFY(before.left() > 500);
        // Entry 7 widens the right pane over the whole content frame and hides the splitter and
        // left pane. A second click puts back the same geometry.
        w->toolbar().click(7);
        QCOMPARE(G::left(pane), 0);
        QCOMPARE(G::width(pane), G::width(w->ui.contentFrame));
        QVERIFY(w->ui.splitter->isHidden());
        QVERIFY(w->ui.leftPane->isHidden());
        w->toolbar().click(7);
        QCOMPARE(G::get(pane), before);
        QVERIFY(!w->ui.splitter->isHidden());
        QVERIFY(!w->ui.leftPane->isHidden());
    }

    void bookmarkIsCreatedAndRestored() {
        widgets::CatalogueTree* tree = w->ui.catalogueTree;
        // Bookmark a document of the first study module.
        const int node = nodeWith('m');
        QVERIFY(node > 0);
        const QString key = tree->node(node).key;
        // The parent's key without its first character, the number stored in the bookmark.
        const QString parent = tree->node(tree->node(node).parent).key.mid(1);
        tree->selectNode(node);
        {
            widgets::DialogScript script;
            script.expectMessage("您想创建书签，方便继续学习吗？");
            // No bookmark file exists yet, so the entry asks only whether to create one.
            w->toolbar().click(8);
            QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
        }
        // Three GBK lines ending in CR LF: group 1, module 0, then the parent number and node
        // number together.
        QCOMPARE(readGbk(bookmarkHost()), "1\r\n0\r\n" + parent + key.mid(1) + "\r\n");

        // Elsewhere in another group (the user clicks the tab 开发, then 实例中心), "yes" brings the
        // group, the module, the node and its document back.
        QTest::mouseClick(w->ui.tabArea, Qt::LeftButton, {}, QPoint(40, 64));
        // Entry 3 opens the centre, shown by its caption and tab picture 812.
        QTest::mouseClick(w->ui.moduleEntries[3], Qt::LeftButton);
        quiet();
        QCOMPARE(w->ui.catalogueCaption->text(), QString("实例中心"));
        QCOMPARE(w->ui.tabStrip->pixmap().cacheKey(), widgets::Pictures::get(812).cacheKey());
        {
            widgets::DialogScript script;
            // With a bookmark present, the entry offers reading it (yes) or creating one (no).
            script.expectMessage("读取标签，请选择“yes”按钮　\n\n创建标签，请选择“no”按钮", Answer::Yes);
            w->toolbar().click(8);
            QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
        }
        quiet();
        // Group, module, caption, pictures, entries, node and document all come back from the
        // three lines.
        QCOMPARE(w->st.moduleGroup, QString("1"));
        QCOMPARE(w->st.lastModuleIndex, qint16(0));
        QCOMPARE(w->ui.catalogueCaption->text(), QString("编程课堂"));
        // What the user sees at the top is the study group: its tab, its bar, its entries.
        QCOMPARE(w->ui.tabStrip->pixmap().cacheKey(), widgets::Pictures::get(811).cacheKey());
        QCOMPARE(w->ui.moduleBar->pixmap().cacheKey(), widgets::Pictures::get(802).cacheKey());
        QCOMPARE(w->ui.moduleEntries[1]->text(), QString("实战训练"));
        QCOMPARE(w->st.lastBookmarkKey, key);
        QCOMPARE(tree->node(tree->selectedNode()).key, key);
        QVERIFY(w->st.documentPath.endsWith(key.mid(1) + ".htm"));
        // The browser shows the document the window names.
        QCOMPARE(w->ui.documentBrowser->locationPath(), w->st.documentPath);
    }

    void bookmarkInAnotherGroupAndItsRefusals() {
        widgets::CatalogueTree* tree = w->ui.catalogueTree;
        // A bookmark in the centre group, through "no".
        w->modules().showGroup("0");
        // The window now stands in group 0, module 3, while the file written below names group 1,
        // module 0.
        w->st.moduleGroup = "0";
        w->modules().switchModule(3);
        quiet();
        QFile::remove(bookmarkHost());
        {
            QFile f(bookmarkHost());
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A bookmark written as plain bytes: ASCII digits read the same in GBK.
            f.write("1\r\n0\r\n20510111205101111001\r\n");
        }
        const int node = nodeWith('m');
        QVERIFY(node > 0);
        const QString key = tree->node(node).key;
        tree->selectNode(node);
        {
            widgets::DialogScript script;
            script.expectMessage("读取标签，请选择“yes”按钮　\n\n创建标签，请选择“no”按钮", Answer::No);
            // Answering no creates a bookmark of the selected node and confirms it.
            script.expectMessage("书签已建立");
            w->toolbar().click(8);
            QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
        }
        // The new file starts with group 0 and module 3.
        QVERIFY(readGbk(bookmarkHost()).startsWith("0\r\n3\r\n"));

        // A chapter without a document takes no bookmark; the saved one stays.
        const int chapter = nodeWith('l');
        QVERIFY(chapter > 0);
        tree->selectNode(chapter);
        {
            widgets::DialogScript script;
            script.expectMessage("读取标签，请选择“yes”按钮　\n\n创建标签，请选择“no”按钮", Answer::No);
            // Creating is refused with a message, and the file keeps the node saved before.
            script.expectMessage("无法建立书签，请选择指定内容");
            w->toolbar().click(8);
            QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
        }
        QVERIFY(readGbk(bookmarkHost()).endsWith(key.mid(1) + "\r\n"));

        // Back from the study group into the centre.
        w->modules().showGroup("1");
        // Group 1, module 0 is shown, so reading has to cross back into the centre group.
        w->st.moduleGroup = "1";
        w->modules().switchModule(0);
        quiet();
        {
            widgets::DialogScript script;
            script.expectMessage("读取标签，请选择“yes”按钮　\n\n创建标签，请选择“no”按钮", Answer::Yes);
            w->toolbar().click(8);
            QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
        }
        QCOMPARE(w->st.moduleGroup, QString("0"));
        QCOMPARE(w->ui.catalogueCaption->text(), QString("实例中心"));
        QCOMPARE(w->ui.tabStrip->pixmap().cacheKey(), widgets::Pictures::get(812).cacheKey());
        QCOMPARE(w->ui.moduleBar->pixmap().cacheKey(), widgets::Pictures::get(801).cacheKey());
        // The restored node is the one saved by the no answer above.
        QCOMPARE(w->st.lastBookmarkKey, key);

        // A bookmark whose node is gone.
        {
            // Numbers of the same form that match no catalogue node.
            QFile f(bookmarkHost());
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("1\r\n0\r\n20510199205101991001\r\n");
        }
        widgets::DialogScript script;
        script.expectMessage("读取标签，请选择“yes”按钮　\n\n创建标签，请选择“no”按钮", Answer::Yes);
        // Reading a bookmark whose node is not found ends with the message to create one first.
        script.expectMessage("请先建立书签,然后再读取书签!!!");
        w->toolbar().click(8);
        QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
    }

    void pointerFeedback() {
        Toolbar& bar = w->toolbar();
        // Entry 1 counts as last hovered with no change pending, so hovering it again does
        // nothing.
        w->st.lastHoveredIndex = 1;
        w->st.hoverChanged = false;
        bar.mouseMove(1); // the entry last hovered: nothing changes
        QVERIFY(w->ui.toolbarPressedFrame->isHidden());
        // Hovering entry 3 moves the pressed frame to its left edge, colours its caption and shows
        // its icon.
        bar.mouseMove(3);
        QVERIFY(!w->ui.toolbarPressedFrame->isHidden());
        QCOMPARE(G::left(w->ui.toolbarPressedFrame), G::left(w->ui.toolbarEntries[3]));
        // Colours are given to look::fromBgr as BGR values.
        QCOMPARE(look::foreColour(w->ui.toolbarCaptions[3]), look::fromBgr(0x4E101A));
        QVERIFY(!w->ui.toolbarIcons[3]->isHidden());
        // Moving on to entry 5 resets entry 3 to a white caption without an icon.
        bar.mouseMove(5);
        QCOMPARE(look::foreColour(w->ui.toolbarCaptions[3]), QColor(Qt::white));
        QVERIFY(w->ui.toolbarIcons[3]->isHidden());
        QVERIFY(!w->ui.toolbarIcons[5]->isHidden());
        // Pressing colours the entry and darkens the frame. Releasing returns the entry to black
        // and the frame to the palette's button colour.
        bar.mouseDown(5);
        QCOMPARE(look::foreColour(w->ui.toolbarEntries[5]), look::fromBgr(0xFF0000));
        QCOMPARE(look::backColour(w->ui.toolbarPressedFrame), look::fromBgr(0x404040));
        bar.mouseUp(5);
        QCOMPARE(look::foreColour(w->ui.toolbarEntries[5]), QColor(Qt::black));
        QCOMPARE(look::backColour(w->ui.toolbarPressedFrame), QApplication::palette().color(QPalette::Button));
    }

    void highlightingPass_data() {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QList<int>>("marks"); // red, blue, green
        QTest::addColumn<int>("hides");        // of the browser, behind which the quick mode marks
        // Worked count: sql matches SQL, sql and Sql (3 red) and group matches group and GROUP (2
        // blue), 5 in all. An empty third word is left out of the label; an empty first one is
        // not.
        QTest::newRow("two words") << QStringList{"sql", "group", ""} << "   共找到 5 个sql或group"
                                   << QList<int>{3, 2, 0} << 1;
        QTest::newRow("three words") << QStringList{"sql", "group", "select"} << "   共找到 6 个sql或group或select"
                                     << QList<int>{3, 2, 1} << 1;
        QTest::newRow("empty first word")
            << QStringList{"", "group", ""} << "   共找到 2 个或group" << QList<int>{0, 2, 0} << 1;
        QTest::newRow("word not found") << QStringList{"xyz", "", ""} << "   共找到 0 个xyz" << QList<int>{0, 0, 0}
                                        << 1;
        // ql is found again inside each sql already marked red, giving three blue marks and 6 in
        // all.
        QTest::newRow("inside an earlier mark")
            << QStringList{"sql", "ql", ""} << "   共找到 6 个sql或ql" << QList<int>{3, 3, 0} << 1;
        // Nothing to mark: the document stays in sight.
        QTest::newRow("no words") << QStringList{"", "", ""} << "unchanged" << QList<int>{0, 0, 0} << 0;
    }
    void highlightingPass() {
        QFETCH(QStringList, words);
        QFETCH(QString, label);
        QFETCH(QList<int>, marks);
        QFETCH(int, hides);
        show(writeDocument("8.htm", "<html><body><p>SQL 的 group by 子句</p><p class=a2>select sql, "
                                    "Sql from t GROUP by x</p></body></html>"));
        // A label the pass would overwrite, to see whether it ran.
        w->ui.searchCountLabel->setText("unchanged");
        w->st.highlightWords = words;
        // Tag yes lets the pass mark; the tag no is tried in the next test.
        look::setTag(w->ui.highlightTimer, "yes");
        w->ui.highlightTimer->start();
        w->ui.highlightProgressStrip->show();
        HideCounter counter;
        w->ui.documentBrowser->installEventFilter(&counter);
        // In quick mode one tick marks the whole page, and the filter counts the browser being
        // hidden for it.
        w->highlighting().tick();
        w->ui.highlightTimer->stop();
        QCOMPARE(w->ui.searchCountLabel->text(), label);
        const QByteArray html = w->ui.documentBrowser->htmlDocument().toHtml();
        QCOMPARE(occurrences(html, "background:RED"), marks[0]);
        QCOMPARE(occurrences(html, "background:blue"), marks[1]);
        QCOMPARE(occurrences(html, "background:green"), marks[2]);
        // The marks are on screen, and the browser shows again after the quick mode hid it.
        QCOMPARE(w->ui.documentBrowser->toHtml().contains("background-color:#ff0000"), marks[0] > 0);
        QVERIFY(!w->ui.documentBrowser->isHidden());
        QCOMPARE(counter.hides, hides);
        // The progress strip ends hidden and at zero width.
        QVERIFY(w->ui.highlightProgressStrip->isHidden());
        QCOMPARE(G::width(w->ui.highlightProgressStrip), 0);
    }

    void highlightingModesAndTag() {
        // Three sql in any case: two in the first paragraph and SQL in the second.
        show(writeDocument("9.htm", "<html><body><p>sql sql</p><p>more SQL</p></body></html>"));
        w->st.highlightWords = QStringList{"sql", "", ""};
        HideCounter counter;
        w->ui.documentBrowser->installEventFilter(&counter);
        w->ui.searchCountLabel->setText("before");
        w->ui.searchCountStrip->hide();
        auto shownMarks = [&] { return int(w->ui.documentBrowser->toHtml().count("background-color:#ff0000")); };

        // Tag "no": nothing is marked, the label and its strip stay as they were, the timer goes on.
        look::setTag(w->ui.highlightTimer, "no");
        w->ui.highlightTimer->start();
        w->highlighting().tick();
        QVERIFY(w->ui.highlightTimer->isActive());
        QCOMPARE(w->ui.searchCountLabel->text(), QString("before"));
        QVERIFY(w->ui.searchCountStrip->isHidden());
        QCOMPARE(occurrences(w->ui.documentBrowser->htmlDocument().toHtml(), "background:RED"), 0);

        // 逐渐描红, chosen by its caption, marks in sight a slice per tick (here one mark a slice):
        // the count and the marks on screen grow tick by tick.
        QTest::mouseClick(w->ui.highlightModeLabels[1], Qt::LeftButton);
        // Clicking the caption checks the gradual mode's radio and unchecks the quick one.
        QVERIFY(!w->ui.highlightModes[0]->isChecked());
        QVERIFY(w->ui.highlightModes[1]->isChecked());
        // A slice of 0 ms makes each tick mark one occurrence.
        w->highlighting().setSliceMilliseconds(0);
        look::setTag(w->ui.highlightTimer, "yes");
        QStringList labels;
        QList<int> marks;
        // Ticks until the pass stops the timer, at most ten times. The fourth tick finds nothing
        // more and ends the pass.
        for (int i = 0; i < 10 && w->ui.highlightTimer->isActive(); ++i) {
            w->highlighting().tick();
            labels << w->ui.searchCountLabel->text();
            marks << shownMarks();
            QVERIFY(w->ui.searchCountStrip->isVisible());
        }
        QCOMPARE(labels,
                 QStringList({"   共找到 1 个sql", "   共找到 2 个sql", "   共找到 3 个sql", "   共找到 3 个sql"}));
        // The count is in sight. In a wide window it stands at the end of the toolbar, above the
        // document, and covers neither; a narrow one has room for it only over the document's edge.
        QWidget* form = w->ui.mainWindow;
        // Seen means the label is the widget found at its own centre, so nothing covers it, and
        // its text fits its width.
        const auto seen = [&] {
            return form->childAt(w->ui.searchCountLabel->mapTo(form, w->ui.searchCountLabel->rect().center())) ==
                       w->ui.searchCountLabel &&
                   w->ui.searchCountLabel->fontMetrics().horizontalAdvance(w->ui.searchCountLabel->text()) <=
                       w->ui.searchCountLabel->width();
        };
        const QSize size = form->size();
        for (const QSize& s : {QSize(800, 600), QSize(1600, 900)}) {
            form->resize(s);
            QVERIFY2(seen(), qPrintable(QString("%1x%2").arg(s.width()).arg(s.height())));
        }
        // Taken at the last size, 1600 by 900: the strip overlaps none of these widgets and ends
        // above the document.
        const QRect strip(w->ui.searchCountStrip->mapTo(form, QPoint(0, 0)), w->ui.searchCountStrip->size());
        for (QWidget* other :
             {static_cast<QWidget*>(w->ui.documentBrowser), static_cast<QWidget*>(w->ui.autoScrollLabel),
              static_cast<QWidget*>(w->ui.toolbarEntries[8]), static_cast<QWidget*>(w->ui.highlightModeLabels[1])})
            QVERIFY2(!strip.intersects(QRect(other->mapTo(form, QPoint(0, 0)), other->size())),
                     qPrintable(other->objectName()));
        QVERIFY(strip.bottom() < w->ui.documentBrowser->mapTo(form, QPoint(0, 0)).y());
        form->resize(size);
        // One more mark on screen per tick until the third, and the browser was never hidden.
        QCOMPARE(marks, QList<int>({1, 2, 3, 3}));
        QCOMPARE(counter.hides, 0);

        // A new document in the middle of a pass gets a pass of its own.
        show(writeDocument("9b.htm", "<html><body><p>sql</p><p>sql</p></body></html>"));
        // One tick of a pass over 9b, then 9c is shown. The restarted pass counts only 9c's single
        // sql.
        w->ui.highlightTimer->start();
        w->highlighting().tick();
        show(writeDocument("9c.htm", "<html><body><p>only one sql here</p></body></html>"));
        w->ui.highlightTimer->start();
        while (w->ui.highlightTimer->isActive())
            w->highlighting().tick();
        QCOMPARE(w->ui.searchCountLabel->text(), QString("   共找到 1 个sql"));

        // 快速描红 marks everything in one tick behind the hidden browser.
        QTest::mouseClick(w->ui.highlightModes[0], Qt::LeftButton);
        QVERIFY(w->ui.highlightModes[0]->isChecked());
        QVERIFY(!w->ui.highlightModes[1]->isChecked());
        // The same page as before, marked in quick mode: all three marks in one tick, after which
        // the timer stops.
        show(writeDocument("9.htm", "<html><body><p>sql sql</p><p>more SQL</p></body></html>"));
        w->ui.searchCountStrip->hide();
        w->ui.highlightTimer->start();
        w->highlighting().tick();
        QVERIFY(!w->ui.highlightTimer->isActive());
        QCOMPARE(w->ui.searchCountLabel->text(), QString("   共找到 3 个sql"));
        QCOMPARE(shownMarks(), 3);
        QVERIFY(w->ui.searchCountStrip->isVisible());
        // The counter still counts from its install, so this is the only hide, made by the quick
        // pass.
        QCOMPARE(counter.hides, 1);
        QVERIFY(w->ui.documentBrowser->isVisible());

        // A node click hides the strip again.
        const int node = nodeWith('m');
        QVERIFY(node > 0);
        w->ui.catalogueTree->selectNode(node);
        // nodeClick is the router's handling of a catalogue click.
        w->router().nodeClick(node);
        QVERIFY(w->ui.searchCountStrip->isHidden());
    }

    void keywordExplanationRendersTheReport() {
        // The marker the viewer looks for is the one the store layout defines.
        QCOMPARE(Highlighting::reportMarker, store::layout::reportMarker);
        // A report page that carries the marker, which the explanation replaces.
        show("C:\\app\\orvane\\5617890123\\453673655535.htm");
        QVERIFY(w->ui.documentBrowser->htmlDocument().bodyText().contains(Highlighting::reportMarker));
        w->st.extractionKeyword = "DataSet";
        w->st.reportHitCount = 3;
        w->st.reportLines[1] = "应用类别:技术中心";
        w->st.reportLines[2] = "DataSet 是断开式的数据缓存";
        w->st.reportLines[3] = "用 dataset 填充 GridView";
        w->st.reportLines[5] = "never reached";
        // Extraction control shown, busy animation running and browser hidden, so the test sees
        // the explanation undo each.
        w->ui.openKeyDataExtraction->show();
        w->ui.busyAnimationTimer->start();
        w->ui.documentBrowser->hide();
        // Clicking the explain button renders the report into the browser.
        w->ui.explainKeyword->click();

        const QString text = w->ui.documentBrowser->htmlDocument().bodyText();
        QVERIFY(!text.contains(Highlighting::reportMarker));
        QVERIFY(text.contains("关于DataSet,共找到 3处解释和应用"));
        // Report lines appear in their order.
        QVERIFY(text.indexOf("应用类别:技术中心") < text.indexOf("用 dataset 填充 GridView"));
        QVERIFY(!text.contains("never reached"));
        const QByteArray html = w->ui.documentBrowser->htmlDocument().toHtml();
        // Four background styles are written with a quote after the colon.
        QCOMPARE(occurrences(html, "background:'") + occurrences(html, "background:\""), 4);
        // The keyword is red in the heading and in both passages, whatever its capitalisation.
        QCOMPARE(occurrences(html, "background:RED"), 1 + 3);
        // The browser is shown again, the extraction control hidden and the busy timer stopped.
        QVERIFY(!w->ui.documentBrowser->isHidden());
        QVERIFY(w->ui.openKeyDataExtraction->isHidden());
        QVERIFY(!w->ui.busyAnimationTimer->isActive());
    }

    void automaticScrollingGrowsAndStops() {
        QString body;
        // 196 paragraphs plus html, head, title and body make the document's 200 elements.
        for (int i = 0; i < 196; ++i)
            body += "<p>第 " + QString::number(i) + " 段</p>\r\n";
        show(writeDocument("10.htm", "<html><head><title>t</title></head><body>" + body + "</body></html>"));
        QCOMPARE(w->ui.documentBrowser->htmlDocument().elementCount(), 200);

        // Clicking the caption checks the box, sets mode 0 and starts the auto-run timer.
        QTest::mouseClick(w->ui.autoScrollLabel, Qt::LeftButton);
        QVERIFY(w->ui.autoScrollBox->isChecked());
        QCOMPARE(w->st.autoRunMode, qint16(0));
        QVERIFY(w->ui.autoRunTimer->isActive());
        // Step 0 and the view at its top, so the trace starts from nothing.
        w->st.scrollStep = 0;
        QScrollBar* bar = w->ui.documentBrowser->verticalScrollBar();
        bar->setValue(0);
        int ticks = 0;
        while (w->ui.autoRunTimer->isActive() && ticks < 100) {
            w->autoScroll().scrollTick();
            ++ticks;
            // The first tick scrolls by 30, or to the bottom of a shorter page.
            if (ticks == 1)
                QCOMPARE(bar->value(), qMin(30, bar->maximum()));
        }
        // After 14 ticks the timer has stopped with the step at 420, thirty for each tick.
        QCOMPARE(ticks, 14);
        QCOMPARE(w->st.scrollStep, qint16(420));

        // A small document is not scrolled: the timer stops at once.
        show(writeDocument("11.htm", "<html><body><p>短</p></body></html>"));
        // A page too short to scroll stops the timer on the first tick, with the step unchanged.
        w->st.scrollStep = 0;
        w->ui.autoRunTimer->start();
        w->autoScroll().scrollTick();
        QVERIFY(!w->ui.autoRunTimer->isActive());
        QCOMPARE(w->st.scrollStep, qint16(0));

        // The caption label unchecks again and stops the timer.
        w->ui.autoRunTimer->start();
        // A second caption click unchecks the box, sets mode 1 and stops the timer.
        QTest::mouseClick(w->ui.autoScrollLabel, Qt::LeftButton);
        QVERIFY(!w->ui.autoScrollBox->isChecked());
        QCOMPARE(w->st.autoRunMode, qint16(1));
        QVERIFY(!w->ui.autoRunTimer->isActive());
    }

    void clipboardGuard_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("copied");
        QTest::addColumn<bool>("kept");
        // The copy, and the primary selection that a middle click pastes.
        for (const auto& [mode, name] :
             {std::pair{QClipboard::Clipboard, "copy"}, std::pair{QClipboard::Selection, "primary"}}) {
            // name is copied into each row lambda, so every row is prefixed copy or primary for
            // its mode.
            const auto row = [&, name = name](const char* what) -> QTestData& {
                return QTest::newRow(qPrintable(QString("%1: %2").arg(name, what)));
            };
            // A single line is kept, and two lines of the document are cleared. With CR LF the
            // empty first piece is passed over and the probe is the second line, which is found,
            // so the copy is cleared. A first line not in the document keeps the copy, although
            // its second line is in it.
            row("one line of the document") << int(mode) << "第一行文字" << true;
            row("two lines of the document") << int(mode) << "第一行文字\n第二行文字" << false;
            row("two lines with CR LF") << int(mode) << "\r\n第二行文字\r\n第三行" << false;
            row("two lines from elsewhere") << int(mode) << "别处的文字\n第二行文字" << true;
        }
    }
    void clipboardGuard() {
        QFETCH(int, mode);
        QFETCH(QString, copied);
        QFETCH(bool, kept);
        QClipboard* clipboard = QGuiApplication::clipboard();
        // The primary selection exists only where the platform supports it.
        if (mode == QClipboard::Selection && !clipboard->supportsSelection())
            QSKIP("no primary selection on this platform: the run under X (reader_viewer_tests_x11) has one");
        show(writeDocument("12.htm", "<html><body><p>第一行文字</p><p>第二行文字</p><p>第三行</p></body></html>"));
        // One reading tick runs the guard over the text just placed.
        clipboard->setText(copied, QClipboard::Mode(mode));
        w->autoScroll().readingTick();
        QCOMPARE(clipboard->text(QClipboard::Mode(mode)), kept ? copied : QString());
        // Whatever the guard left, a paste into any text box of the window keeps what was typed
        // (an emptied clipboard under X took the reader down with the note being written).
        for (QPlainTextEdit* box : w->findChildren<QPlainTextEdit*>()) {
            // Each text box gets text of its own, then Ctrl+V at its end.
            box->setPlainText("心得");
            box->moveCursor(QTextCursor::End);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            QVERIFY2(box->toPlainText().startsWith("心得"), qPrintable(box->objectName()));
        }
    }

    // Code copied out of the source box goes through, as "复制" does, also once its selection is
    // gone and the box is closed; so does the box's primary selection.
    void sourceBoxCopiesGoThrough() {
        QClipboard* clipboard = QGuiApplication::clipboard();
        // A record with a cc value, whose page has source code for the box.
        const QString code = number("select xxbh from slzx where cc is not null order by xxbh");
        QVERIFY(!code.isEmpty());
        route(code);
        QTRY_VERIFY(w->st.currentDocument.xml() == w->ui.documentBrowser->htmlDocument().xml());
        quiet();
        // Button 1 opens the source box; Ctrl+A and Ctrl+C copy all of it.
        w->viewer().documentButton(1);
        QPlainTextEdit* box = w->ui.sourceCodeBox;
        QVERIFY(box->isVisible());
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        const QString copied = clipboard->text();
        // At least three lines, so the guard would treat it as a multi-line copy.
        QVERIFY(copied.count('\n') >= 2);
        // The same lines are in the shown document: anything but a copy from the box would go.
        const auto probe = AutoScroll::probeLine(copied);
        // The probe line is in the shown document, so only knowing the copy came from the box
        // keeps the guard off it.
        QVERIFY(probe && w->st.currentDocument.bodyRange().findText(*probe));
        // Under X the box's selection also fills the primary selection.
        const bool primary = clipboard->supportsSelection();
        if (primary)
            QCOMPARE(clipboard->text(QClipboard::Selection), copied);

        // The right arrow drops the selection. The copy survives the next tick, and again after
        // button 0 closes the box.
        QTest::keyClick(box, Qt::Key_Right);
        QVERIFY(!box->textCursor().hasSelection());
        w->autoScroll().readingTick();
        QCOMPARE(clipboard->text(), copied);
        w->viewer().documentButton(0);
        QVERIFY(box->isHidden());
        w->autoScroll().readingTick();
        QCOMPARE(clipboard->text(), copied);
        if (primary)
            QCOMPARE(clipboard->text(QClipboard::Selection), copied);

        // A multi-line selection in the document itself leaves neither the copy nor the primary
        // selection behind.
        widgets::WebBrowser* browser = w->ui.documentBrowser;
        QWidget* view = browser->viewport();
        // View at the top; a drag from near the top-left to near the bottom-right corner selects
        // across paragraphs.
        browser->verticalScrollBar()->setValue(0);
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(5, 5));
        // The move is sent by hand with the left button held, as QTest's own mouseMove carries no
        // held button.
        QMouseEvent move(QEvent::MouseMove, QPointF(view->width() - 5, view->height() - 5),
                         view->mapToGlobal(QPointF(view->width() - 5, view->height() - 5)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(view->width() - 5, view->height() - 5));
        const QString selected = browser->selectionText();
        // Paragraphs in the selection text are separated by CR LF.
        QVERIFY(selected.contains("\r\n"));
        if (primary)
            QVERIFY(!clipboard->text(QClipboard::Selection).isEmpty());
        // The selection is put on the clipboard as a copy would put it. selectionGuard then warns,
        // and the clipboard and primary selection both end empty.
        clipboard->setText(selected);
        widgets::DialogScript script;
        script.expectMessage("要使用文档中的源代码,请选择\"显示源代码\"按钮,打开源代码窗口,进行复制!!!");
        w->viewer().selectionGuard();
        QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
        QCOMPARE(clipboard->text(), QString());
        if (primary)
            QCOMPARE(clipboard->text(QClipboard::Selection), QString());
    }

    void foreignCopyIsLookedForAgainInTheNextDocument() {
        // The copy's lines are not in 13.htm, so two ticks keep it.
        show(writeDocument("13.htm", "<html><body><p>别的文档</p></body></html>"));
        QGuiApplication::clipboard()->setText("甲行\n乙行");
        w->autoScroll().readingTick();
        w->autoScroll().readingTick();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("甲行\n乙行"));
        // Once 14.htm holds both lines, the next tick clears the copy: each tick looks again in
        // the document now shown.
        show(writeDocument("14.htm", "<html><body><p>甲行</p><p>乙行</p></body></html>"));
        w->autoScroll().readingTick();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    }

    void readingTickRunsTheTickerAndFillsTheTable() {
        // Seven characters step to four, then the ticker is cleared and switched off, as
        // tickerStep does.
        w->ui.tickerLabel->setText("1234567");
        w->st.tickerOn = true;
        // An empty table name is filled with jszx on the first tick.
        w->st.currentTable.clear();
        w->autoScroll().readingTick();
        QCOMPARE(w->ui.tickerLabel->text(), QString("4567"));
        QCOMPARE(w->st.currentTable, QString("jszx"));
        w->autoScroll().readingTick();
        QCOMPARE(w->ui.tickerLabel->text(), QString());
        QVERIFY(!w->st.tickerOn);
    }

    // Ctrl + plus / minus / 0 zoom the document view; the zoom stays across documents and runs,
    // and the source box shows code in the same fixed-pitch face at the same scale.
    void zoomKeysOutliveDocumentsAndRuns() {
        // The configuration folder is moved to a temporary one before a window is started, so the
        // zoom is saved there as dexlore/reader.conf.
        testsupport::TempDir config;
        testsupport::ScopedEnv env("XDG_CONFIG_HOME", config.path().toUtf8());
        const QString stored = config.file("dexlore/reader.conf");
        // Ctrl keys go to the active window, so activation is awaited first.
        const auto press = [&](Qt::Key key) {
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
            QTest::keyClick(w, key, Qt::ControlModifier);
        };
        // A new window, started after the environment change, that reads and writes the temporary
        // configuration.
        w = fx->start();
        QVERIFY(w);
        quiet();
        widgets::WebBrowser* view = w->ui.documentBrowser;
        QCOMPARE(view->zoomFactor(), 1.0);
        route("1012101110011001");
        press(Qt::Key_Plus);
        // Plus steps from 1.0 to 1.1; Equal, taken as a second plus, steps on to 1.25.
        QCOMPARE(view->zoomFactor(), 1.1);
        press(Qt::Key_Equal);
        QCOMPARE(view->zoomFactor(), 1.25);
        // The zoom is saved as a percentage, 1.25 as 125.
        QCOMPARE(testsupport::readFile(stored), QByteArray("zoom=125\n"));
        QPlainTextEdit* box = w->ui.sourceCodeBox;
        QVERIFY(QFontInfo(box->font()).fixedPitch());
        // Equal advances for narrow and wide letters prove the face fixed-pitch.
        QCOMPARE(QFontMetrics(box->font()).horizontalAdvance("iiii"),
                 QFontMetrics(box->font()).horizontalAdvance("MMMM"));
        // The box follows the zoom: 10.5 points × 1.25.
        QCOMPARE(box->font().pointSizeF(), 10.5 * 1.25);
        QCOMPARE(box->lineWrapMode(), QPlainTextEdit::NoWrap);

        // Another document keeps the zoom.
        route("1012101110011002");
        QCOMPARE(view->zoomFactor(), 1.25);

        // A new window reads 125 back for both the view and the box.
        w = fx->start();
        QVERIFY(w);
        quiet();
        view = w->ui.documentBrowser;
        QCOMPARE(view->zoomFactor(), 1.25);
        QCOMPARE(w->ui.sourceCodeBox->font().pointSizeF(), 10.5 * 1.25);
        // Minus steps back to 1.1, and Ctrl+0 goes to 1.0, saved as 100.
        press(Qt::Key_Minus);
        QCOMPARE(view->zoomFactor(), 1.1);
        press(Qt::Key_0);
        QCOMPARE(view->zoomFactor(), 1.0);
        QCOMPARE(testsupport::readFile(stored), QByteArray("zoom=100\n"));
    }

    // On request (DEX_SCREENSHOT_DIR): the first lesson with three words marked and the count line.
    void screenshotOfHighlightedDocument() {
        // Runs only when the variable names a folder.
        const QString folder = qEnvironmentVariable("DEX_SCREENSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("DEX_SCREENSHOT_DIR not set");
        widgets::CatalogueTree* tree = w->ui.catalogueTree;
        const int node = nodeWith('m');
        QVERIFY(node > 0);
        tree->selectNode(node);
        // Title and route of the first document node, then one highlight tick over three words.
        w->st.currentTitle = tree->node(node).text;
        route(tree->node(node).key.mid(1));
        QTRY_VERIFY(w->st.currentDocument.xml() == w->ui.documentBrowser->htmlDocument().xml());
        w->st.highlightWords = QStringList{"runat", "form", "asp"};
        look::setTag(w->ui.highlightTimer, "yes");
        w->highlighting().tick();
        QVERIFY(w->ui.searchCountLabel->text().startsWith("   共找到 "));
        w->toolbar().mouseMove(4); // the pointer over 搜索
        w->activateWindow();
        // Time for the window to paint before it is grabbed.
        QTest::qWait(500);
        QVERIFY(w->grab().save(folder + "/highlighted.png"));
        // The whole screen as well, when there is one to take.
        QProcess::execute("import", {"-window", "root", folder + "/screen.png"});
    }
};

// QTest's main creates the application and runs every private slot of ViewerTest.
QTEST_MAIN(ViewerTest)
#include "viewer_test.moc"
