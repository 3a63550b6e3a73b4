// The copy page with real folders: progress, errors, cancel and clean-up, shortcuts, start-up
// entry and a reinstall that keeps the user's records.
#include "installfixture.h"

#include "install/cleanupwindow.h"
#include "install/copyengine.h"
#include "install/copypage.h"
#include "install/destinationpath.h"
#include "install/installationrecord.h"
#include "install/shortcuts.h"
#include "install/summarypage.h"
#include "install/uninstaller.h"
#include "install/userdata.h"
#include "jet/connection.h"
#include "jet/passwords.h"
#include "jet/recordset.h"
#include "jet/sqltext.h"
#include "platform/gbk.h"
#include "platform/paths.h"
#include "platform/shelllink.h"
#include "store/layout.h"
#include "widgets/dialogscript.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>
#include <unistd.h>

using namespace install;
using installtest::current;
using installtest::InstallFixture;
using widgets::Dialogs;
using widgets::DialogScript;

namespace {

// Sets the choices and the destination and shows the copy page, as the summary's "下一步" does.
CopyPage* startCopy(WizardFrame& frame, const QString& target, const QString& choices = "yyyyny") {
    // Makes every missing level of the target and records what it made in createdFolders; the
    // cancel test shows the clean-up removing both new levels of D:\np1\np2 while the drive folder
    // stays.
    frame.module().createdFolders << DestinationPath::createAll(target);
    frame.module().targetFolder = target;
    // One y or n per shortcut choice; the uninstall tests pass yyyyyy to get the uninstaller and
    // every shortcut, and progressForTwentyFoldersAndTheArrow passes nnnnnn and then finds no
    // desktop shortcut.
    frame.module().shortcutChoices = choices;
    auto* ready = qobject_cast<SummaryPage*>(frame.showPage("frm_ready"));
    // Clicking the summary's next button is what starts the copy; the copy page is then the
    // frame's current page.
    ready->nextButton->click();
    return current<CopyPage>(frame);
}

// Spins the event loop for up to 20 seconds until the wizard has ended; false on timeout, which
// each caller's QVERIFY turns into a failure.
bool waitForEnd(WizardFrame& frame) {
    return QTest::qWaitFor([&] { return frame.hasEnded(); }, 20000);
}

QString mainDb(const QString& folder) {
    return store::layout::programPath(folder, store::layout::mainDatabase);
}

// Opens its own connection with the given password and returns the row count of the query; an open
// or query failure is not caught here, and startableWithRecords turns it into a reason string.
int count(const QString& database, const QString& password, const QString& sql) {
    jet::Connection c;
    c.open(jet::connectionString(database, password));
    jet::Recordset r;
    r.open(sql, c);
    return r.recordCount();
}

} // namespace

// Each slot builds its own InstallFixture, so the folders, shortcuts and log of one test are not
// seen by the next; several slots also start helper programs whose paths come from
// LOCKHOLDER_PATH, REINSTALLER_PATH and READER_PROGRAM.
class InstallCopyTest : public QObject {
    Q_OBJECT
private slots:
    void copiesEverythingAndMakesTheShortcuts();
    void progressForTwentyFoldersAndTheArrow();
    void progressForOneFolder();
    void startupEntryWhenTheUpdaterIsThere();
    void missingReaderRetryThenIgnore();
    void anUnreadableFileIsNamedAndRetried();
    void missingContentFolderIsFatal();
    void cancelNoGoesOnAndYesCleansUp();
    void cleanUpKeepsWhatWasThereBefore();
    void reinstallKeepsTheUsersRecords();
    void aStoppedReinstallLeavesTheOldOneWorking();
    void aRunningReaderIsClosedFirst();
    void aKilledReinstallLeavesAStartableInstallation();
    void uninstallRemovesWhatTheInstallationMade();
    void uninstallAsksAndWaitsForTheReader();
    void filesUnderOurNamesAreTheUsersUnlessReplaced();
    void uninstallActsOnlyOnWhatLiesInItsFolder();
    void uninstallLeavesAnotherInstallationsLaunchers();
    void aKilledUninstallIsFinishedByTheNextRun();
    void whatCannotBeRemovedIsNamedAndTheRecordStays();
    void copyPageScreenshot();
};

void InstallCopyTest::copiesEverythingAndMakesTheShortcuts() {
    InstallFixture fx;
    // Unlike putMedium with its list of folders, this medium carries the files the reader needs,
    // which the checks below expect to find in the target.
    fx.putStoreMedium();
    // A read-only database file on the medium.
    const QString mediumDb = fx.host("e/disc/dxlr/" + store::layout::mainDatabase);
    // The installed copy is checked writable further down, so the copy must not carry the medium's
    // read-only mode over.
    QFile::setPermissions(mediumDb, QFile::ReadOwner);
    auto frame = fx.start();
    DialogScript script;
    // The script answers the expected message boxes in order; script.ok() and failures() report a
    // message that did not come or did not match.
    script.expectMessage("dexview安装完成!");
    CopyPage* page = startCopy(*frame, "D:\\Prog");
    QVERIFY(page);
    QCOMPARE(page->windowTitle(), QString("欢迎安装 dexview"));
    QVERIFY(!page->backButton->isEnabled());
    // Eleven steps, one label in Label1 for each; the last, the system configuration step, is
    // already shown and the first is bold before any folder arrives.
    QCOMPARE(page->copyPhase, 11);
    QCOMPARE(page->closeLocked, 0);
    // Before the first folder the total estimate is hidden and the remaining time only says it is
    // being estimated.
    QCOMPARE(page->totalLabel->text(), QString("10 分钟"));
    QVERIFY(!page->totalLabel->isVisible());
    QCOMPARE(page->remainingLabel->text(), QString(" 正在估算"));
    QCOMPARE(page->Label1.size(), 11);
    QCOMPARE(page->Label1[10]->text(), QString("进行系统配置"));
    QVERIFY(page->Label1[10]->isVisible());
    QVERIFY(page->Label1[0]->font().bold());
    // Closing the page while it copies is refused silently.
    page->close();
    // The page stays visible after close() during the copy, and no message box is expected for the
    // refusal.
    QVERIFY(page->isVisible());
    QVERIFY(waitForEnd(*frame));
    QVERIFY2(script.ok(), qPrintable(script.failures().join("; ")));
    // The first box shown, the completion message, carries the program's name as its title.
    QCOMPARE(script.titles().first(), QString("dexview"));

    const QString d = fx.host("d/Prog");
    const QString mediumContent = fx.host("e/disc/dxlr/orvane");
    // Each folder under the medium's orvane folder must arrive, by the same name, under the
    // target's orvane folder.
    for (const QString& folder : QDir(mediumContent).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        QVERIFY2(QFileInfo(d + "/orvane/" + folder).isDir(), qPrintable(folder));
    // Every file the reader reads arrived, the home document and the personal code folder too.
    for (const QString& file : {store::layout::mainDatabase, store::layout::homeDocument,
                                store::layout::personalDatabase, QString("dexview.exe"), QString("dexview.png")})
        QVERIFY2(QFileInfo::exists(d + "/" + file), qPrintable(file));
    // Copied files must lose any read-only mode: both databases take the user's records in later
    // tests.
    QVERIFY(QFileInfo(d + "/" + store::layout::mainDatabase).isWritable());
    QVERIFY(QFileInfo(d + "/" + store::layout::favouritesDatabase).isWritable());
    QVERIFY(QFileInfo(d + "/dexview.exe").isExecutable());
    QVERIFY(QFileInfo(d + "/dexview.exe").isWritable());

    // The Windows-style shortcut is read back and must start the installed program with the
    // argument 0, in the target folder, with the program as its icon, a normal window and no hot
    // key.
    const std::optional<platform::ShellLink> link = platform::ShellLink::read(fx.desktopHost() + "/dexview.lnk");
    QVERIFY(link);
    QCOMPARE(link->target, QString("D:\\Prog\\dexview.exe"));
    QCOMPARE(link->arguments, QString("0"));
    QCOMPARE(link->workingFolder, QString("D:\\Prog"));
    QCOMPARE(link->iconLocation, QString("D:\\Prog\\dexview.exe"));
    QCOMPARE(link->showCommand, quint32(platform::ShellLink::Normal));
    QCOMPARE(link->hotKey, quint16(0));
    // The freedesktop launcher says the same with host paths: the same argument 0, the target as
    // working folder and the PNG as icon; the launcher file must also be executable.
    const QString launcher = QString::fromUtf8(testsupport::readFile(fx.desktopHost() + "/dexview.desktop"));
    QVERIFY(launcher.contains("Exec=" + d + "/dexview.exe 0\n"));
    QVERIFY(launcher.contains("Path=" + d + "\n"));
    QVERIFY(launcher.contains("Icon=" + d + "/dexview.png\n"));
    QVERIFY(QFileInfo(fx.desktopHost() + "/dexview.desktop").isExecutable());
    // desktop-file-validate is run only where it is installed; without it the three entries go
    // unvalidated and the test still passes.
    if (!QStandardPaths::findExecutable("desktop-file-validate").isEmpty()) {
        QProcess validate;
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start("desktop-file-validate",
                       {fx.desktopHost() + "/dexview.desktop", Shortcuts::menuEntryPath(), Shortcuts::urlEntryPath()});
        QVERIFY(validate.waitForFinished(10000));
        QVERIFY2(validate.exitCode() == 0, validate.readAll().constData());
    }
    QVERIFY(QFileInfo::exists(Shortcuts::menuEntryPath()));
    // The menu entry lies under the fixture's home, so the test does not write into the real
    // user's menu.
    QVERIFY(Shortcuts::menuEntryPath().startsWith(fx.homeHost()));
    // dexview://search/… links open in the installed reader.
    const QString urlEntry = QString::fromUtf8(testsupport::readFile(Shortcuts::urlEntryPath()));
    QVERIFY(urlEntry.contains("Exec=" + d + "/dexview.exe %u\n"));
    QVERIFY(urlEntry.contains("MimeType=x-scheme-handler/dexview;\n"));
    QVERIFY(urlEntry.contains("NoDisplay=true\n"));
    // No updater on the medium: no start-up entry.
    QVERIFY(!QFileInfo::exists(Shortcuts::autostartEntryPath()));
    // The userdata folder is what an uninstall that keeps the records leaves, as
    // uninstallRemovesWhatTheInstallationMade shows; a first installation must not make one.
    QVERIFY(!QFileInfo::exists(fx.host("d/Prog/dexview.userdata")));
}

void InstallCopyTest::progressForTwentyFoldersAndTheArrow() {
    InstallFixture fx;
    QStringList folders;
    // Second digits 1, 1, 2, 3, then 3 for the rest.
    folders << "1100000001"
            << "1100000002"
            << "1200000000"
            << "1300000000";
    for (int i = 4; i < 20; ++i)
        folders << QString("13000000%1").arg(i, 2, 10, QChar('0'));
    fx.putMedium(folders);
    auto frame = fx.start();
    DialogScript script;
    script.expectMessage("dexview安装完成!");
    // nnnnnn chooses no shortcuts, checked by the absent desktop link at the end.
    CopyPage* page = startCopy(*frame, "D:\\Prog", "nnnnnn");
    QStringList remaining;
    QList<int> arrows;
    QStringList slides;
    bool pulseShown = false;
    // Runs at each folder the engine reports, reading the page as it stands between folders.
    connect(&page->engine(), &CopyEngine::folderCopied, page, [&] {
        // Seen while the copy runs: the page hides once the last folder is in.
        pulseShown = pulseShown || page->ProgressBar2->isVisible();
        remaining << page->remainingLabel->text();
        // Counts the arrows as Image2's size, less one while the first arrow is hidden: after the
        // first folder, whose second digit is 1, that is 1; after the third, digit 2, it is 2.
        arrows << page->Image2.size() - (page->Image2[0]->isVisible() ? 0 : 1);
        // Backslashes become slashes so QFileInfo on the host can take the file name of the shown
        // slide.
        slides << QFileInfo(page->shownSlide().replace('\\', '/')).fileName();
    });
    // Waits for the first folder before reading pulseShown, which only the handler above sets.
    QTRY_VERIFY_WITH_TIMEOUT(remaining.size() >= 1, 10000);
    QVERIFY(pulseShown);
    // One step of the bar for each of the 20 folders.
    QCOMPARE(page->ProgressBar1->maximum(), 20);
    QVERIFY(waitForEnd(*frame));
    QVERIFY2(script.ok(), qPrintable(script.failures().join("; ")));
    QCOMPARE(remaining.size(), 20);
    // Measured: this small medium is copied in well under a minute, and the page says so.
    QCOMPARE(remaining, QStringList(20, " 不到1分钟"));
    QCOMPARE(arrows.mid(0, 5), QList<int>({1, 1, 2, 3, 3}));
    // The slide show keeps pace with the copy: one slide for each twelfth of the bytes (the folders
    // are of one size), from 201 to 212 at the end.
    QStringList paced;
    // Worked example: after 1 folder 12/20 is 0, slide 201; after 10 it is 6, slide 207; after 20
    // it is 12, held at 11, slide 212.
    for (int done = 1; done <= 20; ++done)
        paced << QString("%1.bmp").arg(201 + std::min(11, done * 12 / 20));
    QCOMPARE(slides, paced);
    // Once the copy has ended the step label at index 2 is orange, index 1 grey and index 3 white;
    // the screenshot test finds index 2 orange halfway through the copy too.
    QCOMPARE(page->Label1[2]->palette().color(QPalette::WindowText), QColor(0xff, 0x80, 0x00));
    QCOMPARE(page->Label1[1]->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0x80));
    QCOMPARE(page->Label1[3]->palette().color(QPalette::WindowText), QColor(Qt::white));
    QCOMPARE(page->ProgressBar1->value(), 20);
    // entryList sorts by name and the folder names were made in name order, so the lists match
    // only when every folder arrived and nothing else was added.
    QCOMPARE(QDir(fx.host("d/Prog/orvane")).entryList(QDir::Dirs | QDir::NoDotAndDotDot), folders);
    // Files in nested folders come along too, not just the top level of each folder.
    QVERIFY(QFileInfo::exists(fx.host("d/Prog/orvane/1300000019/sub/130000001902.htm")));
    // No desktop shortcut was chosen.
    QVERIFY(!QFileInfo::exists(fx.desktopHost() + "/dexview.lnk"));
}

void InstallCopyTest::progressForOneFolder() {
    InstallFixture fx;
    fx.putMedium({"1012101100"});
    auto frame = fx.start();
    DialogScript script;
    script.expectMessage("dexview安装完成!");
    CopyPage* page = startCopy(*frame, "D:\\One");
    QStringList remaining;
    // A single folder gives a single folderCopied, so exactly one remaining-time text is recorded.
    connect(&page->engine(), &CopyEngine::folderCopied, page, [&] { remaining << page->remainingLabel->text(); });
    QVERIFY(waitForEnd(*frame));
    QCOMPARE(remaining, QStringList({" 不到1分钟"}));
}

void InstallCopyTest::startupEntryWhenTheUpdaterIsThere() {
    InstallFixture fx;
    fx.putMedium({"1012101100"});
    // An updater already in the target before the installation is what makes it copy the updater
    // into the start-up folder and write an autostart entry.
    fx.dir().write("d/Prog/updates.exe", "#!/bin/sh\n");
    auto frame = fx.start();
    DialogScript script;
    script.expectMessage("dexview安装完成!");
    startCopy(*frame, "D:\\Prog");
    QVERIFY(waitForEnd(*frame));
    // hostPath maps the Windows-style start-up folder path into the fixture's host tree, where the
    // copy must be executable and named by the entry's Exec line.
    const QString copy = platform::hostPath(Shortcuts::startupFolder() + "\\updates.exe");
    QVERIFY(QFileInfo(copy).isExecutable());
    const QString entry = QString::fromUtf8(testsupport::readFile(Shortcuts::autostartEntryPath()));
    QVERIFY(Shortcuts::autostartEntryPath().startsWith(fx.homeHost() + "/.config/autostart/"));
    QVERIFY2(entry.contains("Exec=" + copy + "\n"), qPrintable(entry));
}

void InstallCopyTest::missingReaderRetryThenIgnore() {
    InstallFixture fx;
    fx.putMedium({"1012101100"});
    // The reader's program is taken off the medium, so each try to copy it fails.
    QFile::remove(fx.host("e/disc/dxlr/dexview.exe"));
    auto frame = fx.start();
    DialogScript script;
    // The message names the file, as the wizard names it and as the folder it stands for.
    const QString text = "文件读取错误，请检查安装文件是否正确！！\r\nE:\\disc\\dxlr\\dexview.exe（" +
                         fx.host("e/disc/dxlr/dexview.exe") + "）";
    // Retry and Abort both bring the same message back; only the third answer, Ignore, lets the
    // run reach its end, and no completion message is expected.
    script.expectMessage(text, Dialogs::Answer::Retry);
    script.expectMessage(text, Dialogs::Answer::Abort);
    script.expectMessage(text, Dialogs::Answer::Ignore);
    startCopy(*frame, "D:\\Prog");
    QVERIFY(waitForEnd(*frame));
    QVERIFY2(script.ok(), qPrintable(script.failures().join("; ")));
    // The log is GBK text with CRLF line ends; the first three lines start with the same code.
    const QStringList log =
        platform::gbk::decode(testsupport::readFile(fx.host("c/vozido/setuplogin.ini"))).split("\r\n");
    QCOMPARE(log.size(), 4);
    for (int i = 0; i < 3; ++i)
        QVERIFY2(log[i].startsWith("e050153   "), qPrintable(log[i]));
    // After Ignore the run ended without making the desktop shortcut.
    QVERIFY(!QFileInfo::exists(fx.desktopHost() + "/dexview.lnk"));
}

void InstallCopyTest::anUnreadableFileIsNamedAndRetried() {
    // A file of the medium that cannot be read (a link to nothing): Retry copies its folder again
    // once the file is there, Ignore ends the installer with nothing installed.
    for (const bool retry : {true, false}) {
        InstallFixture fx;
        fx.putMedium({"1100000000", "1200000000"});
        // A file in the second folder that is a link to a path that does not exist, so the folder
        // lists it while opening it fails.
        const QString broken = fx.host("e/disc/dxlr/orvane/1200000000/sub/lost.htm");
        QVERIFY(QFile::link(fx.host("e/nowhere.htm"), broken));
        auto frame = fx.start();
        DialogScript script;
        const QString text = "文件读取错误，请检查安装文件是否正确！！\r\n" + broken;
        // The first Retry finds the link still dangling and shows the same message again.
        script.expectMessage(text, Dialogs::Answer::Retry);
        if (retry) {
            // Before the second Retry is answered, the callback writes the link's target, so the
            // retried folder copies and the run completes.
            script.expectMessage(text, Dialogs::Answer::Retry, [&] { fx.dir().write("e/nowhere.htm", "found"); });
            script.expectMessage("dexview安装完成!");
        } else {
            script.expectMessage(text, Dialogs::Answer::Ignore);
        }
        startCopy(*frame, "D:\\Prog");
        QVERIFY(waitForEnd(*frame));
        QVERIFY2(script.ok(), qPrintable(script.failures().join("; ")));
        // With Ignore neither the broken file nor the program arrives: nothing is installed.
        QCOMPARE(QFileInfo::exists(fx.host("d/Prog/orvane/1200000000/sub/lost.htm")), retry);
        QCOMPARE(QFileInfo::exists(fx.host("d/Prog/dexview.exe")), retry);
    }
}

void InstallCopyTest::missingContentFolderIsFatal() {
    InstallFixture fx;
    // An empty folder list: the medium has no content folder at all, which ends the run with the
    // fatal message and a log line of its own code.
    fx.putMedium({});
    auto frame = fx.start();
    DialogScript script;
    script.expectMessage("安装出现严重错误，将退出安装！！");
    startCopy(*frame, "D:\\Prog");
    QVERIFY(waitForEnd(*frame));
    QVERIFY2(script.ok(), qPrintable(script.failures().join("; ")));
    QVERIFY(platform::gbk::decode(testsupport::readFile(fx.host("c/vozido/setuplogin.ini"))).startsWith("e050176   "));
}

// The user clicks cancel once the first folder has arrived, while the next ones are on their way.
void cancelAfterTheFirstFolder(CopyPage* page) {
    // Pauses the engine from inside the first folderCopied, so the later folders wait while the
    // cancel question is answered.
    bool first = false;
    const QMetaObject::Connection hold =
        QObject::connect(&page->engine(), &CopyEngine::folderCopied, page, [&first, page] {
            page->engine().pause();
            first = true;
        });
    QTRY_VERIFY_WITH_TIMEOUT(first, 10000);
    // Disconnecting before returning stops the handler, which holds a reference to the local
    // first, from running after this function has returned, and lets later folders pass without
    // pausing.
    QObject::disconnect(hold);
    // The click comes with the engine still paused; the tests show No letting the copy run to its
    // end and Yes opening the clean-up window.
    page->cancelButton->click();
}

void InstallCopyTest::cancelNoGoesOnAndYesCleansUp() {
    const QStringList folders = {"1100000000", "1200000000", "1300000000", "1400000000"};
    {
        // The first case sits in its own block so its fixture is torn down before the second one
        // is built.
        InstallFixture fx;
        fx.putMedium(folders);
        auto frame = fx.start();
        DialogScript script;
        script.expectMessage("确实要退出安装吗？", Dialogs::Answer::No);
        script.expectMessage("dexview安装完成!");
        CopyPage* page = startCopy(*frame, "D:\\Prog");
        cancelAfterTheFirstFolder(page);
        // After No the copy runs on: copyRunning reads -1 and the last folder still arrives.
        QCOMPARE(page->copyRunning, -1);
        QVERIFY(waitForEnd(*frame));
        QVERIFY2(script.ok(), qPrintable(script.failures().join("; ")));
        QVERIFY(QFileInfo::exists(fx.host("d/Prog/orvane/1400000000/140000000001.htm")));
    }
    InstallFixture fx;
    fx.putMedium(folders);
    auto frame = fx.start();
    DialogScript script;
    script.expectMessage("确实要退出安装吗？", Dialogs::Answer::Yes);
    // Two levels that do not exist yet, so the clean-up must remove both of them.
    CopyPage* page = startCopy(*frame, "D:\\np1\\np2");
    cancelAfterTheFirstFolder(page);
    QVERIFY2(script.ok(), qPrintable(script.failures().join("; ")));
    auto* cleanUp = current<CleanupWindow>(*frame);
    QVERIFY(cleanUp);
    QVERIFY(cleanUp->isVisible());
    // Yes marks the installation as aborted and hands over to the clean-up window.
    QCOMPARE(frame->module().installAborted, -1);
    QCOMPARE(cleanUp->windowTitle(), QString("欢迎安装 dexview"));
    QCOMPARE(cleanUp->size(), QSize(528, 286));
    QCOMPARE(cleanUp->Timer1->interval(), 1000);
    QVERIFY(cleanUp->Timer1->isActive());
    // The clean-up ticks once a second; for three ticks the partial copy in the .new staging
    // folder stays and the wizard runs on, and after the fourth tick the run has ended and the new
    // folders are gone.
    for (int tick = 1; tick <= 3; ++tick) {
        cleanUp->Timer1_Timer();
        QVERIFY(!frame->hasEnded());
        QVERIFY(QFileInfo::exists(fx.host("d/np1/np2/dexview.new/orvane/1100000000")));
    }
    cleanUp->Timer1_Timer();
    QVERIFY(frame->hasEnded());
    // Both levels of D:\np1\np2 were made by this run and go; nothing else was made.
    QVERIFY(!QFileInfo::exists(fx.host("d/np1")));
    QVERIFY(QFileInfo::exists(fx.host("d")));
    QVERIFY(!QFileInfo::exists(fx.desktopHost() + "/dexview.lnk"));
    QVERIFY(!QFileInfo::exists(Shortcuts::menuEntryPath()));
}

void InstallCopyTest::cleanUpKeepsWhatWasThereBefore() {
    InstallFixture fx;
    fx.putMedium({"1100000000", "1200000000", "1300000000"});
    // The target already holds the user's files, one of them named like the orvane folder, and the
    // clean-up must touch none of them.
    fx.dir().write("d/Documents/letter.txt", "mine");
    fx.dir().write("d/Documents/orvane.txt", "mine too");
    auto frame = fx.start();
    DialogScript script;
    script.expectMessage("确实要退出安装吗？", Dialogs::Answer::Yes);
    CopyPage* page = startCopy(*frame, "D:\\Documents");
    cancelAfterTheFirstFolder(page);
    auto* cleanUp = current<CleanupWindow>(*frame);
    QVERIFY(cleanUp);
    // A folder the clean-up cannot delete is logged, and the installer still ends.
    const QString locked = fx.host("d/Documents/dexview.new/orvane/locked");
    QDir().mkpath(locked + "/inner");
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    // Root ignores the permission bits: if the folder is still writable, the clean-up succeeds and
    // the staging folder must be gone instead of a log being written.
    const bool asRoot = QFileInfo(locked).isWritable();
    // Called directly instead of waiting for the timer's ticks.
    cleanUp->deletefold();
    // Without write permission back, the fixture could not remove the folder tree afterwards.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(frame->hasEnded());
    QCOMPARE(testsupport::readFile(fx.host("d/Documents/letter.txt")), QByteArray("mine"));
    QCOMPARE(testsupport::readFile(fx.host("d/Documents/orvane.txt")), QByteArray("mine too"));
    // No orvane folder is left in the target, while the user's orvane.txt stays.
    QVERIFY(!QFileInfo::exists(fx.host("d/Documents/orvane")));
    // For root the whole staging folder must go; otherwise the deletion that failed is logged, so
    // the log file exists.
    if (asRoot)
        QVERIFY(!QFileInfo::exists(fx.host("d/Documents/dexview.new")));
    else
        QVERIFY(QFileInfo::exists(fx.host("c/vozido/setuplogin.ini")));
}

namespace {

// A first installation into target, run to its end.
bool installOnce(InstallFixture& fx, const QString& target) {
    auto frame = fx.start();
    DialogScript script;
    script.expectMessage("dexview安装完成!");
    startCopy(*frame, target);
    // The script is checked only after the wizard has ended; a timeout returns false without
    // reading it.
    return waitForEnd(*frame) && script.ok();
}

// The user's records in an installation: a favourite, a note, a search and the search box history.
void addRecords(const QString& target) {
    // The favourites and main databases open with the main password, the history database with the
    // index password.
    const jet::Passwords pw = jet::Passwords::defaults();
    {
        // Each connection lives in its own block, so it is gone before the next database is
        // opened.
        jet::Connection c;
        c.open(jet::connectionString(store::layout::programPath(target, store::layout::favouritesDatabase), pw.main));
        // The favourite carries the same xxbh value as the note written below.
        c.execute("insert into cellection (cellname, name, xxbh) values ('我的收藏', '甲', '101210111001')");
    }
    {
        jet::Connection c;
        c.open(jet::connectionString(mainDb(target), pw.main));
        // The doubled quote is the SQL escape for an apostrophe, so the stored note ends in it's;
        // startableWithRecords looks for exactly that text.
        c.execute("update jszx set bz = '我的心得 it''s' where xxbh = '101210111001'");
    }
    {
        jet::Connection c;
        c.open(jet::connectionString(store::layout::programPath(target, store::layout::historyDatabase), pw.index));
        c.execute("insert into howsearch (name, readhow) values ('GridView', 3)");
    }
    // The search box history is a plain file, compared byte for byte later, CRLF included.
    QFile history(platform::hostPath(store::layout::programPath(target, store::layout::searchBoxHistoryFile)));
    // QVERIFY in a void helper only returns from the helper; the calling test goes on.
    QVERIFY(history.open(QIODevice::WriteOnly));
    history.write("GridView\r\n");
}

// What a reader starting from target needs, and the user's records in it; empty when all is there.
QString startableWithRecords(const QString& target) {
    // Checks in this order and returns the first fault: the program, then favourite, note, search
    // and history file; each query must find exactly one row, so a duplicated record fails as well
    // as a lost one.
    const jet::Passwords pw = jet::Passwords::defaults();
    const QFileInfo reader(platform::hostPath(target + "\\dexview.exe"));
    // A file that exists but is not executable cannot start the reader either.
    if (!reader.isFile() || !reader.isExecutable())
        return "no reader to start";
    try {
        if (count(store::layout::programPath(target, store::layout::favouritesDatabase), pw.main,
                  "select * from cellection where cellname = '我的收藏'") != 1)
            return "the favourite is missing";
        if (count(mainDb(target), pw.main, "select * from jszx where bz = '我的心得 it''s'") != 1)
            return "the note is missing";
        if (count(store::layout::programPath(target, store::layout::historyDatabase), pw.index,
                  "select * from howsearch where name = 'GridView'") != 1)
            return "the search is missing";
    } catch (const std::exception& e) {
        // A database that does not open becomes a reason string, so the calling QCOMPARE prints it
        // instead of an exception leaving the test slot.
        return QString("a database does not open: ") + e.what();
    } catch (...) {
        return "a database does not open";
    }
    if (testsupport::readFile(platform::hostPath(
            store::layout::programPath(target, store::layout::searchBoxHistoryFile))) != "GridView\r\n")
        return "the search box history is missing";
    return {};
}

} // namespace

void InstallCopyTest::reinstallKeepsTheUsersRecords() {
    InstallFixture fx;
    fx.putStoreMedium();
    const QString target = "D:\\Prog";
    QVERIFY(installOnce(fx, target));
    addRecords(target);
    // A stray file in the old content must not survive: the reinstall replaces the orvane folder
    // as a whole.
    fx.dir().write("d/Prog/orvane/stray.txt", "old content");
    // The user's own database in the personal folder must come through untouched.
    fx.dir().write("d/Prog/个人资源管理/per.mdb", "the user's own database");
    // A reader maps its main database: replacing it must not take the mapped bytes away.
    QFile mapped(platform::hostPath(mainDb(target)));
    QVERIFY(mapped.open(QIODevice::ReadOnly));
    const QByteArray before = mapped.readAll();
    const uchar* view = mapped.map(0, mapped.size());
    QVERIFY(view);

    auto frame = fx.start();
    DialogScript script;
    // The target already holds an installation, so the reinstall question comes before the
    // completion message.
    script.expectMessage(CopyPage::reinstallText());
    script.expectMessage("dexview安装完成!");
    startCopy(*frame, target);
    QVERIFY(waitForEnd(*frame));
    QVERIFY2(script.ok(), qPrintable(script.failures().join("; ") +
                                     " log: " + testsupport::readFile(fx.host("c/vozido/setuplogin.ini"))));
    // The mapped bytes still match: the reinstall put a new file in place instead of rewriting or
    // truncating the mapped one.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(view), before.size()), before);
    // The old content is gone, the new one is there, and the user's records are in it.
    QVERIFY(!QFileInfo::exists(fx.host("d/Prog/orvane/stray.txt")));
    QCOMPARE(startableWithRecords(target), QString());
    QCOMPARE(testsupport::readFile(fx.host("d/Prog/个人资源管理/per.mdb")), QByteArray("the user's own database"));
    // Neither UserData's keep folder nor the staging folder remains after the reinstall.
    QVERIFY(!QFileInfo::exists(platform::hostPath(UserData::keepFolder(target))));
    QVERIFY(!QFileInfo::exists(fx.host("d/Prog/dexview.new")));
    const QStringList log =
        platform::gbk::decode(testsupport::readFile(fx.host("c/vozido/setuplogin.ini"))).split("\r\n");
    // A successful reinstall logs its own code on the first line.
    QVERIFY(log.first().startsWith("e050175   "));
}

void InstallCopyTest::aStoppedReinstallLeavesTheOldOneWorking() {
    // Cancelled at the reinstall's question or during the copy, or ended by a fatal error (a folder
    // that is no content folder).
    enum Stop { AtTheQuestion, Cancel, Fatal };
    for (const Stop stop : {AtTheQuestion, Cancel, Fatal}) {
        const bool cancel = stop == Cancel;
        InstallFixture fx;
        fx.putStoreMedium();
        const QString target = "D:\\Prog";
        QVERIFY(installOnce(fx, target));
        addRecords(target);
        // The top-level entries before the stop, compared at the end: a stopped reinstall must
        // neither add nor lose any.
        const QStringList before = QDir(fx.host("d/Prog")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        if (stop == Fatal)
            fx.dir().write("e/disc/dxlr/orvane/9x00000000/x.htm", "not a content folder");
        auto frame = fx.start();
        DialogScript script;
        // Cancel at the reinstall question stops before copying; OK lets the other two stops reach
        // the copy.
        script.expectMessage(CopyPage::reinstallText(),
                             stop == AtTheQuestion ? Dialogs::Answer::Cancel : Dialogs::Answer::Ok);
        if (stop == AtTheQuestion) {
            startCopy(*frame, target);
            QTRY_VERIFY_WITH_TIMEOUT(current<CleanupWindow>(*frame), 10000);
            // Cancel goes straight to the clean-up window, whose deletefold is called at once
            // instead of waiting for its timer.
            current<CleanupWindow>(*frame)->deletefold();
        } else if (cancel) {
            script.expectMessage("确实要退出安装吗？", Dialogs::Answer::Yes);
            cancelAfterTheFirstFolder(startCopy(*frame, target));
            auto* cleanUp = current<CleanupWindow>(*frame);
            QVERIFY(cleanUp);
            cleanUp->deletefold();
        } else {
            script.expectMessage("安装出现严重错误，将退出安装！！");
            startCopy(*frame, target);
        }
        QVERIFY(waitForEnd(*frame));
        QVERIFY2(script.ok(), qPrintable(script.failures().join("; ")));
        // Whatever the stop, the old installation still starts and holds every record.
        QCOMPARE(startableWithRecords(target), QString());
        QCOMPARE(QDir(fx.host("d/Prog")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }
}

void InstallCopyTest::aRunningReaderIsClosedFirst() {
    InstallFixture fx;
    fx.putMedium({"1100000000", "1200000000"});
    const QString target = "D:\\Prog";
    QVERIFY(installOnce(fx, target));
    const QString running = "dexview正在从安装文件夹运行，安装程序不能替换它的文件。\r\n请先退出dexview，"
                            "然后单击“确定”继续安装；单击“取消”退出安装。";
    // The installed reader is replaced by a program that holds the reader's lock from there.
    QFile::remove(fx.host("d/Prog/dexview.exe"));
    // The helper copied in as the installed program takes the reader's lock from the installation
    // folder, as a running reader would.
    QVERIFY(QFile::copy(LOCKHOLDER_PATH, fx.host("d/Prog/dexview.exe")));
    const QByteArray installed = testsupport::readFile(fx.host("d/Prog/dexview.exe"));
    QProcess reader;
    reader.start(fx.host("d/Prog/dexview.exe"), {});
    // The helper writes once it holds the lock; waiting for its output makes sure the lock is held
    // before the installer looks.
    QVERIFY(reader.waitForReadyRead(10000));
    {
        // Cancel: nothing changes.
        auto frame = fx.start();
        DialogScript script;
        script.expectMessage(running, Dialogs::Answer::Cancel);
        startCopy(*frame, target);
        QTRY_VERIFY_WITH_TIMEOUT(current<CleanupWindow>(*frame), 10000);
        auto* cleanUp = current<CleanupWindow>(*frame);
        cleanUp->deletefold();
        QVERIFY(frame->hasEnded());
        QVERIFY2(script.ok(), qPrintable(script.failures().join("; ")));
        // Cancel at the running-reader question leaves the program and the old content in place
        // and makes no staging folder.
        QCOMPARE(testsupport::readFile(fx.host("d/Prog/dexview.exe")), installed);
        QVERIFY(!QFileInfo::exists(fx.host("d/Prog/dexview.new")));
        QVERIFY(QFileInfo::exists(fx.host("d/Prog/orvane/1200000000")));
    }
    {
        // OK while it still runs asks again; once the user has closed it the installation goes on.
        auto frame = fx.start();
        DialogScript script;
        script.expectMessage(running, Dialogs::Answer::Ok);
        // The second OK is answered only after this callback has ended the helper, so the
        // installer's next check finds the lock free.
        script.expectMessage(running, Dialogs::Answer::Ok, [&] {
            reader.kill();
            reader.waitForFinished(10000);
        });
        script.expectMessage(CopyPage::reinstallText());
        script.expectMessage("dexview安装完成!");
        startCopy(*frame, target);
        QVERIFY(waitForEnd(*frame));
        QVERIFY2(script.ok(), qPrintable(script.failures().join("; ")));
        // The installed program is now the medium's, no longer the helper.
        QVERIFY(testsupport::readFile(fx.host("d/Prog/dexview.exe")) != installed);
    }
    // A reader of another installation is no reason to wait.
    QProcess elsewhere;
    // The same helper started from its own place, not from the target, holds a lock the installer
    // must not wait for.
    elsewhere.start(LOCKHOLDER_PATH, {});
    QVERIFY(elsewhere.waitForReadyRead(10000));
    auto frame = fx.start();
    DialogScript script;
    script.expectMessage(CopyPage::reinstallText());
    script.expectMessage("dexview安装完成!");
    startCopy(*frame, target);
    QVERIFY(waitForEnd(*frame));
    elsewhere.kill();
    elsewhere.waitForFinished(10000);
    QVERIFY2(script.ok(), qPrintable(script.failures().join("; ")));
}

void InstallCopyTest::aKilledReinstallLeavesAStartableInstallation() {
    InstallFixture fx;
    fx.putStoreMedium();
    fx.putInstaller();
    const QString target = "D:\\Prog";
    QVERIFY(installOnce(fx, target));
    addRecords(target);
    // mode "" swaps in one step; "rename" as a file system without that does. With a kill point the
    // child kills itself after that rename of its swaps: 1 the old content aside and none in place,
    // 2 the new one in place, 3 the old one into the staging folder, 4 to 6 the next folder's swap.
    auto reinstall = [&](QProcess& child, const QString& mode) {
        // The child's error output goes to the test's own, so its messages show in a failing run.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(REINSTALLER_PATH, {target, mode});
        // Returns false if the child writes nothing within 20 seconds.
        return child.waitForReadyRead(20000);
    };
    auto wholeRun = [&](const QString& mode) {
        QProcess child;
        // A whole run must end on its own with exit code 0.
        return reinstall(child, mode) && child.waitForFinished(60000) && child.exitCode() == 0;
    };
    // One whole run first: how long a reinstall takes here, and that it ends well.
    QElapsedTimer timer;
    timer.start();
    QVERIFY(wholeRun(""));
    // At least 50 ms, so rng.bounded below always gets a positive bound even when a run is very
    // quick.
    const qint64 whole = std::max<qint64>(timer.elapsed(), 50);
    QCOMPARE(startableWithRecords(target), QString());
    // The third name under which the renaming swap leaves the old content while no orvane folder
    // is in place.
    const QString aside = fx.host("d/Prog/orvane.exchange");
    struct Row {
        QString mode;
        int randomKills;
        bool uninstallNext; // the next run is an uninstall that keeps the records, then an installation
    };
    // The two swap modes are each killed 12 times at random moments; each rename:n row kills
    // itself after swap step n, and one rename:1 row goes on to an uninstall that keeps the
    // records.
    const Row rows[] = {{"", 12, false},        {"rename", 12, false},  {"rename:1", 0, false},
                        {"rename:1", 0, true},  {"rename:2", 0, false}, {"rename:3", 0, false},
                        {"rename:4", 0, false}, {"rename:5", 0, false}, {"rename:6", 0, false}};
    QRandomGenerator rng(26);
    for (const Row& row : rows) {
        // Rows without random kills still run once: max(1, 0) is 1.
        for (int kill = 0; kill < std::max(1, row.randomKills); ++kill) {
            const QString at = QString(" after kill %1 of \"%2\"").arg(kill).arg(row.mode);
            QProcess child;
            QVERIFY(reinstall(child, row.mode));
            if (row.randomKills) {
                // Kills at a random moment within the measured length of a whole run.
                QThread::msleep(rng.bounded(int(whole)));
                child.kill();
            }
            QVERIFY(child.waitForFinished(60000));
            // With a kill point the child must have crashed; with random kills it may also have
            // finished first.
            QVERIFY2(child.exitStatus() == QProcess::CrashExit || row.randomKills, qPrintable(at));
            // With the one-step exchange the installation starts at once; with renames the one
            // moment without a content folder leaves it whole under the third name.
            const QString fault = startableWithRecords(target);
            // The one-step swap must leave a startable installation after every kill; with renames
            // the content may instead lie whole under the third name.
            if (row.mode.isEmpty())
                QVERIFY2(fault.isEmpty(), qPrintable(fault + at));
            else
                QVERIFY2(fault.isEmpty() || QFileInfo(aside).isDir(), qPrintable(fault + at));
        }
        // After kill point 1 the content is only under the third name; the real reader, started on
        // the target, must bring it back by itself.
        if (row.mode == "rename:1" && !row.uninstallNext) {
            // The installed reader, started in that moment, puts the old content back itself.
            QVERIFY(QFileInfo(aside).isDir());
            const QString installed = fx.host("d/Prog/dexview.exe");
            // The fixture's installed program is kept aside and put back afterwards, executable,
            // so the next runs see the same installation.
            const QByteArray stub = testsupport::readFile(installed);
            QFile::remove(installed);
            QVERIFY(QFile::copy(READER_PROGRAM, installed));
            QProcess reader;
            reader.start(installed, {});
            QVERIFY(reader.waitForStarted(10000));
            // Recovered means the orvane folder is back and the third name is gone within 20
            // seconds.
            const bool recovered = QTest::qWaitFor(
                [&] { return QFileInfo(fx.host("d/Prog/orvane")).isDir() && !QFileInfo::exists(aside); }, 20000);
            reader.kill();
            reader.waitForFinished(10000);
            QVERIFY(recovered);
            QCOMPARE(startableWithRecords(target), QString());
            fx.dir().write("d/Prog/dexview.exe", stub);
            QFile::setPermissions(installed, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        if (row.uninstallNext) {
            widgets::DialogScript script;
            // Yes to uninstalling and Yes to keeping the records; the last message names the
            // userdata folder in both path forms.
            script.expectMessage(Uninstaller::confirmText("dexview"), Dialogs::Answer::Yes);
            script.expectMessage(Uninstaller::keepText(), Dialogs::Answer::Yes);
            script.expectMessage("dexview已从您的计算机中删除。\r\n您的收藏、心得、阅读历史和设置保存在 "
                                 "D:\\Prog\\dexview.userdata（" +
                                 fx.host("d/Prog/dexview.userdata") + "） 中。");
            QCOMPARE(Uninstaller(target).run(), 0);
            QVERIFY2(script.ok(), qPrintable(script.failures().join("; ")));
            QVERIFY(installOnce(fx, target));
        } else {
            // section drops the kill point: rename:3 runs again as rename, finishing what the
            // killed run left.
            QVERIFY2(wholeRun(row.mode.section(':', 0, 0)), qPrintable(row.mode));
        }
        // The next run put everything back: the records are found and nothing is left aside.
        QCOMPARE(startableWithRecords(target), QString());
        // No third-name folder and no staging folder remain after the next run.
        QCOMPARE(QDir(fx.host("d/Prog")).entryList({"*.exchange", "dexview.new"}, QDir::AllEntries), QStringList());
    }
}

void InstallCopyTest::uninstallRemovesWhatTheInstallationMade() {
    struct Case {
        bool keep;
        bool userFile; // a file of the user's own in the installation folder
    };
    for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}}) {
        InstallFixture fx;
        fx.putStoreMedium();
        fx.putInstaller();
        // The medium brings its own per.mdb into the personal folder, beside mine.mdb that the
        // user had there before.
        fx.dir().write("e/disc/dxlr/个人资源管理/per.mdb", "personal");
        fx.dir().write("d/Apps/Prog/个人资源管理/mine.mdb", "the user's own code");
        fx.dir().write("d/Other/keep.txt", "not ours");
        // The user's own files that a careless uninstaller would take for its own.
        fx.dir().write("d/Apps/Prog/uninstall.exe", "the user's program");
        // made=/ would name the root if this file were read as the installation's record; the
        // record the installation writes has another name.
        fx.dir().write("d/Apps/Prog/uninstall.ini", "made=/\n");
        const QString target = "D:\\Apps\\Prog";
        {
            auto frame = fx.start();
            DialogScript script;
            script.expectMessage("dexview安装完成!");
            // yyyyyy also installs the uninstaller and its menu entry.
            startCopy(*frame, target, "yyyyyy");
            QVERIFY(waitForEnd(*frame));
            QVERIFY2(script.ok(), qPrintable(script.failures().join("; ")));
        }
        // D:\Apps existed before (the user's code folder was in it); Prog too. Record what else is made.
        QVERIFY(QFileInfo(fx.host("d/Apps/Prog/dexview-uninstall.exe")).isExecutable());
        const QString entry = QString::fromUtf8(testsupport::readFile(Shortcuts::uninstallEntryPath()));
        QVERIFY2(entry.contains("Name=卸载 dexview\n") && entry.contains("dexview-uninstall.exe --uninstall"),
                 qPrintable(entry));
        QVERIFY(QFileInfo::exists(fx.desktopHost() + "/dexview.lnk"));
        QVERIFY(QFileInfo::exists(Shortcuts::menuEntryPath()));
        addRecords(target);
        if (c.userFile)
            fx.dir().write("d/Apps/Prog/notes.txt", "mine");

        DialogScript script;
        script.expectMessage(Uninstaller::confirmText("dexview"), Dialogs::Answer::Yes);
        // Keeping the records leaves per.mdb in place and names the userdata folder in the last
        // message.
        script.expectMessage(Uninstaller::keepText(), c.keep ? Dialogs::Answer::Yes : Dialogs::Answer::No);
        script.expectMessage(c.keep ? "dexview已从您的计算机中删除。\r\n您的收藏、心得、阅读历史和设置保存在 "
                                      "D:\\Apps\\Prog\\dexview.userdata（" +
                                          fx.host("d/Apps/Prog/dexview.userdata") + "） 中。"
                                    : "dexview已从您的计算机中删除。");
        QCOMPARE(Uninstaller(target).run(), 0);
        QVERIFY2(script.ok(), qPrintable(script.failures().join("; ")));
        // Everything the installation made goes, desktop and menu entries included.
        for (const QString& gone :
             {fx.desktopHost() + "/dexview.lnk", fx.desktopHost() + "/dexview.desktop", Shortcuts::menuEntryPath(),
              Shortcuts::uninstallEntryPath(), Shortcuts::urlEntryPath(), fx.host("d/Apps/Prog/orvane"),
              fx.host("d/Apps/Prog/dexview.exe"), fx.host("d/Apps/Prog/dexview-uninstall.exe"),
              fx.host("d/Apps/Prog/dexview-uninstall.ini")})
            QVERIFY2(!QFileInfo::exists(gone), qPrintable(gone));
        QCOMPARE(testsupport::readFile(fx.host("d/Other/keep.txt")), QByteArray("not ours"));
        // Files merely named like the uninstaller's own stay as they were.
        QCOMPARE(testsupport::readFile(fx.host("d/Apps/Prog/uninstall.exe")), QByteArray("the user's program"));
        QCOMPARE(testsupport::readFile(fx.host("d/Apps/Prog/uninstall.ini")), QByteArray("made=/\n"));
        QCOMPARE(testsupport::readFile(fx.host("d/Apps/Prog/个人资源管理/mine.mdb")),
                 QByteArray("the user's own code"));
        QCOMPARE(QFileInfo::exists(fx.host("d/Apps/Prog/个人资源管理/per.mdb")), c.keep);
        // A file of the user's own in the installation folder stays.
        QCOMPARE(QFileInfo::exists(fx.host("d/Apps/Prog/notes.txt")), c.userFile);
        // Without kept records there is nothing for a later installation to bring back.
        if (!c.keep)
            continue;
        // A later installation into the folder brings the records back.
        auto frame = fx.start();
        DialogScript again;
        again.expectMessage("dexview安装完成!");
        startCopy(*frame, target);
        QVERIFY(waitForEnd(*frame));
        QVERIFY2(again.ok(), qPrintable(again.failures().join("; ")));
        QCOMPARE(startableWithRecords(target), QString());
        // The later installation took the records back out of the userdata folder and removed that
        // folder.
        QVERIFY(!QFileInfo::exists(fx.host("d/Apps/Prog/dexview.userdata")));
    }
}

void InstallCopyTest::uninstallAsksAndWaitsForTheReader() {
    InstallFixture fx;
    fx.putMedium({"1100000000"});
    fx.putInstaller();
    const QString target = "D:\\Prog";
    QVERIFY(installOnce(fx, target));
    QFile::remove(fx.host("d/Prog/dexview.exe"));
    QVERIFY(QFile::copy(LOCKHOLDER_PATH, fx.host("d/Prog/dexview.exe")));
    QProcess reader;
    reader.start(fx.host("d/Prog/dexview.exe"), {});
    QVERIFY(reader.waitForReadyRead(10000));
    const QStringList before = QDir(fx.host("d/Prog")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    {
        // No to the first question, then Cancel while the reader runs: nothing goes.
        DialogScript script;
        script.expectMessage(Uninstaller::confirmText("dexview"), Dialogs::Answer::No);
        // No ends the run at once with exit code 1.
        QCOMPARE(Uninstaller(target).run(), 1);
        script.expectMessage(Uninstaller::confirmText("dexview"), Dialogs::Answer::Yes);
        // Cancel at the running-reader question also ends with 1 and removes nothing.
        script.expectMessage(Uninstaller::runningText("dexview"), Dialogs::Answer::Cancel);
        QCOMPARE(Uninstaller(target).run(), 1);
        QVERIFY2(script.ok(), qPrintable(script.failures().join("; ")));
        // The unchanged folder listing and the desktop shortcut show that nothing went.
        QCOMPARE(QDir(fx.host("d/Prog")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        QVERIFY(QFileInfo::exists(fx.desktopHost() + "/dexview.lnk"));
    }
    DialogScript script;
    script.expectMessage(Uninstaller::confirmText("dexview"), Dialogs::Answer::Yes);
    // OK is processed only after the callback has ended the helper, so the uninstall goes on.
    script.expectMessage(Uninstaller::runningText("dexview"), Dialogs::Answer::Ok, [&] {
        reader.kill();
        reader.waitForFinished(10000);
    });
    script.expectMessage(Uninstaller::keepText(), Dialogs::Answer::No);
    script.expectMessage("dexview已从您的计算机中删除。");
    QCOMPARE(Uninstaller(target).run(), 0);
    QVERIFY2(script.ok(), qPrintable(script.failures().join("; ")));
    // D:\Prog was made by the installation and held nothing else.
    QVERIFY(!QFileInfo::exists(fx.host("d/Prog")));
    QVERIFY(QFileInfo::exists(fx.host("d")));
    // Nothing recorded there: nothing to remove.
    fx.dir().makeFolder("d/Empty");
    // A folder without the installation's record gets a message naming it in both path forms and
    // exit code 1.
    script.expectMessage("在 D:\\Empty（" + fx.host("d/Empty") + "） 中找不到dexview的安装记录，无法卸载。");
    QCOMPARE(Uninstaller("D:\\Empty").run(), 1);
    QVERIFY2(script.ok(), qPrintable(script.failures().join("; ")));
}

// A first installation into target with the uninstaller and every shortcut, run to its end.
bool installWithUninstaller(InstallFixture& fx, const QString& target, DialogScript& script) {
    // Takes the caller's script, so the expectations of successive installations add up in one
    // script.
    auto frame = fx.start();
    script.expectMessage("dexview安装完成!");
    startCopy(*frame, target, "yyyyyy");
    return waitForEnd(*frame) && script.ok();
}

// The whole uninstall, answering No to keeping the records; -1 when the messages were not those
// expected, -2 when the last one was not shown over a progress window that had come to its end.
int uninstall(const QString& target, const QString& done = "dexview已从您的计算机中删除。") {
    // Answers Yes to the confirmation and No to keeping the records, then expects the done
    // message.
    DialogScript script;
    script.expectMessage(Uninstaller::confirmText("dexview"), Dialogs::Answer::Yes);
    script.expectMessage(Uninstaller::keepText(), Dialogs::Answer::No);
    bool shown = false;
    // While the last message is up, looks for the uninstall progress window and records whether
    // its bar stands at a maximum above 1.
    script.expectMessage(done, Dialogs::Answer::Ok, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* bar = w->findChild<QProgressBar*>("ProgressBar1");
            // bar->maximum() > 1 rejects a bar that never had more than one step.
            if (w->objectName() == "frm_uninstall" && w->isVisible() && w->windowTitle() == "卸载 dexview" && bar)
                shown = bar->value() == bar->maximum() && bar->maximum() > 1;
        }
    });
    const int result = Uninstaller(target).run();
    // A message mismatch wins over a missing progress window; only when both are right is the
    // uninstaller's exit code returned.
    return !script.ok() ? -1 : !shown ? -2 : result;
}

void InstallCopyTest::filesUnderOurNamesAreTheUsersUnlessReplaced() {
    // Files under dexview's own names that no installation of ours made: a record planted in the
    // folder (marked as ours, naming the user's file) and a program. Cancel keeps them and installs
    // nothing; OK replaces them, and the planted lines are never acted on.
    const QString planted = "[dexview installation]\nmade=mine.txt\n";
    for (const bool replace : {false, true}) {
        InstallFixture fx;
        fx.putMedium({"1100000000"});
        fx.putInstaller();
        // A record planted under the installation's record name, marked as ours and naming the
        // user's mine.txt.
        fx.dir().write("d/Prog/dexview-uninstall.ini", planted.toUtf8());
        fx.dir().write("d/Prog/dexview-uninstall.exe", "the user's program");
        fx.dir().write("d/Prog/mine.txt", "mine");
        auto frame = fx.start();
        DialogScript script;
        script.expectMessage(
            "安装文件夹中已有以下同名文件，安装程序不能确认它们是dexview的文件：\r\nD:\\Prog\\dexview-uninstall.ini（" +
                fx.host("d/Prog/dexview-uninstall.ini") + "）\r\nD:\\Prog\\dexview-uninstall.exe（" +
                fx.host("d/Prog/dexview-uninstall.exe") +
                "）\r\n单击“确定”替换它们，继续安装；单击“取消”保留它们，退出安装。",
            replace ? Dialogs::Answer::Ok : Dialogs::Answer::Cancel);
        // Only OK leads on to the completion message; Cancel hands over to the clean-up.
        if (replace)
            script.expectMessage("dexview安装完成!");
        startCopy(*frame, "D:\\Prog", "yyyyyy");
        if (!replace) {
            QTRY_VERIFY_WITH_TIMEOUT(current<CleanupWindow>(*frame), 10000);
            // deletefold is called directly instead of waiting for the clean-up's timer.
            current<CleanupWindow>(*frame)->deletefold();
        }
        QVERIFY(waitForEnd(*frame));
        QVERIFY2(script.ok(), qPrintable(script.failures().join("; ")));
        if (!replace) {
            QCOMPARE(testsupport::readFile(fx.host("d/Prog/dexview-uninstall.ini")), planted.toUtf8());
            QCOMPARE(testsupport::readFile(fx.host("d/Prog/dexview-uninstall.exe")), QByteArray("the user's program"));
            // Cancel installs nothing: the content folder never arrives.
            QVERIFY(!QFileInfo::exists(fx.host("d/Prog/orvane")));
            continue;
        }
        QCOMPARE(uninstall("D:\\Prog"), 0);
        // After OK and a full uninstall only mine.txt is left: the planted made=mine.txt line was
        // replaced and never acted on, and the folder stays because that file is in it.
        QCOMPARE(QDir(fx.host("d/Prog")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"mine.txt"}));
    }
}

void InstallCopyTest::uninstallActsOnlyOnWhatLiesInItsFolder() {
    InstallFixture fx;
    fx.putMedium({"1100000000"});
    fx.putInstaller();
    fx.dir().write("d/Other/keep.txt", "not ours");
    fx.dir().write("d/Other/keep.desktop", "[Desktop Entry]\nExec=/usr/bin/true\n");
    fx.dir().makeFolder("d/Other/empty");
    DialogScript script;
    QVERIFY(installWithUninstaller(fx, "D:\\Prog", script));
    // A link inside the installation that leads out of it.
    QVERIFY(QFile::link(fx.host("d/Other"), fx.host("d/Prog/out")));
    // Lines a damaged or forged record may hold, each naming something outside the installation.
    const QString other = fx.host("d/Other");
    // Each line points out of the installation by a relative climb, an absolute path, a path
    // through the link or a path that climbs back out of orvane; the uninstall must act on none of
    // them.
    const QStringList lines = {"made=../Other",
                               "made=out/keep.txt",
                               "made=" + other + "/keep.txt",
                               "made=orvane/../../Other/keep.txt",
                               "personal=../Other/keep.txt",
                               "link=" + other + "/keep.txt",
                               "link=" + other + "/keep.desktop",
                               "created=" + other + "/empty"};
    QFile record(fx.host("d/Prog/dexview-uninstall.ini"));
    // Appended to the record the installation wrote, so its own lines still come before them.
    QVERIFY(record.open(QIODevice::Append));
    record.write((lines.join('\n') + '\n').toUtf8());
    record.close();
    QCOMPARE(uninstall("D:\\Prog"), 0);
    // The other folder keeps all three entries, the empty one included.
    QCOMPARE(QDir(other).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList({"empty", "keep.desktop", "keep.txt"}));
    QCOMPARE(testsupport::readFile(other + "/keep.txt"), QByteArray("not ours"));
    // The link was not the installation's: it stays, and so does its folder.
    QVERIFY(QFileInfo(fx.host("d/Prog/out")).isSymLink());
    // The link stays, while the installation's content still goes.
    QVERIFY(!QFileInfo::exists(fx.host("d/Prog/orvane")));
}

void InstallCopyTest::uninstallLeavesAnotherInstallationsLaunchers() {
    InstallFixture fx;
    fx.putMedium({"1100000000"});
    fx.putInstaller();
    // Each target holds an updater, so both installations make start-up entries.
    fx.dir().write("d/One/updates.exe", "#!/bin/sh\n");
    fx.dir().write("d/Two/updates.exe", "#!/bin/sh\n");
    DialogScript script;
    QVERIFY(installWithUninstaller(fx, "D:\\One", script));
    QVERIFY(installWithUninstaller(fx, "D:\\Two", script));
    const QString desktop = fx.desktopHost();
    const QStringList launchers = {desktop + "/dexview.lnk", desktop + "/dexview.desktop", Shortcuts::menuEntryPath(),
                                   Shortcuts::uninstallEntryPath(), Shortcuts::autostartEntryPath()};
    const QString updater = platform::hostPath(Shortcuts::startupFolder() + "\\updates.exe");
    // Every launcher now starts the second installation: removing the first leaves them all.
    QCOMPARE(uninstall("D:\\One"), 0);
    QVERIFY(!QFileInfo::exists(fx.host("d/One/orvane")));
    for (const QString& launcher : launchers) {
        QVERIFY2(QFileInfo::exists(launcher), qPrintable(launcher));
        QVERIFY2(InstallationRecord::pointsInto(launcher, fx.host("d/Two")), qPrintable(launcher));
    }
    QVERIFY(QFileInfo::exists(updater));
    // Removing the second takes them.
    QCOMPARE(uninstall("D:\\Two"), 0);
    // Uninstalling the second removes the launchers and the updater's start-up copy.
    for (const QString& gone : launchers + QStringList{updater})
        QVERIFY2(!QFileInfo::exists(gone), qPrintable(gone));
}

void InstallCopyTest::aKilledUninstallIsFinishedByTheNextRun() {
    // The child kills itself after that many removals; the next run removes the rest.
    for (const int killAt : {1, 3, 5, 7, 9}) {
        InstallFixture fx;
        fx.putMedium({"1100000000"});
        fx.putInstaller();
        fx.dir().write("d/Prog/updates.exe", "#!/bin/sh\n");
        fx.dir().write("d/Prog/mine.txt", "mine");
        DialogScript script;
        QVERIFY(installWithUninstaller(fx, "D:\\Prog", script));
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The helper uninstalls D:\Prog and kills itself after killAt removals.
        child.start(REINSTALLER_PATH, {"--uninstall", "D:\\Prog", QString::number(killAt)});
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        // The record survives the kill, which is what lets the next run find what is left.
        QVERIFY(QFileInfo::exists(fx.host("d/Prog/dexview-uninstall.ini")));
        QCOMPARE(uninstall("D:\\Prog"), 0);
        // Only the user's own files remain: mine.txt and the updater that was there before the
        // installation.
        QCOMPARE(QDir(fx.host("d/Prog")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList({"mine.txt", "updates.exe"}));
        for (const QString& gone :
             {fx.desktopHost() + "/dexview.lnk", Shortcuts::menuEntryPath(), Shortcuts::autostartEntryPath()})
            QVERIFY2(!QFileInfo::exists(gone), qPrintable(gone + QString(" after kill %1").arg(killAt)));
    }
}

namespace {

// Makes a folder undeletable for whoever runs the test (for root, write permission means nothing:
// the immutable attribute); false when there is no way to.
bool makeUndeletable(const QString& folder, bool on) {
    // Root is not stopped by permission bits, so for root the immutable attribute is set or
    // cleared with chattr; a chattr that fails or does not finish gives false.
    if (::geteuid() == 0) {
        QProcess chattr;
        chattr.start("chattr", {on ? "+i" : "-i", folder});
        if (!chattr.waitForFinished(10000) || chattr.exitCode() != 0)
            return false;
    }
    QFile::setPermissions(folder, on ? QFile::ReadOwner | QFile::ExeOwner
                                     : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Probes by creating a file: on=true succeeds when the file cannot be made, on=false when it
    // can.
    QFile probe(folder + "/probe");
    const bool writable = probe.open(QIODevice::WriteOnly);
    // Removes the probe file if it was made, so the folder is left as it was.
    probe.remove();
    return on != writable;
}

} // namespace

void InstallCopyTest::whatCannotBeRemovedIsNamedAndTheRecordStays() {
    InstallFixture fx;
    fx.putMedium({"1100000000"});
    fx.putInstaller();
    DialogScript script;
    QVERIFY(installWithUninstaller(fx, "D:\\Prog", script));
    const QString locked = fx.host("d/Prog/orvane/1100000000");
    if (!makeUndeletable(locked, true))
        QSKIP("no way to make a folder undeletable here (chattr for root)");
    // Clears the lock when the test leaves, also after a failing QCOMPARE, so the fixture can
    // delete the folder.
    struct Undo {
        QString folder;
        ~Undo() { makeUndeletable(folder, false); }
    } undo{locked};
    // The uninstall ends with exit code 2 and names the orvane folder as left behind.
    QCOMPARE(uninstall("D:\\Prog", Uninstaller::leftText("dexview", {fx.host("d/Prog/orvane")})), 2);
    // The record stays, so a later run can finish the uninstall.
    QVERIFY(QFileInfo::exists(fx.host("d/Prog/dexview-uninstall.ini")));
    QVERIFY(QFileInfo::exists(locked));
    // Once it can be removed, the next run finishes.
    QVERIFY(makeUndeletable(locked, false));
    QCOMPARE(uninstall("D:\\Prog"), 0);
    QVERIFY(!QFileInfo::exists(fx.host("d/Prog")));
}

void InstallCopyTest::copyPageScreenshot() {
    const QString folder = qEnvironmentVariable("DEX_SCREENSHOTS");
    if (folder.isEmpty())
        QSKIP("set DEX_SCREENSHOTS to a folder to save the page's picture");
    InstallFixture fx;
    QStringList folders;
    for (int i = 0; i < 12; ++i)
        folders << "1" + QString::number(i / 3 + 1) + "000000" + QString("%1").arg(i, 2, 10, QChar('0'));
    fx.putMedium(folders);
    auto frame = fx.start();
    DialogScript script;
    script.expectMessage("dexview安装完成!");
    CopyPage* page = startCopy(*frame, "D:\\Prog");
    // Hold the copy after a few folders to show the page in the middle of its work.
    int done = 0;
    connect(&page->engine(), &CopyEngine::folderCopied, page, [&] {
        // Pauses after the seventh folder, holding the page halfway through the copy.
        if (++done == 7)
            page->engine().pause();
    });
    QTRY_VERIFY_WITH_TIMEOUT(done >= 7, 10000);
    // A short wait lets the page repaint before it is grabbed.
    QTest::qWait(200);
    QCOMPARE(page->Label1[2]->palette().color(QPalette::WindowText), QColor(0xff, 0x80, 0x00));
    QVERIFY(page->Image2[2]->isVisible());
    page->grab().save(folder + "/frm_starts.png");
    // Resumes so the run can reach its end and the wizard closes.
    page->engine().resume();
    QVERIFY(waitForEnd(*frame));
}

// QTEST_MAIN supplies main, builds the application and runs the slots; the moc include below is
// needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(InstallCopyTest)
#include "copy_test.moc"
