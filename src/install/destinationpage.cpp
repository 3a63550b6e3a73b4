/*
 * Builds the destination page and checks the folder the user chooses. The constructor lays out and
 * wires the widgets, then load asks DiskSpace for a proposed path and bar widths. Typing updates a
 * label with the host folder. Enter, or tabbing or clicking out of the box, runs checkTyped to
 * refresh the figures and warn. next validates the path, creates its missing levels through
 * DestinationPath and records them in the module before moving on. change opens the folder dialog
 * over this page, and that dialog writes its choice back into pathBox.
 */
#include "destinationpage.h"

#include "destinationpath.h"
#include "diskspace.h"
#include "folderdialog.h"
#include "wizardframe.h"
#include "wizardstate.h"

#include "platform/fileerror.h"
#include "platform/files.h"
#include "platform/freespace.h"
#include "platform/paths.h"
#include "widgets/dialogs.h"
#include "widgets/pictures.h"
#include "widgets/steps.h"
#include "widgets/twipsgeometry.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace install {

namespace {

// A read-only, frameless, unfocusable line edit filled with one colour serves as a bar. Only its
// width in twips carries the figure.
QLineEdit* makeBar(QWidget* parent, const QString& name) {
    auto* bar = new QLineEdit(parent);
    bar->setObjectName(name);
    bar->setReadOnly(true);
    bar->setFrame(false);
    bar->setFocusPolicy(Qt::NoFocus);
    QPalette colour = bar->palette();
    colour.setColor(QPalette::Base, QColor(0x80, 0x80, 0xff));
    bar->setPalette(colour);
    return bar;
}

} // namespace

DestinationPage::DestinationPage(WizardFrame* frame) : Page(frame, QStringLiteral("frm_pathwhere")) {
    addPicture(QStringLiteral("mid.jpg"), 0, 0, pageWidth, 900);
    addLabel(QStringLiteral("Label1"), QStringLiteral("安装文件夹"), 240, 120, 3000, 375, 14.25, true);
    addLabel(QStringLiteral("Label2"), {}, 480, 540, 5000, 300);
    addLabel(
        QStringLiteral("Label3"),
        // Word joiners keep the button's name “更改” on one line wherever the text wraps.
        QStringLiteral("软件将被安装到下面指定的安装路径。要改变安装位置，请键入新的路径，或请单击“\u2060更\u2060改"
                       "\u2060”浏览现有文件夹。"),
        240, 1000, pageWidth - 480, 540);
    addLabel(QStringLiteral("Label4"), {}, 240, 1600, 4000, 300);
    pathBox = new QLineEdit(this);
    pathBox->setObjectName(QStringLiteral("Text1"));
    pathBox->setFont(widgets::Pictures::chineseFont(10.5));
    widgets::TwipsGeometry::set(pathBox, 240, 1920, 5400, 390);
    changeButton = addButton(QStringLiteral("changeButton"), QStringLiteral("更改(&H)..."), 5820, 1920, 1440, 390);
    // The drive path is what the wizard works with; the folder it stands for is what the user knows.
    hostFolderLabel = addLabel(QStringLiteral("hostFolderLabel"), {}, 240, 2330, pageWidth - 480, 240, 8);
    // Runs on every edit. shown starts empty and is set only when folder() yields a path, so any
    // text it rejects clears the label.
    connect(pathBox, &QLineEdit::textChanged, this, [this](const QString& typed) noexcept {
        QString shown;
        widgets::tryStep([&] {
            if (const auto folder = DestinationPath::folder(typed))
                shown = QStringLiteral("即 ") + platform::hostPath(*folder);
        });
        hostFolderLabel->setText(shown);
    });
    requiredLabel = addLabel(QStringLiteral("requiredLabel"), {}, 240, 2600, 6000, 270);
    requiredBar = makeBar(this, QStringLiteral("requiredBar"));
    widgets::TwipsGeometry::set(requiredBar, 240, 2900, DiskSpace::requiredBarDesign, 210);
    availableLabel = addLabel(QStringLiteral("availableLabel"), {}, 240, 3260, 7000, 270);
    availableBar = makeBar(this, QStringLiteral("availableBar"));
    widgets::TwipsGeometry::set(availableBar, 240, 3560, DiskSpace::availableBarDesign, 210);
    Dir1 = new QListWidget(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->hide();
    addBottomLine();
    addNavigation(QStringLiteral("上一步(&B)"), QStringLiteral("下一步(&N)>"), QStringLiteral("退出(&C)>"));
    connect(backButton, &QPushButton::clicked, this, widgets::guarded([this] { go(QStringLiteral("frm_yhxx")); }));
    connect(nextButton, &QPushButton::clicked, this, widgets::guarded([this] { next(); }));
    connect(changeButton, &QPushButton::clicked, this, widgets::guarded([this] { change(); }));
    connect(pathBox, &QLineEdit::returnPressed, this, widgets::guarded([this] { pathEntered(); }));
    // The filter catches the box losing focus, which leads to pathLeft.
    pathBox->installEventFilter(this);
    // load runs only from the constructor. Showing the page again keeps whatever is in the box.
    load();
}

void DestinationPage::load() {
    requiredLabel->setText(QStringLiteral("软件安装所需空间：") + QString::number(DiskSpace::spaceShown) + "MB");
    // A freeSpace failure becomes nullopt, which propose treats as a missing drive, so one bad
    // drive is skipped instead of ending the scan.
    const DiskSpace::Figures figures =
        DiskSpace::propose(module().productName, [](const QString& root) -> std::optional<qint64> {
            try {
                return platform::freeSpace(root);
            } catch (...) {
                return std::nullopt;
            }
        });
    pathBox->setText(figures.path);
    availableLabel->setText(figures.availableLabel);
    widgets::TwipsGeometry::setWidth(requiredBar, figures.requiredBar);
    widgets::TwipsGeometry::setWidth(availableBar, figures.availableBar);
    // With no drive proposed, only the exit button stays usable: the user can neither continue nor
    // go back.
    if (!figures.proposed) {
        nextButton->setEnabled(false);
        changeButton->setEnabled(false);
        backButton->setEnabled(false);
    }
}

void DestinationPage::activate() {
    // The product name is read from the module each time the page is shown, not fixed at
    // construction.
    findChild<QLabel*>(QStringLiteral("Label2"))
        ->setText(QStringLiteral("安装") + module().productName + "到指定安装位置。");
    findChild<QLabel*>(QStringLiteral("Label4"))->setText(QStringLiteral("将") + module().productName + "安装到：");
}

void DestinationPage::message(const QString& text) {
    widgets::Dialogs::message(text, module().productName, widgets::Dialogs::Buttons::Ok, this);
}

// Checks run in order: root, syntax and drive, a file in the way, free space, then folder
// creation. The target is stored only after all of them pass.
void DestinationPage::next() {
    const QString typed = pathBox->text();
    if (DestinationPath::isRoot(typed)) {
        message(QStringLiteral("程序不能安装到根目录，请重新选择目录！！！"));
        return;
    }
    const std::optional<QString> folder = DestinationPath::folder(typed);
    if (!folder) {
        // A well-formed path on a drive missing from the table gets the device message. Any other
        // malformed text gets the no-such-path message.
        message(DestinationPath::onUnknownDrive(typed) ? deviceMessage() : QStringLiteral("不存在的路径和驱动器！"));
        return;
    }
    try {
        const QString file = DestinationPath::fileInTheWay(*folder);
        if (!file.isEmpty()) {
            message(fileInTheWayMessage(file));
            return;
        }
        // This uses enough (at least the need), while load proposes only drives with strictly more
        // than the need.
        if (!DiskSpace::enough(platform::freeSpaceAt(*folder))) {
            message(QStringLiteral("选定磁盘空间不够，不能安装Dexlore！！！"));
            return;
        }
        // New levels are appended to createdFolders. If creation fails, createAll removes its own
        // levels and throws, and the FileError is reported as a device problem.
        module().createdFolders << DestinationPath::createAll(*folder);
    } catch (const platform::FileError&) {
        message(deviceMessage());
        return;
    }
    // targetFolder is set only here, so a refused path never reaches the next page.
    module().targetFolder = *folder;
    go(QStringLiteral("FRM_KJFS"));
}

QString DestinationPage::deviceMessage() {
    return QStringLiteral("选定磁盘设备不存在或不能写入，请重新设置！！");
}

QString DestinationPage::fileInTheWayMessage(const QString& file) {
    return WizardState::shownPath(file) + QStringLiteral(" 是一个文件，不能作为安装文件夹，请重新选择目录！！");
}

void DestinationPage::checkTyped(const QString& tooLittle, bool leaving) {
    try {
        const QString typed = pathBox->text().trimmed();
        std::optional<QString> folder = DestinationPath::folder(typed);
        // folder() refuses a bare root such as "d:\" because its name part is empty. Appending a
        // letter tests the drive and syntax, and then the root itself is used as typed, without
        // upper-casing.
        if (!folder && typed.length() == 3 && DestinationPath::folder(typed + "x"))
            folder = typed;
        if (!folder) {
            message(QStringLiteral("不存在的路径和驱动器！"));
            return;
        }
        const qint64 f = platform::freeSpaceAt(*folder);
        const DiskSpace::Figures figures = DiskSpace::typed(f);
        // Leaving the box warns only below its own, lower mark; the bars still show the real need.
        if (leaving ? DiskSpace::freeUnits(f) < DiskSpace::spaceWarn : !figures.proposed)
            message(tooLittle);
        // The label and bars are refreshed whether or not the warning was shown.
        availableLabel->setText(figures.availableLabel);
        widgets::TwipsGeometry::setWidth(requiredBar, figures.requiredBar);
        widgets::TwipsGeometry::setWidth(availableBar, figures.availableBar);
    } catch (...) {
        // Any failure before the figures are updated, such as freeSpaceAt throwing, leaves the
        // label and bars as they were.
        message(QStringLiteral("不存在的路径和驱动器！"));
    }
}

void DestinationPage::pathEntered() {
    checkTyped(QStringLiteral("选定磁盘空间不够，不能安装Dexlore！！！"), false);
}

void DestinationPage::pathLeft() {
    // Leaving the box warns with the whole-computer message, while Enter uses the selected-drive
    // one.
    checkTyped(QStringLiteral("计算机磁盘空间都不够，不能安装Dexlore！！！"), true);
}

void DestinationPage::change() {
    // The first two characters of the typed text preselect the dialog's drive. setDrive ignores a
    // drive it does not list.
    auto* dialog = qobject_cast<FolderDialog*>(frame()->showOver(QStringLiteral("frm_setpath")));
    if (dialog)
        dialog->setDrive(pathBox->text().left(2));
}

bool DestinationPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pathBox && event->type() == QEvent::FocusOut && closeGuard == -1 && isVisible()) {
        // Only the user moving on from the box counts, not a message box taking the focus.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason)
            widgets::tryStep([this] { pathLeft(); });
    }
    // The event is always passed on to Page::eventFilter, so the focus change itself is never
    // swallowed.
    return Page::eventFilter(watched, event);
}

} // namespace install
