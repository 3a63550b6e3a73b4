/*
 * A folder picker shown over the destination page. It has a drive combo filled from the drive
 * table, a list showing the way down from the root to the current folder followed by its
 * subfolders, and buttons to create a folder, accept or cancel. Picking a drive or activating a
 * list entry goes through setFolder, which lists the folder and records it as selectedFolder.
 * setPath copies that selection into the hidden destination page's path box before returning to
 * it. Folders the dialog creates are added to the module's createdFolders.
 */
#include "folderdialog.h"

#include "destinationpage.h"
#include "destinationpath.h"
#include "diskspace.h"
#include "wizardframe.h"
#include "wizardstate.h"

#include "platform/drivetable.h"
#include "platform/fileerror.h"
#include "platform/files.h"
#include "platform/freespace.h"
#include "widgets/dialogs.h"
#include "widgets/steps.h"
#include "widgets/twipsgeometry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace install {

namespace {
QString rootOf(const QString& drive) {
    // Example: "d:" or "d:\foo" both give "D:\".
    return drive.left(2).toUpper() + QLatin1Char('\\');
}
const QString cannotCreate = QStringLiteral("不能建立文件夹,请检查要建立的文件夹是否存在!!");
} // namespace

FolderDialog::FolderDialog(WizardFrame* frame) : Page(frame, QStringLiteral("frm_setpath")) {
    addPicture(QStringLiteral("mid.jpg"), 0, 0, pageWidth, 900);
    addLabel(QStringLiteral("Label1"), QStringLiteral("将") + module().productName + "安装到：", 240, 300, 4000, 300, 9,
             true);
    addLabel(QStringLiteral("Label2"), QStringLiteral("文件夹："), 240, 1020, 900, 300);
    folderBox = new QLineEdit(QStringLiteral("请在下面选择安装文件夹"), this);
    folderBox->setObjectName(QStringLiteral("Text1"));
    folderBox->setEnabled(false);
    widgets::TwipsGeometry::set(folderBox, 1140, 960, 4320, 360);
    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    for (auto it = platform::DriveTable::instance().drives().cbegin();
         it != platform::DriveTable::instance().drives().cend(); ++it) {
        // The drive as the wizard names it, and the folder it stands for.
        const QString drive = QString(it.key().toLower()) + QLatin1Char(':');
        // The visible text shows the drive and its host folder. The item data, the lower-case
        // "x:", is what findData and the slots use.
        Drive1->addItem(drive + QStringLiteral("  ") + it.value(), drive);
    }
    widgets::TwipsGeometry::set(Drive1, 240, 1440, 5220, 360);
    Dir1 = new QListWidget(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    widgets::TwipsGeometry::set(Dir1, 240, 1920, 5220, 2400);
    newFolderButton = addButton(QStringLiteral("newFolderButton"), QStringLiteral("新建文件夹(&S)>"), 5580, 1440, 1680);
    setButton = addButton(QStringLiteral("setButton"), QStringLiteral("设置安装路径(&N)>"), 5580, 1920, 1680);
    cancelButton = addButton(QStringLiteral("cancelButton"), QStringLiteral("取消并返回(&B)"), 5580, 2400, 1680);
    addBottomLine();
    connect(Drive1, &QComboBox::activated, this, widgets::guarded([this] { driveChanged(); }));
    connect(Dir1, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) noexcept {
        // Each entry carries its full path in Qt::UserRole, so activating an ancestor or a child
        // navigates straight there.
        widgets::tryStep([&] { setFolder(item->data(Qt::UserRole).toString()); });
    });
    connect(newFolderButton, &QPushButton::clicked, this, widgets::guarded([this] { newFolder(); }));
    connect(setButton, &QPushButton::clicked, this, widgets::guarded([this] { setPath(); }));
    connect(cancelButton, &QPushButton::clicked, this, widgets::guarded([this] { cancel(); }));
}

void FolderDialog::activate() {
    selectedDrive = Drive1->currentData().toString();
    // Each showing starts with no selection, so setPath without a pick leaves the destination's
    // path box alone.
    selectedFolder.clear();
}

void FolderDialog::message(const QString& text) {
    widgets::Dialogs::message(text, module().productName, widgets::Dialogs::Buttons::Ok, this);
}

void FolderDialog::setDrive(const QString& drive) {
    // A drive not in the combo is ignored, and the dialog stays as it was.
    const int index = Drive1->findData(drive.left(2).toLower());
    if (index < 0)
        return;
    Drive1->setCurrentIndex(index);
    selectedDrive = Drive1->currentData().toString();
    // Only the drive root is listed. selectedFolder stays empty until the user picks a folder.
    widgets::tryStep([&] { showFolder(rootOf(drive)); });
}

void FolderDialog::driveChanged() {
    const QString root = rootOf(Drive1->currentData().toString());
    try {
        // The space check only warns: the root is still listed and selected. dialogUnits rounds to
        // whole units, unlike the page's two-decimal check.
        if (DiskSpace::dialogUnits(platform::freeSpace(root)) < DiskSpace::spaceNeeded)
            message(QStringLiteral("选定磁盘空间不够，不能安装Dexlore！！！"));
        setFolder(root);
    } catch (const platform::FileError&) {
        message(QStringLiteral("选定磁盘设备不存在或不能写入，请重新设置！！"));
    }
}

void FolderDialog::showFolder(const QString& path) {
    // A missing folder throws before folder_ changes, so the list keeps showing the previous
    // folder.
    if (!platform::files::folderExists(path))
        throw platform::FileError(platform::PathNotFound, path);
    folder_ = path;
    fillFolders();
}

void FolderDialog::setFolder(const QString& path) {
    showFolder(path);
    // The selection changes only after showFolder has succeeded.
    selectedDrive = folder_.left(2);
    selectedFolder = folder_;
    folderBox->setText(WizardState::shownPath(folder_));
}

void FolderDialog::fillFolders() {
    Dir1->clear();
    // The way down from the root, then the folders inside the current one.
    QStringList levels = {folder_.left(3)};
    const QStringList names = folder_.mid(3).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    QString path = folder_.left(2);
    for (const QString& name : names) {
        path += QLatin1Char('\\') + name;
        levels << path;
    }
    int depth = 0;
    for (const QString& level : levels) {
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) +
                                         (depth == 0 ? level : level.mid(level.lastIndexOf(QLatin1Char('\\')) + 1)));
        item->setData(Qt::UserRole, level);
        Dir1->addItem(item);
        ++depth;
    }
    Dir1->setCurrentRow(Dir1->count() - 1);
    // A root already ends in a backslash, so only deeper folders get one before a child name.
    const QString base = folder_.length() == 3 ? folder_ : folder_ + QLatin1Char('\\');
    for (const QString& name : platform::files::listFolders(folder_)) {
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name);
        item->setData(Qt::UserRole, base + name);
        Dir1->addItem(item);
    }
}

void FolderDialog::newFolder() {
    const QString answer =
        widgets::Dialogs::input(QStringLiteral("请输入要建立的文件夹"), module().productName, {}, std::nullopt, this);
    if (answer.isEmpty())
        return;
    try {
        // An answer with a drive ("X:...") is a full path. It must be valid, at least five
        // characters long and not exist yet. All its missing levels are created, and it becomes
        // the selection without the list moving to it.
        if (answer.length() > 1 && answer.at(1) == QLatin1Char(':')) {
            const std::optional<QString> folder = DestinationPath::folder(answer);
            if (answer.trimmed().length() < 5 || !folder || platform::files::exists(*folder)) {
                message(cannotCreate);
                return;
            }
            module().createdFolders << DestinationPath::createAll(*folder);
            selectedFolder = *folder;
            folderBox->setText(WizardState::shownPath(selectedFolder));
            return;
        }
        const QString name = answer.trimmed();
        // Otherwise the answer is one name in the current folder. Joining it to the drive root
        // applies the usual name rules, and a backslash is refused because it would name several
        // levels.
        if (folder_.isEmpty() || !DestinationPath::folder(rootOf(folder_) + name) || name.contains(QLatin1Char('\\'))) {
            message(cannotCreate);
            return;
        }
        const QString created = folder_.length() == 3 ? folder_ + name : folder_ + QLatin1Char('\\') + name;
        // createFolder makes only this one level; its parent is the folder that was checked when
        // it was listed.
        platform::files::createFolder(created);
        module().createdFolders << created;
        setFolder(created);
    } catch (...) {
        message(cannotCreate);
    }
}

void FolderDialog::setPath() {
    // hiddenPage is the page this dialog covers. If it is not a DestinationPage, the dialog still
    // closes but nothing is copied.
    auto* destination = qobject_cast<DestinationPage*>(frame()->hiddenPage());
    if (!selectedFolder.isEmpty() && destination)
        destination->pathBox->setText(selectedFolder);
    closeGuard = 0;
    frame()->returnToHidden();
}

void FolderDialog::cancel() {
    // Cancel goes back the same way as setPath but leaves the path box untouched.
    closeGuard = 0;
    frame()->returnToHidden();
}

} // namespace install
