// The wizard's pages in the real window: texts, defaults, order, the quit question and the
// destination checks, with the user's answers scripted and free space injected.
#include "installfixture.h"

#include "install/componentspage.h"
#include "install/destinationpage.h"
#include "install/folderdialog.h"
#include "install/licencepage.h"
#include "install/shortcutspage.h"
#include "install/summarypage.h"
#include "install/userpage.h"
#include "install/welcomepage.h"
#include "jet/passwords.h"
#include "platform/drivetable.h"
#include "widgets/dialogscript.h"
#include "widgets/twipsgeometry.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QtTest>

using namespace install;
using installtest::current;
using installtest::InstallFixture;
using widgets::Dialogs;
using widgets::DialogScript;

namespace {

// Removes the ampersands that mark shortcut keys, so captions can be compared as they appear on
// screen.
QString caption(const QAbstractButton* button) {
    return button->text().remove('&');
}
// The page must hold a QLabel with that object name.
QString labelText(QWidget* page, const char* name) {
    return page->findChild<QLabel*>(name)->text();
}

// Walks from the welcome page to the named page with the user's usual answers.
Page* walkTo(WizardFrame& frame, const QString& target, const QString& destination = {}) {
    // Each pass settles first so that currentPage is the page now shown, not one waiting to be
    // deleted. The walk stops at the target, when no page is shown, or at "frm_starts", which it
    // never clicks past. Ten passes are enough for every page before that.
    for (int step = 0; step < 10; ++step) {
        installtest::settle();
        Page* page = frame.currentPage();
        if (!page || page->objectName() == target || page->objectName() == "frm_starts")
            return page;
        if (auto* licence = qobject_cast<LicencePage*>(page))
            licence->agreeOption->click();
        if (auto* user = qobject_cast<UserPage*>(page))
            user->userBox->setText("张三");
        // The path is typed only when a destination was given; otherwise the page's proposal is
        // kept.
        if (auto* path = qobject_cast<DestinationPage*>(page); path && !destination.isEmpty())
            path->pathBox->setText(destination);
        page->nextButton->click();
    }
    installtest::settle();
    return frame.currentPage();
}

} // namespace

// Every test builds its own InstallFixture, so drives, free space and the staged files start fresh
// each time.
class InstallWindowTest : public QObject {
    Q_OBJECT
private slots:
    void frameAndWelcomePage();
    void settingsTypedByHand_data();
    void settingsTypedByHand();
    void ctrlNOnTheWelcomePage();
    void quitQuestionOnEveryPage();
    void missingHandOffAndPictures();
    void agreementPage();
    void userPage();
    void componentPage();
    void destinationProposesAndChecks();
    void destinationWithoutAnyRoom();
    void destinationCreatesEveryLevelAndQuitRemovesThem();
    void typedPathFigures();
    void folderDialog();
    void shortcutAndSummaryPages();
    void screenshots();
};

void InstallWindowTest::frameAndWelcomePage() {
    InstallFixture fx;
    auto frame = fx.start();
    QCOMPARE(frame->objectName(), QString("frm_main"));
    QVERIFY(frame->isVisible());
    QCOMPARE(frame->windowTitle(), QString("dexview安装程序"));
    QVERIFY(frame->windowState().testFlag(Qt::WindowMaximized));
    // Navy (0, 0, 0x80) fills the frame behind the pages.
    QCOMPARE(frame->palette().color(QPalette::Window), QColor(0, 0, 0x80));
    // The offscreen screen is 800 pixels (12000 twips) wide: the narrow background.
    QCOMPARE(frame->backgroundPath(), QString("C:\\vozido\\BMP\\302.JPG"));
    // The second frame is started while the first is still open and is destroyed at the end of the
    // statement.
    QCOMPARE(fx.start().get()->hasEnded(), true); // a second installer ends at once

    auto* welcome = current<WelcomePage>(*frame);
    QVERIFY(welcome);
    QCOMPARE(frame->findChild<WelcomePage*>("frm_welcome"), welcome);
    QVERIFY(welcome->isVisible());
    QCOMPARE(welcome->windowTitle(), QString("欢迎安装 dexview"));
    QVERIFY(!welcome->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!welcome->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(welcome->Label1->text(), QString("欢迎使用 dexview"));
    QVERIFY(welcome->Label1->font().bold());
    QCOMPARE(welcome->Label1->font().pointSizeF(), 10.5);
    QCOMPARE(welcome->Label2->text(), QString("强烈建议您安装之前，退出其他正在运行的程序。"));
    QVERIFY(welcome->Label3->text().startsWith("如果您有程序正在运行，请单击“退出”按钮，关闭"));
    QVERIFY(welcome->Label3->text().contains("然后再运行本程序。"));
    QVERIFY(welcome->Label3->text().endsWith("否则，请单击“下一步”继续。"));
    QCOMPARE(caption(welcome->nextButton), QString("下一步(N)>"));
    QCOMPARE(caption(welcome->quitButton), QString("退出(C)"));
    QVERIFY(!welcome->backButton);
    // The welcome picture was loaded from the staged "res" folder.
    QVERIFY(!welcome->findChild<QLabel*>("Image1")->pixmap().isNull());
    // Centred on the screen.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Integer division, so an odd leftover pixel goes to the right and bottom.
    QCOMPARE(welcome->x(), (screen.width() - welcome->width()) / 2);
    QCOMPARE(welcome->y(), (screen.height() - welcome->height()) / 2);
}

void InstallWindowTest::settingsTypedByHand_data() {
    // Loose forms such as spaces around "=", a "C:" letter and quoted folders must be read without
    // complaint.
    QTest::addColumn<QString>("drives"); // "%1" for the fixture's folder
    QTest::addColumn<QByteArray>("passwords");
    QTest::addColumn<QString>("told"); // "%1" for the settings folder
    QTest::newRow("drives typed loosely") << "C: = %1/c, D:=%1/d, E = \"%1/e\"" << QByteArray() << QString();
    // The unreadable fourth entry is reported, and the three good drives still work.
    QTest::newRow("a drive entry that cannot be read")
        << "C=%1/c,D=%1/d,E=%1/e,Q -> /mnt" << QByteArray()
        << "下列设置行无法读取，已被忽略：\nDEXLORE_DRIVES 第 4 行：Q -> /mnt";
    QTest::newRow("a password line without =") << "C=%1/c,D=%1/d,E=%1/e" << QByteArray("main tesval\n")
                                               << "下列设置行无法读取，已被忽略：\n%1/dexlore/passwords.conf 第 1 行";
}

// Settings typed by hand: the forms people type are read, and a line that still cannot be read is
// named before the wizard shows, so that a missing drive is not a riddle later.
void InstallWindowTest::settingsTypedByHand() {
    QFETCH(QString, drives);
    QFETCH(QByteArray, passwords);
    QFETCH(QString, told);
    InstallFixture fx;
    const QString config = fx.host("home/.config");
    // Undone while the fixture's folders still stand: a password line left unread would be reported
    // by every later start.
    struct Reset {
        QString passwords;
        ~Reset() {
            QFile::remove(passwords);
            jet::Passwords::reload();
            platform::DriveTable::reload();
        }
    } reset{config + "/dexlore/passwords.conf"};
    // cleanPath drops the trailing slash, so "%1/c" does not get a doubled separator.
    testsupport::ScopedEnv typed("DEXLORE_DRIVES", drives.arg(QDir::cleanPath(fx.host(""))).toUtf8());
    if (!passwords.isEmpty())
        fx.dir().write("home/.config/dexlore/passwords.conf", passwords);
    // Reloaded after the settings are written, so the report comes at start().
    jet::Passwords::reload();
    platform::DriveTable::reload();
    DialogScript script;
    if (!told.isEmpty())
        script.expectMessage(told.contains("%1") ? told.arg(config) : told);
    auto frame = fx.start();
    QVERIFY2(script.ok(), qPrintable(script.failures().join('\n')));
    // Exactly one message when a line is unreadable, and none otherwise.
    QCOMPARE(script.shown().size(), told.isEmpty() ? 0 : 1);
    // The hand-off file on C: still leads to the medium on E:.
    QCOMPARE(frame->module().mediumFolder, QString("E:\\disc"));
    QVERIFY(current<WelcomePage>(*frame)->isVisible());
}

void InstallWindowTest::ctrlNOnTheWelcomePage() {
    InstallFixture fx;
    auto frame = fx.start();
    auto* welcome = current<WelcomePage>(*frame);
    // The menu is hidden, yet its Ctrl+N item still acts; the window must be active for the
    // shortcut to reach it.
    QVERIFY(!welcome->menuBar->isVisible());
    QCOMPARE(welcome->nextItem->text(), QString("下一步子项"));
    welcome->activateWindow();
    welcome->nextButton->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(welcome));
    // Scripts no messages, so any message shown would be counted as a failure.
    DialogScript none;
    QTest::keyClick(welcome->nextButton, Qt::Key_N, Qt::ControlModifier);
    auto* licence = current<LicencePage>(*frame);
    QVERIFY(licence);
    QVERIFY(licence->isVisible());
    // The welcome page is destroyed, not merely hidden, once the licence page is shown.
    QVERIFY(!frame->findChild<WelcomePage*>());
    QVERIFY2(none.ok(), qPrintable(none.failures().join("; ")));
}

void InstallWindowTest::quitQuestionOnEveryPage() {
    const QStringList pages = {"frm_welcome",   "Frm_licence", "frm_yhxx", "FRM_select",
                               "frm_pathwhere", "FRM_KJFS",    "frm_ready"};
    // A fresh fixture for every page, because answering yes ends the frame for good.
    for (const QString& name : pages) {
        InstallFixture fx;
        auto frame = fx.start();
        Page* page = walkTo(*frame, name);
        QCOMPARE(page->objectName(), name);
        {
            // No: everything stays, by the button and by the close box.
            DialogScript script;
            // One No each for the quit button and the close box; both must leave the page and the
            // frame as they were.
            script.expectMessage("确实要退出安装吗？", Dialogs::Answer::No);
            script.expectMessage("确实要退出安装吗？", Dialogs::Answer::No);
            page->quitButton->click();
            page->close();
            QVERIFY2(script.ok(), qPrintable(name + ": " + script.failures().join("; ")));
            QCOMPARE(script.titles(), QStringList({"dexview", "dexview"}));
            QVERIFY(page->isVisible());
            QVERIFY(!frame->hasEnded());
        }
        DialogScript script;
        script.expectMessage("确实要退出安装吗？", Dialogs::Answer::Yes);
        page->close();
        QVERIFY2(script.ok(), qPrintable(name + ": " + script.failures().join("; ")));
        QVERIFY(frame->hasEnded());
        QVERIFY(!page->isVisible());
        QVERIFY(!frame->isVisible());
    }
}

void InstallWindowTest::missingHandOffAndPictures() {
    InstallFixture fx;
    fx.removeHandOff();
    // Without the staged "res" folder the picture stays empty, but the wizard still starts.
    QDir(fx.host("c/vozido/res")).removeRecursively();
    auto frame = fx.start();
    // Without the hand-off file the installer falls back to its own folder, which holds no medium.
    QCOMPARE(frame->module().mediumFolder, QString());
    auto* welcome = current<WelcomePage>(*frame);
    QVERIFY(welcome->isVisible());
    QVERIFY(welcome->findChild<QLabel*>("Image1")->pixmap().isNull());
    // Closed first: a second frame started while one is open ends at once.
    frame.reset();
    // Started from the medium itself, the installer copies from its own folder.
    WizardFrame fromMedium(fx.mediumFolder());
    QVERIFY(fromMedium.start());
    QCOMPARE(fromMedium.module().mediumFolder, QString("E:\\disc"));
    QVERIFY(!current<WelcomePage>(fromMedium)->findChild<QLabel*>("Image1")->pixmap().isNull());
}

void InstallWindowTest::agreementPage() {
    InstallFixture fx;
    auto frame = fx.start();
    auto* licence = qobject_cast<LicencePage*>(walkTo(*frame, "Frm_licence"));
    QVERIFY(licence);
    QCOMPARE(labelText(licence, "Label1"), QString("许可证协议："));
    QCOMPARE(labelText(licence, "Label2"), QString("请仔细阅读以下协议"));
    QCOMPARE(labelText(licence, "Label_title"), QString("dexview 1.01"));
    QVERIFY(!licence->findChild<QLabel*>("Label_title")->isEnabled());
    QVERIFY(licence->Text1->toPlainText().contains("最终用户许可协议"));
    QVERIFY(licence->Text1->isReadOnly());
    QCOMPARE(licence->agreeOption->text(), QString("我同意该许可协议的条款："));
    QCOMPARE(licence->disagreeOption->text(), QString("我不同意该许可协议的条款："));
    // Disagreement is the default, so Next stays disabled until the user agrees.
    QVERIFY(licence->disagreeOption->isChecked());
    QVERIFY(!licence->agreeOption->isChecked());
    QVERIFY(!licence->nextButton->isEnabled());
    QVERIFY(licence->backButton->isEnabled());
    // Clicking the option's text selects it.
    QTest::mouseClick(licence->agreeOption, Qt::LeftButton, {}, QPoint(licence->agreeOption->width() / 2, 8));
    QVERIFY(licence->agreeOption->isChecked());
    QVERIFY(licence->nextButton->isEnabled());
    licence->disagreeOption->click();
    QVERIFY(!licence->nextButton->isEnabled());
    licence->backButton->click();
    QVERIFY(current<WelcomePage>(*frame));
    // Going back lost the agreement; walkTo clicks it again on its way through.
    walkTo(*frame, "frm_yhxx");
    QVERIFY(current<UserPage>(*frame));
}

void InstallWindowTest::userPage() {
    InstallFixture fx;
    auto frame = fx.start();
    auto* user = qobject_cast<UserPage*>(walkTo(*frame, "frm_yhxx"));
    QVERIFY(user);
    QCOMPARE(labelText(user, "Label1"), QString("用户信息："));
    QCOMPARE(user->findChild<QLabel*>("Label1")->font().pointSizeF(), 12.0);
    QCOMPARE(labelText(user, "Label3"), QString("用户："));
    QCOMPARE(labelText(user, "Label4"), QString("公司："));
    QCOMPARE(user->userBox->font().pointSizeF(), 10.5);
    QCOMPARE(caption(user->backButton), QString("上一步(B)>"));
    QCOMPARE(caption(user->quitButton), QString("退出(C)>"));
    user->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(user));
    user->userBox->setFocus();
    // Return moves focus from the user box to the company box and then to Next, rather than
    // submitting the page.
    QTest::keyClick(user->userBox, Qt::Key_Return);
    QVERIFY(user->companyBox->hasFocus());
    QTest::keyClick(user->companyBox, Qt::Key_Return);
    QVERIFY(user->nextButton->hasFocus());
    {
        DialogScript script;
        script.expectMessage("请输入用户信息！！！");
        // Blanks alone count as no user: the message appears, focus returns to the box and the
        // page stays.
        user->userBox->setText("   ");
        user->nextButton->click();
        QVERIFY2(script.ok(), qPrintable(script.failures().join("; ")));
        QVERIFY(user->userBox->hasFocus());
        QCOMPARE(current<UserPage>(*frame), user);
    }
    // Enter on the focused "下一步" goes on, as Space does.
    user->userBox->setText("李四");
    user->companyBox->setFocus();
    QTest::keyClick(user->companyBox, Qt::Key_Return);
    QVERIFY(user->nextButton->hasFocus());
    // Return on the focused Next moves on, as a click does.
    QTest::keyClick(user->nextButton, Qt::Key_Return);
    QVERIFY(current<ComponentsPage>(*frame));
    current<ComponentsPage>(*frame)->backButton->click();
    QVERIFY(current<UserPage>(*frame));
}

void InstallWindowTest::componentPage() {
    InstallFixture fx;
    auto frame = fx.start();
    auto* select = qobject_cast<ComponentsPage*>(walkTo(*frame, "FRM_select"));
    QVERIFY(select);
    QCOMPARE(labelText(select, "Label1"), QString("选择安装方式"));
    QCOMPARE(select->findChild<QLabel*>("Label1")->font().pointSizeF(), 14.25);
    QCOMPARE(select->allBox->text(), QString("全部安装"));
    QCOMPARE(select->partialBox->text(), QString("部分安装"));
    const QStringList captions = {"安装技术文档", "安装视频讲座",       "安装界面及资源",
                                  "安装源程序",   "安装工具集及百宝箱", "安装辅助词典"};
    auto states = [&] {
        QList<Qt::CheckState> s;
        for (QCheckBox* box : select->Check1)
            s << box->checkState();
        return s;
    };
    auto enabled = [&] {
        QList<bool> e;
        for (QCheckBox* box : select->Check1)
            e << box->isEnabled();
        return e;
    };
    for (int i = 0; i < 6; ++i)
        QCOMPARE(select->findChild<QCheckBox*>(QString("Check1(%1)").arg(i + 1))->text(), captions[i]);
    QVERIFY(select->allBox->isChecked() && select->allBox->isEnabled());
    QVERIFY(!select->partialBox->isChecked() && !select->partialBox->isEnabled());
    // On loading, "install all" is set, the first three boxes show partially checked, the last
    // three are unchecked, and every box is disabled.
    QCOMPARE(states(), QList<Qt::CheckState>({Qt::PartiallyChecked, Qt::PartiallyChecked, Qt::PartiallyChecked,
                                              Qt::Unchecked, Qt::Unchecked, Qt::Unchecked}));
    QCOMPARE(enabled(), QList<bool>({false, false, false, false, false, false}));

    // Turning "install all" off selects the partial option, checks all six boxes and enables all
    // but the first.
    select->allBox->click(); // unchecked now
    QVERIFY(!select->allBox->isChecked());
    QVERIFY(select->partialBox->isChecked());
    QCOMPARE(states(), QList<Qt::CheckState>(6, Qt::Checked));
    QCOMPARE(enabled(), QList<bool>({false, true, true, true, true, true}));
    // Turning it back on keeps every box checked and disables them all again.
    select->allBox->click();
    QVERIFY(select->allBox->isChecked());
    QVERIFY(!select->partialBox->isChecked());
    QCOMPARE(states(), QList<Qt::CheckState>(6, Qt::Checked));
    QCOMPARE(enabled(), QList<bool>(6, false));
    select->nextButton->click();
    QVERIFY(current<DestinationPage>(*frame));
}

void InstallWindowTest::destinationProposesAndChecks() {
    InstallFixture fx;
    // C: has exactly the needed bytes, so it is skipped for the proposal but accepted when typed.
    fx.setFree('c', 112'000'000); // enough for "下一步", not proposed
    fx.setFree('d', 5'242'850'000);
    auto frame = fx.start();
    auto* path = qobject_cast<DestinationPage*>(walkTo(*frame, "frm_pathwhere"));
    QVERIFY(path);
    QCOMPARE(labelText(path, "Label1"), QString("安装文件夹"));
    QCOMPARE(labelText(path, "Label2"), QString("安装dexview到指定安装位置。"));
    QCOMPARE(labelText(path, "Label4"), QString("将dexview安装到："));
    QCOMPARE(path->pathBox->text(), QString("d:\\dexview"));
    // The folder a typed drive path stands for, and nothing for a text that names none.
    QCOMPARE(path->hostFolderLabel->text(), "即 " + fx.host("d/dexview"));
    // The host label follows the typed text: spaces are trimmed and the host folder keeps its
    // inner space, while an unmapped drive or ".." shows nothing.
    for (const auto& [typed, shown] : QList<std::pair<QString, QString>>{
             {" C:\\my docs\\x ", "即 " + fx.host("c/my docs/x")}, {"Q:\\dexview", ""}, {"D:\\a\\..\\x", ""}}) {
        path->pathBox->setText(typed);
        QCOMPARE(path->hostFolderLabel->text(), shown);
    }
    path->pathBox->setText("d:\\dexview");
    QCOMPARE(path->requiredLabel->text(), QString("软件安装所需空间：600MB"));
    QCOMPARE(path->availableLabel->text(), QString("选定磁盘驱动器的可用空间：5.00GB"));
    QCOMPARE(widgets::TwipsGeometry::width(path->availableBar), 7000);
    // 728 twips, the same required-bar width the logic test derives.
    QCOMPARE(widgets::TwipsGeometry::width(path->requiredBar), 728);
    QCOMPARE(path->pathBox->font().pointSizeF(), 10.5);
    for (QPushButton* b : {path->backButton, path->nextButton, path->quitButton, path->changeButton})
        QVERIFY(b->isEnabled());
    QVERIFY(!path->Dir1->isVisible());

    // Back goes two pages, to the user page.
    path->backButton->click();
    QVERIFY(current<UserPage>(*frame));
    path = qobject_cast<DestinationPage*>(walkTo(*frame, "frm_pathwhere"));
    QVERIFY(path);

    // Refusals in order: a root, a bare drive after trimming, an unmapped drive, ".." that climbs
    // above the root, a relative path, and a file at the path or at any level above it. The
    // message names the deepest existing level that is a file, with its host path.
    const QList<std::pair<QString, QString>> refused = {
        {"D:\\", "程序不能安装到根目录，请重新选择目录！！！"},
        {"  d:  ", "程序不能安装到根目录，请重新选择目录！！！"},
        {"Q:\\dexview", "选定磁盘设备不存在或不能写入，请重新设置！！"},
        {"D:\\a\\..\\..\\x", "不存在的路径和驱动器！"},
        {"dexview\\x", "不存在的路径和驱动器！"},
        {"D:\\file.txt",
         "D:\\file.txt（" + fx.host("d/file.txt") + "） 是一个文件，不能作为安装文件夹，请重新选择目录！！"},
        {"D:\\file.txt\\dexview",
         "D:\\file.txt（" + fx.host("d/file.txt") + "） 是一个文件，不能作为安装文件夹，请重新选择目录！！"},
        {"D:\\sub\\in\\dexview",
         "D:\\sub\\in（" + fx.host("d/sub/in") + "） 是一个文件，不能作为安装文件夹，请重新选择目录！！"},
    };
    fx.dir().write("d/file.txt", "a file");
    fx.dir().write("d/sub/in", "a file");
    for (const auto& [typed, message] : refused) {
        DialogScript script;
        script.expectMessage(message);
        path->pathBox->setText(typed);
        path->nextButton->click();
        QVERIFY2(script.ok(), qPrintable(typed + ": " + script.failures().join("; ")));
        QCOMPARE(current<DestinationPage>(*frame), path);
    }
    {
        // 100,000,000 bytes is below the 112,000,000 needed, so Next warns, makes no folder and
        // sets no target.
        fx.setFree('d', 100'000'000);
        DialogScript script;
        script.expectMessage("选定磁盘空间不够，不能安装Dexlore！！！");
        path->pathBox->setText("D:\\a");
        path->nextButton->click();
        QVERIFY2(script.ok(), qPrintable(script.failures().join("; ")));
        QVERIFY(!QFileInfo::exists(fx.host("d/a")));
        QCOMPARE(frame->module().targetFolder, QString());
    }
    // Exactly the needed space on C: is accepted.
    DialogScript none;
    // The spaces are trimmed, and Next creates the folder before the shortcut page shows.
    path->pathBox->setText(" C:\\dexview ");
    path->nextButton->click();
    QVERIFY2(none.ok(), qPrintable(none.failures().join("; ")));
    QVERIFY(current<ShortcutsPage>(*frame));
    QCOMPARE(frame->module().targetFolder, QString("C:\\dexview"));
    QVERIFY(QFileInfo(fx.host("c/dexview")).isDir());
}

void InstallWindowTest::destinationWithoutAnyRoom() {
    InstallFixture fx;
    fx.setFree('c', 50'000'000);
    fx.setFree('d', 104'857'600);
    // The query for E: fails. The page still loads, proposing the largest drive, D:, but only the
    // quit button stays usable.
    fx.setFree('e', std::nullopt);
    auto frame = fx.start();
    auto* path = qobject_cast<DestinationPage*>(walkTo(*frame, "frm_pathwhere"));
    QVERIFY(path);
    QVERIFY(!path->nextButton->isEnabled());
    QVERIFY(!path->backButton->isEnabled());
    QVERIFY(!path->changeButton->isEnabled());
    QVERIFY(path->quitButton->isEnabled());
    QCOMPARE(path->pathBox->text(), QString("d:\\dexview"));
    QCOMPARE(path->availableLabel->text(), QString("剩余磁盘容量最大的驱动器的可用空间：100.00MB"));
}

void InstallWindowTest::destinationCreatesEveryLevelAndQuitRemovesThem() {
    InstallFixture fx;
    auto frame = fx.start();
    // Next on the destination page creates all three new levels.
    Page* page = walkTo(*frame, "FRM_KJFS", "D:\\程序\\dexlore\\dexview");
    QCOMPARE(page->objectName(), QString("FRM_KJFS"));
    QVERIFY(QFileInfo(fx.host("d/程序/dexlore/dexview")).isDir());
    QCOMPARE(frame->module().targetFolder, QString("D:\\程序\\dexlore\\dexview"));
    DialogScript script;
    script.expectMessage("确实要退出安装吗？", Dialogs::Answer::Yes);
    page->quitButton->click();
    QVERIFY(frame->hasEnded());
    // Quitting removes every level the installer made, here up to "程序", and leaves the drive
    // folder.
    QVERIFY(!QFileInfo::exists(fx.host("d/程序")));
    QVERIFY(QFileInfo::exists(fx.host("d")));

    // A level that holds something by then stays.
    InstallFixture fx2;
    auto frame2 = fx2.start();
    page = walkTo(*frame2, "FRM_KJFS", "D:\\x\\y");
    // Written after the levels were made, so x is no longer empty when the quit removes them.
    fx2.dir().write("d/x/mine.txt", "m");
    DialogScript script2;
    script2.expectMessage("确实要退出安装吗？", Dialogs::Answer::Yes);
    page->close();
    QVERIFY(!QFileInfo::exists(fx2.host("d/x/y")));
    QVERIFY(QFileInfo::exists(fx2.host("d/x/mine.txt")));
}

void InstallWindowTest::typedPathFigures() {
    InstallFixture fx;
    fx.setFree('d', 5'242'850'000);
    fx.setFree('e', 60'000'000);
    auto frame = fx.start();
    auto* path = qobject_cast<DestinationPage*>(walkTo(*frame, "frm_pathwhere"));
    // Enter warns below what "下一步" needs (112,000,000 bytes); leaving the box only below
    // 520.2 units of 100,000 bytes.
    struct Case {
        qint64 free;
        bool enterWarns;
        bool leavingWarns;
    };
    // Enter warns below 112,000,000 bytes. Leaving the box warns only below 52,020,000 bytes: at
    // exactly 52,020,000 it is silent, at 52,010,000 it warns. The full 112,000,000 gives no
    // warning at all.
    for (const Case c : {Case{60'000'000, true, false}, Case{52'020'000, true, false}, Case{52'010'000, true, true},
                         Case{112'000'000, false, false}}) {
        fx.setFree('e', c.free);
        DialogScript script;
        if (c.enterWarns)
            script.expectMessage("选定磁盘空间不够，不能安装Dexlore！！！");
        if (c.leavingWarns)
            script.expectMessage("计算机磁盘空间都不够，不能安装Dexlore！！！");
        path->pathBox->setText("E:\\x");
        path->pathEntered();
        // The available bar drops below its full 7000 twips exactly when Enter warns.
        QCOMPARE(widgets::TwipsGeometry::width(path->availableBar) < 7000, c.enterWarns);
        path->pathLeft();
        QVERIFY2(script.ok(), qPrintable(QString::number(c.free) + ": " + script.failures().join("; ")));
    }
    {
        DialogScript script;
        script.expectMessage("不存在的路径和驱动器！");
        // An unmapped drive gets the missing-path message on Enter, not a space warning.
        path->pathBox->setText("Q:\\x");
        path->pathEntered();
        QVERIFY2(script.ok(), qPrintable(script.failures().join("; ")));
    }
    DialogScript none;
    path->pathBox->setText("D:\\x");
    path->pathEntered();
    QCOMPARE(path->availableLabel->text(), QString("选定磁盘驱动器的可用空间：5.00GB"));
    QCOMPARE(widgets::TwipsGeometry::width(path->availableBar), 7000);
    // With 5 GB free the available bar is full and the required bar is shorter.
    QVERIFY(widgets::TwipsGeometry::width(path->requiredBar) < 7000);
    QVERIFY2(none.ok(), qPrintable(none.failures().join("; ")));
}

void InstallWindowTest::folderDialog() {
    InstallFixture fx;
    fx.dir().makeFolder("d/work/old");
    auto frame = fx.start();
    auto* path = qobject_cast<DestinationPage*>(walkTo(*frame, "frm_pathwhere"));
    path->pathBox->setText("D:\\dexview");
    path->changeButton->click();
    // The dialog replaces the destination page as the frame's current page.
    auto* dialog = qobject_cast<FolderDialog*>(frame->currentPage());
    QVERIFY(dialog);
    QCOMPARE(dialog->objectName(), QString("frm_setpath"));
    QVERIFY(dialog->isVisible());
    QVERIFY(!path->isVisible());
    QCOMPARE(labelText(dialog, "Label1"), QString("将dexview安装到："));
    QVERIFY(!dialog->folderBox->isEnabled());
    // Each drive with the folder it stands for.
    QStringList drives;
    for (int i = 0; i < dialog->Drive1->count(); ++i)
        drives << dialog->Drive1->itemText(i);
    // Each drive is listed in lower case with two spaces and its host folder. The drive of the
    // typed path is selected, and the list starts at its root.
    QCOMPARE(drives, QStringList({"c:  " + fx.host("c"), "d:  " + fx.host("d"), "e:  " + fx.host("e")}));
    QCOMPARE(dialog->Drive1->currentData().toString(), QString("d:"));
    QCOMPARE(dialog->folder(), QString("D:\\"));
    // Nothing is chosen until the user picks a folder or makes one.
    QCOMPARE(dialog->selectedFolder, QString());
    auto listed = [&] {
        QStringList items;
        for (int i = 0; i < dialog->Dir1->count(); ++i)
            items << dialog->Dir1->item(i)->text().trimmed();
        return items;
    };
    // The list shows the current folder and then its subfolders; "old" lies deeper, so it is not
    // listed yet.
    QCOMPARE(listed(), QStringList({"D:\\", "work"}));

    // A drive with too little room warns, and the list still moves there.
    {
        fx.setFree('e', 50'000'000);
        DialogScript script;
        script.expectMessage("选定磁盘空间不够，不能安装Dexlore！！！");
        dialog->Drive1->setCurrentIndex(2);
        // Called directly because setCurrentIndex alone is not relied on to run the check; the
        // warning does not stop the move to E:.
        dialog->driveChanged();
        QVERIFY2(script.ok(), qPrintable(script.failures().join("; ")));
        QCOMPARE(dialog->folder(), QString("E:\\"));
    }
    dialog->setFolder("D:\\work");
    QCOMPARE(dialog->selectedFolder, QString("D:\\work"));
    // Choosing a folder shows it with its host path in full-width brackets.
    QCOMPARE(dialog->folderBox->text(), "D:\\work（" + fx.host("d/work") + "）");
    QCOMPARE(listed(), QStringList({"D:\\", "work", "old"}));
    {
        DialogScript script;
        // A relative name is made under the current folder and becomes both the choice and the
        // listed folder. "D:\a" and "..\x" are refused with a message, and the cancelled prompt
        // makes nothing.
        script.expectInput("请输入要建立的文件夹", "new");
        script.expectInput("请输入要建立的文件夹", "D:\\a");
        script.expectMessage("不能建立文件夹,请检查要建立的文件夹是否存在!!");
        script.expectInput("请输入要建立的文件夹", "..\\x");
        script.expectMessage("不能建立文件夹,请检查要建立的文件夹是否存在!!");
        script.expectInputCancelled("请输入要建立的文件夹");
        dialog->newFolderButton->click();
        QCOMPARE(dialog->selectedFolder, QString("D:\\work\\new"));
        QCOMPARE(dialog->folder(), QString("D:\\work\\new"));
        QVERIFY(QFileInfo(fx.host("d/work/new")).isDir());
        dialog->newFolderButton->click();
        dialog->newFolderButton->click();
        const QStringList before = QDir(fx.host("d")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        dialog->newFolderButton->click();
        // Compared around the cancelled prompt only, which must leave D: unchanged.
        QCOMPARE(QDir(fx.host("d")).entryList(QDir::Dirs | QDir::NoDotAndDotDot), before);
        QVERIFY2(script.ok(), qPrintable(script.failures().join("; ")));
        QCOMPARE(script.titles().first(), QString("dexview"));
    }
    {
        DialogScript script;
        script.expectInput("请输入要建立的文件夹", "new");
        script.expectInput("请输入要建立的文件夹", "D:\\full\\path");
        dialog->setFolder("D:\\");
        dialog->newFolderButton->click();
        QCOMPARE(dialog->selectedFolder, QString("D:\\new"));
        dialog->newFolderButton->click();
        QCOMPARE(dialog->selectedFolder, QString("D:\\full\\path"));
        // A full path becomes the choice and is created, but the list stays where it was.
        QCOMPARE(dialog->folder(), QString("D:\\new")); // the list does not move
        QVERIFY(QFileInfo(fx.host("d/full/path")).isDir());
        QVERIFY2(script.ok(), qPrintable(script.failures().join("; ")));
    }
    // Setting returns to the destination page with the chosen folder, and the dialog is deleted.
    dialog->setButton->click();
    installtest::settle();
    QCOMPARE(frame->currentPage(), path);
    QVERIFY(path->isVisible());
    QVERIFY(!frame->findChild<FolderDialog*>());
    QCOMPARE(path->pathBox->text(), QString("D:\\full\\path"));

    // Cancel and return leaves the box as it was; so does setting without a choice.
    path->changeButton->click();
    dialog = qobject_cast<FolderDialog*>(frame->currentPage());
    dialog->setFolder("D:\\work");
    dialog->cancelButton->click();
    QCOMPARE(current<DestinationPage>(*frame), path);
    QCOMPARE(path->pathBox->text(), QString("D:\\full\\path"));
    path->changeButton->click();
    // Reopened, the dialog has no choice, so setting leaves the typed path alone.
    qobject_cast<FolderDialog*>(frame->currentPage())->setButton->click();
    QCOMPARE(current<DestinationPage>(*frame), path);
    QCOMPARE(path->pathBox->text(), QString("D:\\full\\path"));

    // The dialog's close box asks the quit question.
    path->changeButton->click();
    dialog = qobject_cast<FolderDialog*>(frame->currentPage());
    DialogScript script;
    script.expectMessage("确实要退出安装吗？", Dialogs::Answer::No);
    dialog->close();
    // Answering No keeps the dialog open.
    QVERIFY(dialog->isVisible());
    QVERIFY2(script.ok(), qPrintable(script.failures().join("; ")));
}

void InstallWindowTest::shortcutAndSummaryPages() {
    InstallFixture fx;
    auto frame = fx.start();
    auto* kjfs = qobject_cast<ShortcutsPage*>(walkTo(*frame, "FRM_KJFS", "D:\\Prog"));
    QVERIFY(kjfs);
    QCOMPARE(labelText(kjfs, "Label1"), QString("快捷方式"));
    QCOMPARE(labelText(kjfs, "Label2"), QString("请选择安装桌面快捷方式、程序组快捷方式。"));
    const QStringList captions = {"桌面快捷方式",     "程序组快捷方式", "主程序快捷方式",
                                  "浮动程序快捷方式", "托盘服务程序",   "程序卸载快捷方式"};
    const QStringList names = {"dexview",         "dexview",     "dexview", "Asp.net Dexlore浮动窗口",
                               "Dexlore托盘程序", "卸载 dexview"};
    // The floating window and the tray program are never made: not shown, not chosen.
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(kjfs->Check1[i]->text(), captions[i]);
        auto* label = kjfs->findChild<QLabel*>(QString("Label3(%1)").arg(i + 1));
        QCOMPARE(label->text(), names[i]);
        // Only the program-group box can be clicked; the others follow it.
        QCOMPARE(kjfs->Check1[i]->isEnabled(), i == 1);
        QCOMPARE(kjfs->Check1[i]->isVisible(), i != 3 && i != 4);
        QCOMPARE(label->isVisible(), i != 3 && i != 4);
    }
    // The uninstall box is moved up into the row of the hidden floating-window box.
    QCOMPARE(kjfs->Check1[5]->geometry().top(), kjfs->Check1[3]->geometry().top());
    QCOMPARE(kjfs->choices(), QString("yyynny"));
    kjfs->nextButton->click();
    auto* ready = current<SummaryPage>(*frame);
    QVERIFY(ready);
    QCOMPARE(frame->module().shortcutChoices, QString("yyynny"));
    QCOMPARE(labelText(ready, "Label1"), QString("准备安装"));
    QCOMPARE(labelText(ready, "Label2"), QString("正准备安装 dexview"));
    QCOMPARE(labelText(ready, "Label3"), QString("现在安装程序将按下列配置信息把 dexview安装到您的计算机中。"));
    QCOMPARE(labelText(ready, "Label4"), QString("单击“下一步”继续安装"));
    QVERIFY(ready->Text1->isReadOnly());
    // The page shows the summary's CRLF breaks as single newlines.
    QCOMPARE(ready->Text1->toPlainText(), "程序安装路径：D:\\Prog（" + fx.host("d/Prog") +
                                              "）\n\n桌面快捷方式：dexview\n\n"
                                              "程序组快捷方式：dexview\n    程序快捷方式：dexview\n"
                                              "    程序快捷方式：卸载 dexview");
    // Back from the summary skips the shortcut page.
    ready->backButton->click();
    QVERIFY(current<DestinationPage>(*frame));
    kjfs = qobject_cast<ShortcutsPage*>(walkTo(*frame, "FRM_KJFS", "D:\\Prog"));
    {
        DialogScript script;
        // The main program's box only: the floating window's is never checked.
        script.expectMessage("本快捷方式不能更改！！");
        kjfs->Check1[1]->click();
        QVERIFY2(script.ok(), qPrintable(script.failures().join("; ")));
    }
    // Unchecking the group also clears the main-program and uninstall boxes, leaving only the
    // desktop shortcut.
    QCOMPARE(kjfs->choices(), QString("ynnnnn"));
    kjfs->nextButton->click();
    ready = current<SummaryPage>(*frame);
    QCOMPARE(ready->Text1->toPlainText(),
             "程序安装路径：D:\\Prog（" + fx.host("d/Prog") + "）\n\n桌面快捷方式：dexview\n");
    ready->backButton->click();
    kjfs = qobject_cast<ShortcutsPage*>(walkTo(*frame, "FRM_KJFS", "D:\\Prog"));
    // Checking the program group again sets every box below it that is made.
    {
        DialogScript script;
        // Two clicks but one scripted message: checking the group again brings no message.
        script.expectMessage("本快捷方式不能更改！！");
        kjfs->Check1[1]->click();
        kjfs->Check1[1]->click();
    }
    QCOMPARE(kjfs->choices(), QString("yyynny"));
    kjfs->backButton->click();
    QVERIFY(current<DestinationPage>(*frame));
}

void InstallWindowTest::screenshots() {
    const QString folder = qEnvironmentVariable("DEX_SCREENSHOTS");
    if (folder.isEmpty())
        QSKIP("set DEX_SCREENSHOTS to a folder to save the pages' pictures");
    InstallFixture fx;
    // C: is too small, so D:, with 50 × 1024³ bytes free, is proposed.
    fx.setFree('c', 80'000'000);
    fx.setFree('d', 53'687'091'200);
    auto frame = fx.start();
    for (const QString& name :
         {"frm_welcome", "Frm_licence", "frm_yhxx", "FRM_select", "frm_pathwhere", "FRM_KJFS", "frm_ready"}) {
        // The target is already current on the first pass; later passes move forward from the page
        // before.
        Page* page = walkTo(*frame, name, "D:\\dexview");
        // Gives the page time to paint before it is grabbed.
        QTest::qWait(200);
        page->grab().save(folder + "/" + name + ".png");
    }
}

// Creates the application the widgets need and runs every private slot in order.
QTEST_MAIN(InstallWindowTest)
#include "window_test.moc"
