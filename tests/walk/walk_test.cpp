/*
 * Walks the reader's main window, the installer's pages and the bootstrap window through their
 * states, collecting from textFaults every caption that does not fit or lies under another
 * control. Each check first processes pending events and, for the reader, stops its timers, so
 * that the window measured is the one shown. The faults of a test are gathered and reported once
 * at its end, so that one run names them all. States whose picture name is given are also saved as
 * screenshots when DEX_SCREENSHOTS names a folder.
 */
#include "fixture.h"
#include "installfixture.h"
#include "setupfixture.h"
#include "textfit.h"

#include "install/copyengine.h"
#include "install/copypage.h"
#include "install/destinationpage.h"
#include "install/folderdialog.h"
#include "install/licencepage.h"
#include "install/userpage.h"
#include "install/wizardframe.h"
#include "setup/frmsetup.h"

#include "reader/mainwindow.h"
#include "reader/moduleswitch.h"
#include "reader/router.h"
#include "reader/toolbar.h"
#include "widgets/cataloguetree.h"
#include "widgets/dialogscript.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <algorithm>

using namespace reader;

namespace {

// The short wait processes events again, handling those posted while the first pass ran, before
// anything is measured.
void settle() {
    QCoreApplication::processEvents();
    QTest::qWait(10);
}

// Saves only when both the folder and a picture name are set; a failed save fails the running
// test.
void shoot(QWidget* window, const QString& picture) {
    const QString dir = qEnvironmentVariable("DEX_SCREENSHOTS");
    if (!dir.isEmpty() && !picture.isEmpty())
        QVERIFY(window->grab().save(dir + "/" + picture + ".png"));
}

} // namespace

// Holds one reader fixture for both data rows of the reader walk; w is the window of the current
// row.
class WalkTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ReaderFixture> fx;
    MainWindow* w = nullptr;
    // Collects the faults of the whole reader walk for one report at the end.
    QStringList faults;
    // True only for the 1440x900 row, so that each screenshot is taken at one size.
    bool shots_ = false;

    // Stopped after every step so that these timers do not fire and change the window between
    // settling and measuring.
    void quiet() {
        for (QTimer* t : {w->ui.pollTimer, w->ui.autoRunTimer, w->ui.highlightTimer, w->ui.clipboardGuardTimer})
            t->stop();
    }
    // Checks the window as it is now; a state with a picture name is saved for the documentation
    // when DEX_SCREENSHOTS names a folder (scripts/screenshots).
    void look(const QString& state, const QString& picture = {}) {
        settle();
        quiet();
        faults << walktest::textFaults(w, state);
        shoot(w, picture);
    }
    void click(QWidget* control) {
        QTest::mouseClick(control, Qt::LeftButton);
        settle();
        quiet();
    }
    // A side or panel button, when the state shows it.
    bool press(QPushButton* button) {
        // Returns false for a hidden or disabled button, so that a walk skips the states the
        // current module does not offer.
        if (!button->isVisible() || !button->isEnabled())
            return false;
        click(button);
        return true;
    }
    void openFirstDocument() {
        widgets::CatalogueTree* tree = w->ui.catalogueTree;
        if (tree->isHidden())
            return;
        // Nodes are numbered from 1 to nodeCount inclusive; the first whose key starts with 'm' is
        // selected and clicked through the router. If none has such a key, nothing opens and the
        // state is still checked.
        for (int i = 1; i <= tree->nodeCount(); ++i) {
            if (tree->node(i).key.startsWith('m')) {
                tree->selectNode(i);
                w->router().nodeClick(i);
                break;
            }
        }
        settle();
        quiet();
    }
    void toolbar(int entry) { click(w->ui.toolbarEntries[entry]); }

    // Every module of the group, with its side views, a document and the two panels over it.
    void walkGroup(const QString& group, const QString& name, const QString& picture) {
        // Chooses the tab by its x position in the tab area at y 64: 6 for group "1", 40 for "0"
        // and 100 for any other group.
        const int x = group == "1" ? 6 : group == "0" ? 40 : 100;
        QTest::mouseClick(w->ui.tabArea, Qt::LeftButton, {}, QPoint(x, 64));
        settle();
        for (int i = 0; i < 8; ++i) {
            click(w->ui.moduleEntries[i]);
            const QString module = name + "/" + w->ui.moduleEntries[i]->text().trimmed();
            // Of the module states, only the seventh module of group "0" is saved as a screenshot.
            look(module, shots_ && group == "0" && i == 6 ? "reader-interface-centre" : QString());
            if (press(w->ui.listButton))
                look(module + "/查询");
            if (press(w->ui.historyButton))
                look(module + "/历史");
            if (press(w->ui.treeButton))
                look(module + "/目录");
            // Screenshots of a document and its two panels come only from the first module of a
            // group.
            const bool first = i == 0 && shots_;
            openFirstDocument();
            look(module + "/文档", first ? "reader-" + picture : QString());
            // Toolbar entries 3 and 5 open the two panels checked over the document; closeNotes
            // closes the second before the next module is clicked.
            toolbar(3);
            look(module + "/收藏", first && group == "1" ? "reader-favourites" : QString());
            toolbar(5);
            look(module + "/心得", first && group == "1" ? "reader-notes" : QString());
            click(w->ui.closeNotes);
        }
    }

    // Fails on every fault found, each named in the output.
    static void report(QStringList found) {
        // Identical lines come from checking the same control in states with the same name and are
        // counted once.
        found.removeDuplicates();
        for (const QString& fault : found)
            qWarning("%s", qPrintable(fault));
        QVERIFY2(found.isEmpty(), qPrintable(QString::number(found.size()) + " captions cut off or covered"));
    }

private slots:
    void initTestCase() { fx = std::make_unique<ReaderFixture>(); }
    void cleanupTestCase() { fx.reset(); }

    void theReadersWindows_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1024x768") << QSize(1024, 768);
        QTest::newRow("1440x900") << QSize(1440, 900);
    }
    // Each row starts the reader afresh, restores it from any maximized state and resizes it, so
    // that layouts are measured at that size.
    void theReadersWindows() {
        QFETCH(QSize, size);
        widgets::DialogScript script;
        faults.clear();
        w = fx->start();
        QVERIFY(w);
        w->setWindowState(Qt::WindowNoState);
        w->resize(size);
        shots_ = size.width() == 1440;
        look("启动后", shots_ ? "reader-start" : QString());
        walkGroup("1", "学习", "study");
        walkGroup("0", "开发", "centres");
        walkGroup("2", "应用", "tools");

        // The search centre and its panels.
        w->st.moduleGroup = "2";
        QTest::mouseClick(w->ui.tabArea, Qt::LeftButton, {}, QPoint(100, 64));
        settle();
        click(w->ui.moduleEntries[1]);
        look("查询中心", shots_ ? "reader-search-centre" : QString());
        if (press(w->ui.advancedButton)) {
            look("查询中心/高级");
            press(w->ui.closeAdvancedMenu);
        }
        // The last panel has an empty picture name and is never saved.
        const std::pair<QPushButton*, const char*> panels[] = {
            {w->ui.openIntelligentRetrieval, "reader-intelligent-retrieval"},
            {w->ui.openBatchRetrieval, "reader-batch-retrieval"},
            {w->ui.openKeyDataExtraction, "reader-key-data"},
            {w->ui.explainKeyword, ""}};
        for (const auto& [b, picture] : panels) {
            const QString caption = b->text();
            if (!press(b))
                continue;
            look("查询中心/" + caption, shots_ ? QString(picture) : QString());
            // press skips hidden buttons, so only the back button the open panel shows is clicked.
            for (QPushButton* back : {w->ui.backFromIntelligent, w->ui.backFromBatch, w->ui.backFromKeyData})
                press(back);
        }
        // w is cleared once the fixture has closed the windows, so that it never points at a
        // closed window.
        fx->closeAll();
        w = nullptr;
        if (!script.shown().isEmpty())
            qInfo("dialogs on the way: %s", qPrintable(script.shown().join("; ")));
        report(faults);
    }

    // Every page of the installer on the way of an installation, the folder dialog over the
    // destination page, the copy page at work and the clean-up window.
    void theInstallersPages() {
        using namespace install;
        installtest::InstallFixture fx;
        fx.setFree('c', 80'000'000);
        fx.setFree('d', 53'687'091'200);
        QStringList folders;
        // Twelve ten-digit folder names, three per leading pair: for i = 7, "1" + "3" + "000000" +
        // "07" gives "1300000007".
        for (int i = 0; i < 12; ++i)
            folders << "1" + QString::number(i / 3 + 1) + "000000" + QString("%1").arg(i, 2, 10, QChar('0'));
        fx.putMedium(folders);
        widgets::DialogScript answers;
        auto frame = fx.start();
        QStringList found;
        const auto lookAt = [&](QWidget* window, const QString& state, const QString& picture) {
            installtest::settle();
            found << walktest::textFaults(window, "安装/" + state);
            shoot(window, picture);
        };
        QSet<QString> seen;
        // Stops at twelve pages, when no page is current, or when a page repeats because Next did
        // not move on.
        for (int step = 0; step < 12; ++step) {
            installtest::settle();
            Page* page = frame->currentPage();
            if (!page || seen.contains(page->objectName()))
                break;
            const QString name = page->objectName();
            seen << name;
            lookAt(page, name, "install-" + name);
            if (auto* licence = qobject_cast<LicencePage*>(page)) {
                licence->agreeOption->click();
                lookAt(page, name + "/同意", {});
            }
            if (auto* user = qobject_cast<UserPage*>(page))
                user->userBox->setText("张三");
            if (auto* destination = qobject_cast<DestinationPage*>(page)) {
                destination->pathBox->setText("D:\\dexview");
                lookAt(page, name + "/D:\\dexview", {});
                destination->changeButton->click();
                installtest::settle();
                // The folder dialog appears as the frame's current page; cancelling it returns to
                // the destination page.
                if (auto* dialog = qobject_cast<FolderDialog*>(frame->currentPage())) {
                    lookAt(dialog, dialog->objectName(), "install-" + dialog->objectName());
                    dialog->cancelButton->click();
                    installtest::settle();
                }
            }
            if (auto* copy = qobject_cast<CopyPage*>(page)) {
                // Half way through the folders.
                int done = 0;
                // Pauses the engine at the seventh copied folder so that the copy page is measured
                // while it works; the wait gives up after ten seconds.
                connect(&copy->engine(), &CopyEngine::folderCopied, copy, [&] {
                    if (++done == 7)
                        copy->engine().pause();
                });
                QTRY_VERIFY_WITH_TIMEOUT(done >= 7, 10000);
                lookAt(copy, name + "/复制中", "install-" + name);
                copy->engine().resume();
                // The copy page is the last one walked: after resuming, the test waits up to
                // twenty seconds for the installation to end.
                QVERIFY(QTest::qWaitFor([&] { return frame->hasEnded(); }, 20000));
                break;
            }
            page->nextButton->click();
        }
        // The failure message lists the pages reached, to show where the walk stopped.
        QVERIFY2(seen.contains("frm_starts"), qPrintable(QStringList(seen.values()).join(", ")));

        // The clean-up window of an installer that is left half way.
        installtest::InstallFixture again;
        // A second installation is started to check the clean-up window shown over it; showOver
        // may return null, and then nothing is checked.
        auto second = again.start();
        if (Page* cleanup = second->showOver("frm_delfile"))
            lookAt(cleanup, cleanup->objectName(), "install-" + cleanup->objectName());
        report(found);
    }

    // The bootstrap's window through the ticks before it hands over.
    void theBootstrapsWindow() {
        setuptest::SetupFixture fx;
        fx.putOnMedium("res/welcome.jpg", "w");
        fx.putOnMedium("bmp/301.JPG", "big");
        widgets::DialogScript answers;
        setup::FrmSetup window(fx.mediumFolder());
        QVERIFY(window.start());
        QStringList found;
        // Each tick is checked before Timer1_Timer is called directly, so that the window is
        // walked without waiting for its timer; tick 3 is saved as the screenshot.
        for (int tick = 0; tick < setup::FrmSetup::ticksBeforeInstaller; ++tick) {
            settle();
            found << walktest::textFaults(&window, "安装引导/" + QString::number(tick));
            if (tick == 3)
                shoot(&window, "setup");
            window.Timer1_Timer();
        }
        report(found);
    }
};

// The test class is declared in this source file, so the moc output for this file has to be
// included after the macro.
QTEST_MAIN(WalkTest)
#include "walk_test.moc"
