/*
 * Drives the reader's main window end to end with Qt Test: one ReaderFixture lives for the whole
 * run, starts the program against a fixture install, and each test inspects the window's state
 * (st) and widgets (ui) or drives its module switcher and router. Before each test the settings
 * files are deleted so every start sees defaults, and after each test everything the test opened
 * is closed. A DialogScript created before an action collects the messages shown during it and
 * checks the ones announced with expectMessage. Tests that change the environment (drive table,
 * password config) reload the affected tables once the change is undone, so later tests start
 * normally.
 */
#include "fixture.h"

#include "jet/connection.h"
#include "jet/passwords.h"
#include "platform/drivetable.h"
#include "platform/gbk.h"
#include "platform/singleinstance.h"
#include "reader/look.h"
#include "reader/mainwindow.h"
#include "reader/moduleswitch.h"
#include "reader/program.h"
#include "reader/router.h"
#include "reader/settingsfiles.h"
#include "reader/startupscreen.h"
#include "store/layout.h"
#include "widgets/cataloguetree.h"
#include "widgets/dialogscript.h"
#include "widgets/pictures.h"
#include "widgets/twipsgeometry.h"
#include "widgets/webbrowser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLoggingCategory>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace reader;
using G = widgets::TwipsGeometry;

namespace {
// The reader's log while a test listens to it.
QStringList* readerLogLines = nullptr;
// The handler that was installed before listening began; messages this listener does not keep are
// passed on to it.
QtMessageHandler otherMessages = nullptr;
// Keeps only "dexview.reader" messages, and only while readerLogLines points at a list; every
// other message goes to the previous handler unchanged.
void listenToReaderLog(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (readerLogLines && context.category && qstrcmp(context.category, "dexview.reader") == 0)
        readerLogLines->append(text);
    else
        otherMessages(type, context, text);
}

// Truncating matters when a test writes a shorter file over a longer one. If the open fails,
// QVERIFY marks the test failed and returns from this helper only, not from the calling test.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}
} // namespace

// Tests run in slot order under one shared fixture, so each test must leave the fixture install
// and the process environment as it found them.
class WindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ReaderFixture> fx;

    // These four files are read by the window at start and rewritten when options change; removing
    // them gives each test the default start. A missing file is simply not removed.
    void removeSettings() {
        for (const QString& f : {fx->file("loginsys.ini"), fx->file(store::layout::optionFlagFile),
                                 fx->file(store::layout::searchBoxHistoryFile), fx->root() + "/rcontrolmt.ini"})
            QFile::remove(f);
    }

private slots:
    // Built once for the run and released after the last test, so the fixture install is prepared
    // only once.
    void initTestCase() { fx = std::make_unique<ReaderFixture>(); }
    void cleanupTestCase() { fx.reset(); }
    void init() { removeSettings(); }
    // Closes any window a test left open, even one that failed halfway, so the next start is not
    // affected by an earlier window.
    void cleanup() { fx->closeAll(); }

    // Checks the default start: study group "1", tile "0", the study table and its list query, the
    // first module's caption, a filled catalogue, a running poll timer and a ticker padded with
    // 121 spaces.
    void startsOnTheFirstStudyModuleConsistently() {
        MainWindow* w = fx->start();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString("ASP.NET Dexlore    全程服务　编程无忧"));
        QVERIFY(w->st.initDone);
        QCOMPARE(w->st.moduleGroup, QString("1"));
        QCOMPARE(w->st.barTileIndex, QString("0"));
        QCOMPARE(w->ui.catalogueCaption->text(), QString("编程课堂"));
        QCOMPARE(w->st.currentTable, QString("study"));
        QVERIFY(w->st.centreListQuery.startsWith("select name,xxbh,link  from study"));
        QCOMPARE(w->ui.tabStrip->pixmap().cacheKey(), widgets::Pictures::get(811).cacheKey());
        QCOMPARE(w->ui.moduleBar->pixmap().cacheKey(), widgets::Pictures::get(802).cacheKey());
        QCOMPARE(w->ui.moduleEntries[0]->text(), QString("编程课堂"));
        QVERIFY(w->ui.catalogueTree->nodeCount() > 0);
        QVERIFY(w->ui.catalogueTree->node(1).key.startsWith("l20510111"));
        QVERIFY(w->ui.pollTimer->isActive());
        QVERIFY(w->ui.tickerLine->text().startsWith(QString(121, ' ')));
        // The content folder is the document root plus a backslash and "orvane", while the data
        // root is the fixed "C:\app" of the fixture.
        QCOMPARE(w->st.contentFolder, Program::instance().documentRoot + "\\orvane");
        QCOMPARE(Program::instance().dataRoot, QString("C:\\app"));
    }

    void dotsGrowByTwoAndEmptyAfterEight() {
        // The screen's own ticks: the first makes the main window, the second shows it; the
        // dots go on with every tick after that.
        Program& p = Program::instance();
        // The screen is built directly rather than through fx->start, so the roots and the main
        // connection are prepared here first.
        p.setRoots(fx->appFolder());
        p.connection().open(p.mainConnectionString());
        StartupScreen screen(fx->appFolder());
        QStringList seen;
        for (int i = 0; i < 5; ++i) {
            screen.tick();
            seen << screen.dots()->text();
            if (i == 1)
                QVERIFY(screen.mainWindow() && screen.mainWindow()->isVisible());
        }
        // Five ticks give two more dots each until eight, then the fifth tick clears them: 2, 4,
        // 6, 8, then 0 dots.
        QCOMPARE(seen, QStringList({"..", "....", "......", "........", ""}));
        // The window the screen created is deleted here by the test.
        delete screen.mainWindow();
    }

    // Holding the "dexview" lock here makes the start see another instance: it returns no window,
    // ends with code 0 and shows no message at all.
    void secondInstanceEndsSilently() {
        platform::SingleInstance running("dexview");
        QVERIFY(running.acquire());
        widgets::DialogScript script;
        QVERIFY(!fx->start());
        QVERIFY(fx->ended());
        QCOMPARE(fx->endCode(), 0);
        QVERIFY(script.ok());
        QVERIFY(script.shown().isEmpty());
    }

    void missingDatabaseIsFatalWithOneMessage() {
        const QString db = fx->file(store::layout::mainDatabase);
        // The main database is moved aside only for the start, then moved back before any
        // assertion, so a failing check cannot leave later tests without it.
        QVERIFY(QFile::rename(db, db + ".away"));
        widgets::DialogScript script;
        script.expectMessage("数据库连接错误！！！");
        MainWindow* w = fx->start();
        QFile::rename(db + ".away", db);
        QVERIFY(!w);
        QCOMPARE(fx->endCode(), 1);
        QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
    }

    void wrongPasswordInTheSettingsIsFatal() {
        testsupport::TempDir config;
        // A password file under a temporary XDG_CONFIG_HOME gives the main database a wrong
        // password.
        config.write("dexlore/passwords.conf", "main=not-the-password\n");
        {
            testsupport::ScopedEnv xdg("XDG_CONFIG_HOME", config.path().toUtf8());
            // The passwords are read again while the variable points at the temporary folder, so
            // the wrong one is used by this start.
            jet::Passwords::reload();
            widgets::DialogScript script;
            script.expectMessage("数据库连接错误！！！");
            QVERIFY(!fx->start());
            QCOMPARE(fx->endCode(), 1);
            QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
        }
        // After the scope ends the variable is back, and a second reload lets the start succeed,
        // which proves the normal passwords were restored.
        jet::Passwords::reload();
        QVERIFY(fx->start());
    }

    void driveRootInstallation() {
        {
            // Maps drive C to the fixture root and E to the app host, so "E:\\" as install folder
            // resolves into the fixture.
            testsupport::ScopedEnv drives("DEXLORE_DRIVES", ("C=" + fx->root() + ",E=" + fx->appHost()).toUtf8());
            platform::DriveTable::reload();
            MainWindow* w = fx->start("E:\\");
            QVERIFY(w);
            // A drive-root install gives "E:" as data root with no trailing backslash, so joined
            // paths become "E:\orvane" and not "E:\\orvane".
            QCOMPARE(Program::instance().dataRoot, QString("E:"));
            QCOMPARE(w->st.contentFolder, QString("E:\\orvane"));
            QVERIFY(w->ui.catalogueTree->nodeCount() > 0);
            // Closed inside the scope so the window goes away while the drive table still maps E.
            fx->closeAll();
        }
        platform::DriveTable::reload();
    }

    void installFolderWithSemicolonAndBracket() {
        // The store installed in a folder whose name would end a connection text or a reference early.
        const QString name = "dex;lore]x";
        const QString host = fx->root() + "/" + name;
        // Copies every file of the app host, subfolders included, into the oddly named folder,
        // creating folders as needed.
        QDirIterator it(fx->appHost(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            const QString to = host + "/" + QDir(fx->appHost()).relativeFilePath(from);
            QDir().mkpath(QFileInfo(to).absolutePath());
            QVERIFY(QFile::copy(from, to));
        }
        widgets::DialogScript script;
        MainWindow* w = fx->start("C:\\" + name);
        QVERIFY2(w, qPrintable(script.shown().join('\n')));
        QVERIFY(w->ui.catalogueTree->nodeCount() > 0);
        // 技术中心 reaches its table through the external reference, the router as well.
        w->st.moduleGroup = "0";
        w->modules().switchModule(1);
        // The database path in the reference is quoted here because the folder name holds a
        // semicolon; compare the unquoted path for the plain folder in
        // documentButtonsFollowTheCentre.
        QVERIFY(w->st.currentTable.startsWith("[;database=\"C:\\" + name + "\\orvane"));
        widgets::CatalogueTree* tree = w->ui.catalogueTree;
        int document = 0;
        // Node indices start at 1, so 0 means no node with the "m101210" key prefix was found.
        for (int n = 1; n <= tree->nodeCount() && !document; ++n)
            if (tree->node(n).key.startsWith("m101210"))
                document = n;
        QVERIFY(document);
        tree->selectNode(document);
        w->router().nodeClick(document);
        // The prefix length is the name plus 4: three for "C:\" and one for the backslash after
        // the name; with the 10-character name that is 14 characters.
        QCOMPARE(w->st.documentPath.left(name.size() + 4), "C:\\" + name + "\\");
        QCOMPARE(w->ui.documentBrowser->locationPath(), w->st.documentPath);
        QVERIFY(script.shown().isEmpty());
        fx->closeAll();
        // Removed only after the window is closed.
        QDir(host).removeRecursively();
    }

    // A flag of "-" means no flag file is written at all. Module 9, an unreadable module file and
    // an empty or missing flag file all fall back to 编程课堂, and the flag decides whether the notes
    // option starts checked.
    void startModuleAndOptionFlagFiles_data() {
        QTest::addColumn<QByteArray>("flag");
        QTest::addColumn<QByteArray>("module");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("caption");
        QTest::newRow("module 2") << QByteArray("1\r\n") << QByteArray("2\r\n") << true << "编程驿站";
        QTest::newRow("module 0") << QByteArray("0\r\n") << QByteArray("0\r\n") << false << "编程课堂";
        QTest::newRow("module 9") << QByteArray("1\r\n") << QByteArray("9") << true << "编程课堂";
        QTest::newRow("module 5") << QByteArray("1\r\n") << QByteArray("5\r\n") << true << "英才计划";
        QTest::newRow("junk") << QByteArray("\x01\x02zz") << QByteArray("abc,\r\n4\r\nx") << false << "编程课堂";
        QTest::newRow("empty flag skips module") << QByteArray("") << QByteArray("2\r\n") << false << "编程课堂";
        QTest::newRow("no flag file") << QByteArray("-") << QByteArray("2\r\n") << false << "编程课堂";
    }
    // The group always stays "1"; only the module within it and the notes option change.
    void startModuleAndOptionFlagFiles() {
        QFETCH(QByteArray, flag);
        QFETCH(QByteArray, module);
        QFETCH(bool, checked);
        QFETCH(QString, caption);
        if (flag != "-")
            writeFile(fx->file(store::layout::optionFlagFile), flag);
        writeFile(fx->file("loginsys.ini"), module);
        MainWindow* w = fx->start();
        QVERIFY(w);
        QCOMPARE(w->ui.notesButtonOption->isChecked(), checked);
        QCOMPARE(w->ui.catalogueCaption->text(), caption);
        QCOMPARE(w->st.moduleGroup, QString("1"));
        // The bar tile index is kept as text and must match the module index that was opened.
        QCOMPARE(w->st.barTileIndex, QString::number(w->st.lastModuleIndex));
    }

    void searchOptionsRoundTrip() {
        const QString options = fx->root() + "/rcontrolmt.ini";
        MainWindow* w = fx->start();
        QVERIFY(w);
        // The options file does not exist until an option changes.
        QVERIFY(!QFile::exists(options));
        QVERIFY(w->ui.allCentresOption->isChecked() && w->ui.showLocationOption->isChecked() &&
                w->ui.fieldOptions[1]->isChecked());
        w->ui.techCentreOption->setChecked(true);
        w->ui.allCentresOption->setChecked(true);
        // Range, location, fields and the index suggestions, a line each.
        QCOMPARE(testsupport::readFile(options), QByteArray("1\r\n\r\n\r\n\r\n"));
        fx->closeAll();

        // A hand-written file with a fifth, junk line; the values must be read back into the three
        // modes and into the check boxes.
        writeFile(options, "1\r\n0\r\n1\r\n1\r\nx\r\n");
        w = fx->start();
        QVERIFY(w);
        QCOMPARE(w->st.rangeMode, QString("a"));
        QCOMPARE(w->st.locationMode, QString("v"));
        QCOMPARE(w->st.fieldMode, QString("a"));
        QVERIFY(w->ui.allCentresOption->isChecked());
        QVERIFY(w->ui.showLocationOption->isChecked());
        QVERIFY(w->ui.showRecordPlaceBox->isChecked());
        QVERIFY(w->ui.fieldOptions[1]->isChecked());
        QVERIFY(!w->ui.titlesOnlyBox->isChecked());
        w->ui.fieldOptions[0]->setChecked(true);
        // Changing one field option rewrites the whole file with four lines: the third value
        // becomes 0 and the junk line is dropped.
        QCOMPARE(testsupport::readFile(options), QByteArray("1\r\n0\r\n0\r\n1\r\n"));
    }

    void optionFlagWriter() {
        MainWindow* w = fx->start();
        QVERIFY(w);
        // Made visible before the clicks so that the test can press the button.
        w->ui.notesButtonOption->setVisible(true);
        w->ui.notesButtonOption->click();
        // Each click toggles the option and rewrites the flag file with "1" or "0" and CRLF.
        QCOMPARE(testsupport::readFile(fx->file(store::layout::optionFlagFile)), QByteArray("1\r\n"));
        w->ui.notesButtonOption->click();
        QCOMPARE(testsupport::readFile(fx->file(store::layout::optionFlagFile)), QByteArray("0\r\n"));
    }

    void searchHistorySurvivesARestart() {
        MainWindow* w = fx->start();
        QVERIFY(w);
        // The history is written when the window closes: a leading empty line, the empty entry
        // dropped, and the Chinese item stored in GBK.
        w->ui.searchBox->addItems({"sql", "", "group", "数据绑定"});
        w->close();
        QCOMPARE(testsupport::readFile(fx->file(store::layout::searchBoxHistoryFile)),
                 "\r\nsql\r\ngroup\r\n" + platform::gbk::encode("数据绑定") + "\r\n");
        QVERIFY(fx->ended());
        w = fx->start();
        QVERIFY(w);
        QStringList items;
        for (int i = 0; i < w->ui.searchBox->count(); ++i)
            items << w->ui.searchBox->itemText(i);
        // After the restart the box holds only the three non-empty entries, in their original
        // order.
        QCOMPARE(items, QStringList({"sql", "group", "数据绑定"}));
    }

    void everyModuleOfTheThreeGroups() {
        MainWindow* w = fx->start();
        QVERIFY(w);
        // Every module a user can open in the three groups, each with the caption its catalogue
        // must show and whether its tree must be filled.
        struct Case {
            const char* group;
            int index;
            const char* caption;
            bool tree;
        } cases[] = {
            {"1", 0, "编程课堂", true}, {"1", 1, "实践训练", true}, {"1", 2, "编程驿站", true},
            {"1", 3, "过关斩将", true}, {"1", 4, "项目实战", true}, {"1", 5, "英才计划", true},
            {"1", 6, "编程规划", true}, {"1", 7, "面试指南", true}, {"0", 0, "我的代码", true},
            {"0", 1, "技术中心", true}, {"0", 2, "视频中心", true}, {"0", 3, "实例中心", true},
            {"0", 4, "项目中心", true}, {"0", 5, "方案中心", true}, {"0", 6, "界面中心", true},
            {"2", 0, " 目录 ", true},   {"2", 3, "源码管理", true}, {"2", 6, "工具管理", true},
        };
        for (const Case& c : cases) {
            // A new script for each switch ties any unexpected message to the module that raised
            // it.
            widgets::DialogScript script;
            w->st.moduleGroup = c.group;
            w->modules().switchModule(c.index);
            QVERIFY2(script.ok(), qPrintable(QString(c.caption) + ": " + script.failures().join('\n')));
            QCOMPARE(w->ui.catalogueCaption->text(), QString(c.caption));
            QVERIFY2(!c.tree || w->ui.catalogueTree->nodeCount() > 0, c.caption);
            QVERIFY(w->isEnabled());
            // lastModuleIndex is a qint16, so the expected index is narrowed to match.
            QCOMPARE(w->st.lastModuleIndex, qint16(c.index));
        }
        // 检索: one line per record of the six centres, numbers alongside.
        w->st.moduleGroup = "2";
        w->modules().switchModule(2);
        QCOMPARE(w->ui.catalogueCaption->text(), QString(" 检索 "));
        QVERIFY(w->ui.resultList->count() > 20);
        QCOMPARE(w->st.resultCount, w->ui.resultList->count());
        QVERIFY(!w->st.resultCodes[0].isEmpty());
        // 查询
        w->modules().switchModule(1);
        QCOMPARE(w->ui.catalogueCaption->text(), QString("查询中心"));
        QVERIFY(w->ui.catalogueTree->isHidden());
        QVERIFY(!w->ui.multiKeywordPanel->isHidden());
    }

    void documentButtonsFollowTheCentre() {
        MainWindow* w = fx->start();
        QVERIFY(w);
        w->st.moduleGroup = "0";
        // Index 2 selects button set 2, index 7 keeps set 2, index 6 selects set 3 with
        // thumbnails, and index 1 brings back the document buttons of 技术中心.
        w->modules().switchModule(2);
        QCOMPARE(w->ui.documentButtons[0]->text(), QString("视频简介"));
        QCOMPARE(w->ui.documentButtons[4]->text(), QString("视频论坛"));
        QCOMPARE(w->st.documentButtonSet, qint16(2));
        w->modules().switchModule(7);
        QCOMPARE(w->ui.documentButtons[0]->text(), QString("视频简介"));
        QCOMPARE(w->st.documentButtonSet, qint16(2));
        w->modules().switchModule(6);
        QCOMPARE(w->ui.documentButtons[1]->text(), QString("查看对应PSD文件"));
        QCOMPARE(w->st.documentButtonSet, qint16(3));
        QVERIFY(!w->ui.thumbnailsButton->isHidden());
        w->modules().switchModule(1);
        QCOMPARE(w->ui.documentButtons[0]->text(), QString("显示文档"));
        QCOMPARE(w->ui.techCentreOption->text(), QString("技术中心"));
        QCOMPARE(look::backColour(w->ui.treeButton), look::fromBgr(0xBF9534));
        // Here the database path of the external reference is not quoted, because "C:\app" holds
        // no semicolon.
        QVERIFY(w->st.currentTable.startsWith("[;database=C:\\app\\orvane\\9800990069\\ovjs.mdb;pwd="));
        QVERIFY(w->st.treeSql.startsWith("select  name  ,xxbh,link  from [;database="));
        QVERIFY(w->st.treeSql.endsWith("].jszx  order by xxbh "));
        QVERIFY(w->st.tickerOn);
        QVERIFY(w->ui.tickerLabel->text().endsWith(QString(43, ' ')));
    }

    // When the pointer leaves the bar, its tile goes back to the module shown, not to the first
    // entry of the group.
    void theBarTileRestsOnTheModuleShown() {
        MainWindow* w = fx->start();
        QVERIFY(w);
        struct Case {
            int tabX;
            int entry;
            const char* caption;
            int tile;
        } cases[] = {{40, 6, "界面中心", 926}, {100, 1, "查询中心", 951}, {6, 4, "项目实战", 824}};
        for (const Case& c : cases) {
            QTest::mouseClick(w->ui.tabArea, Qt::LeftButton, {}, QPoint(c.tabX, 64));
            QTest::mouseClick(w->ui.moduleEntries[c.entry], Qt::LeftButton);
            QCOMPARE(w->ui.catalogueCaption->text(), QString(c.caption));
            // Hovering the first entry moves the tile away; restoring must bring back the tile
            // picture and left edge of the entry that was clicked.
            w->modules().barHover(0);
            w->modules().restoreTile();
            QCOMPARE(w->ui.moduleTile->pixmap().cacheKey(), widgets::Pictures::get(c.tile).cacheKey());
            QCOMPARE(G::left(w->ui.moduleTile), G::left(w->ui.moduleEntries[c.entry]));
        }
    }

    void tabStripSwitchesGroups() {
        MainWindow* w = fx->start();
        QVERIFY(w);
        QTest::mouseClick(w->ui.tabArea, Qt::LeftButton, {}, QPoint(40, 64)); // x 600, y 960 twips
        QCOMPARE(w->st.moduleGroup, QString("0"));
        QCOMPARE(w->ui.catalogueCaption->text(), QString("技术中心"));
        QCOMPARE(w->ui.moduleBar->pixmap().cacheKey(), widgets::Pictures::get(801).cacheKey());
        QCOMPARE(w->ui.moduleEntries[1]->text(), QString("技术中心"));
        QTest::mouseClick(w->ui.tabArea, Qt::LeftButton, {}, QPoint(100, 64)); // x 1500
        QCOMPARE(w->st.moduleGroup, QString("2"));
        QCOMPARE(w->ui.catalogueCaption->text(), QString(" 目录 "));
        // Going back to group "1" reopens its first module and resets the tile index to "0".
        QTest::mouseClick(w->ui.tabArea, Qt::LeftButton, {}, QPoint(6, 64)); // x 90
        QCOMPARE(w->st.moduleGroup, QString("1"));
        QCOMPARE(w->ui.catalogueCaption->text(), QString("编程课堂"));
        QCOMPARE(w->st.barTileIndex, QString("0"));
    }

    // With DEX_SCREENSHOT_DIR set, saves the window on each module group for a person to look at.
    void screenshotsOfTheThreeGroups() {
        const QString dir = qEnvironmentVariable("DEX_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("DEX_SCREENSHOT_DIR is not set");
        MainWindow* w = fx->start();
        QVERIFY(w);
        // A fixed size keeps the pictures comparable from one run to the next.
        w->resize(1440, 900);
        struct Shot {
            const char* group;
            int index;
            const char* name;
        } shots[] = {{"1", 0, "study"}, {"0", 1, "centres"}, {"2", 0, "tools"}};
        for (const Shot& s : shots) {
            w->st.moduleGroup = s.group;
            // The group's bar is shown before the switch, since setting moduleGroup alone does not
            // redraw it.
            w->modules().showGroup(s.group);
            w->modules().switchModule(s.index);
            w->modules().showModuleTile();
            // Open the first document of the catalogue.
            widgets::CatalogueTree* tree = w->ui.catalogueTree;
            for (int i = 1; i <= tree->nodeCount(); ++i) {
                // The first node whose key starts with 'm' is the one opened.
                if (tree->node(i).key.startsWith('m')) {
                    tree->selectNode(i);
                    w->router().nodeClick(i);
                    break;
                }
            }
            // A short wait lets pending events, such as painting the opened document, run before
            // the grab.
            QTest::qWait(50);
            QVERIFY(w->grab().save(dir + "/" + s.name + ".png"));
        }
    }

    void databaseFailureDuringASwitchLeavesAnEmptyCatalogue() {
        MainWindow* w = fx->start();
        QVERIFY(w);
        widgets::DialogScript script;
        // The only message allowed during the failing switch.
        script.expectMessage("本模块的目录暂时无法读取，请检查数据文件是否完整。");
        // 我的代码 reads the side-dictionary categories: take their database away.
        const QString db = fx->file(store::layout::categoryDatabase);
        QVERIFY(QFile::rename(db, db + ".away"));
        QStringList log;
        // Info messages of the reader's category are normally filtered out; this rule lets them
        // reach the listener.
        QLoggingCategory::setFilterRules("dexview.reader.info=true");
        readerLogLines = &log;
        otherMessages = qInstallMessageHandler(listenToReaderLog);
        w->st.moduleGroup = "0";
        w->modules().switchModule(0);
        // The previous handler, the pointer and the filter rules are all restored before any
        // assertion, so a failed check cannot leave the listener in place.
        qInstallMessageHandler(otherMessages);
        readerLogLines = nullptr;
        QLoggingCategory::setFilterRules({});
        // The database is put back right after the switch, before the checks.
        QFile::rename(db + ".away", db);
        QCOMPARE(w->ui.catalogueTree->nodeCount(), 0);
        QVERIFY(w->isEnabled());
        QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
        // The failure the catalogue goes on from leaves a trace: the database and the statement, no password.
        const QString logged = log.join('\n');
        // The log must name the source file, the database and the statement text, but never the
        // personal password.
        QVERIFY2(logged.contains("moduleswitch.cpp:") && logged.contains("ovjs.mdb") && logged.contains(" in: select"),
                 qPrintable(logged));
        QVERIFY(!logged.contains(jet::Passwords::instance().personal));
    }
    // Acceptance scripts find every control by its objectName: the whole list is a contract, kept in
    // objectnames.txt. DEX_WRITE_OBJECTNAMES=path writes the current list for a deliberate change.
    void everyObjectNameStays() {
        MainWindow* w = fx->start();
        QVERIFY(w);
        QStringList names{w->objectName()};
        // Names starting with "qt_" are Qt's own and are left out, so that only the program's
        // controls are compared.
        for (const QObject* o : w->findChildren<QObject*>())
            if (!o->objectName().isEmpty() && !o->objectName().startsWith("qt_"))
                names << o->objectName();
        // Sorted so that the comparison does not depend on child order.
        names.sort();
        const QByteArray listed = names.join('\n').toUtf8() + '\n';
        // The list is written before the comparison, so a run that fails still leaves the new list
        // behind.
        if (const QByteArray out = qgetenv("DEX_WRITE_OBJECTNAMES"); !out.isEmpty())
            writeFile(QString::fromLocal8Bit(out), listed);
        // OBJECTNAMES_FILE is a path supplied at build time.
        QFile f(OBJECTNAMES_FILE);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList expected = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
        // Each missing or unlisted name is reported on its own before the full comparison, which
        // would show only the first difference.
        for (const QString& name : expected)
            QVERIFY2(names.contains(name), qPrintable("missing: " + name));
        for (const QString& name : names)
            QVERIFY2(expected.contains(name), qPrintable("not listed: " + name));
        QCOMPARE(names, expected);
    }
};

// QTEST_MAIN creates the application and runs the slots; the moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_MAIN(WindowTest)
#include "window_test.moc"
