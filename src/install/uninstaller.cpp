#include "uninstaller.h"

#include "destinationpath.h"
#include "uninstallwindow.h"
#include "userdata.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/singleinstance.h"
#include "widgets/dialogs.h"
#include "widgets/steps.h"
#include "widgets/unreadablesettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>

namespace install {

namespace {

std::function<void(int)> afterRemoval;

bool present(const QString& hostPath) {
    const QFileInfo info(hostPath);
    return info.exists() || info.isSymLink();
}

QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

bool isFolder(const QString& hostPath) {
    const QFileInfo info(hostPath);
    return info.isDir() && !info.isSymLink();
}

// The steps of removing a path: one for a file, one for each entry of a folder and one for itself.
int stepsOf(const QString& hostPath) {
    return isFolder(hostPath) ? int(entriesOf(hostPath).size()) + 1 : 1;
}

// Removes a file, a link or a folder with its contents, entry by entry; false when some of it is
// still there.
bool removePath(const QString& hostPath, const std::function<void(const QString&)>& step) {
    static int removals = 0;
    if (isFolder(hostPath)) {
        for (const QString& name : entriesOf(hostPath)) {
            const QString entry = hostPath + QLatin1Char('/') + name;
            step(entry);
            if (isFolder(entry))
                QDir(entry).removeRecursively();
            else
                QFile::remove(entry);
        }
        step(hostPath);
        QDir().rmdir(hostPath);
    } else if (present(hostPath)) {
        step(hostPath);
        QFile::remove(hostPath);
    }
    if (afterRemoval)
        afterRemoval(++removals);
    return !present(hostPath);
}

bool atOrAbove(const QString& folder, const QString& below) {
    const QString clean = QDir::cleanPath(folder);
    return below == clean || below.startsWith(clean + QLatin1Char('/'));
}

} // namespace

Uninstaller::Uninstaller(QString folder) : folder_(std::move(folder)) {
    constants_.initialise();
    record_ = InstallationRecord::read(folder_);
    try {
        folderHost_ = QDir::cleanPath(QFileInfo(platform::hostPath(folder_)).absoluteFilePath());
    } catch (...) {
        record_ = {};
    }
}

void Uninstaller::setAfterRemoval(std::function<void(int)> observer) {
    afterRemoval = std::move(observer);
}

QString Uninstaller::confirmText(const QString& productName) {
    return QStringLiteral("确实要从您的计算机中删除 ") + productName + QStringLiteral(" 及其所有组件吗？");
}

QString Uninstaller::keepText() {
    return QStringLiteral("是否保留您的收藏、心得、阅读历史和设置？\r\n"
                          "选择“是”，以后安装到同一文件夹时将恢复它们。");
}

QString Uninstaller::runningText(const QString& productName) {
    return productName + QStringLiteral("正在运行，不能卸载。\r\n请先退出") + productName +
           QStringLiteral("，然后单击“确定”继续卸载；单击“取消”放弃卸载。");
}

QString Uninstaller::leftText(const QString& productName, const QStringList& left) {
    return productName + QStringLiteral("没有完全删除，以下文件或文件夹不能删除：\r\n") +
           left.join(QStringLiteral("\r\n")) +
           QStringLiteral("\r\n请确认您有权删除它们，然后再次运行卸载程序完成卸载。");
}

int Uninstaller::run() {
    const QString& name = constants_.productName;
    using widgets::Dialogs;
    // The folder was found through the drive table: a line it skipped may be why nothing is found.
    widgets::reportUnreadableSettings(false);
    if (record_.isEmpty()) {
        Dialogs::message(QStringLiteral("在 ") + WizardState::shownPath(folder_) + QStringLiteral(" 中找不到") + name +
                             QStringLiteral("的安装记录，无法卸载。"),
                         name);
        return 1;
    }
    if (Dialogs::message(confirmText(name), name, Dialogs::Buttons::YesNo) != Dialogs::Answer::Yes)
        return 1;
    for (;;) {
        const QString running = platform::SingleInstance::runningProgram(QStringLiteral("dexview"));
        if (running.isEmpty() || QFileInfo(running).absolutePath() != folderHost_)
            break;
        if (Dialogs::message(runningText(name), name, Dialogs::Buttons::OkCancel) != Dialogs::Answer::Ok)
            return 1;
    }
    const bool keep = Dialogs::message(keepText(), name, Dialogs::Buttons::YesNo) == Dialogs::Answer::Yes;
    // The removal of a large installation takes a while: the window shows it going on, and the
    // last message is shown over it.
    UninstallWindow window(name);
    window.show();
    QStringList left;
    try {
        left = remove(keep, [&](const QString& path, int done, int total) { window.step(path, done, total); });
    } catch (...) {
        Dialogs::message(QStringLiteral("不能把您的收藏、心得、阅读历史和设置保存到 ") +
                             WizardState::shownPath(UserData::keepFolder(folder_)) +
                             QStringLiteral(" 中，卸载已停止，没有删除任何文件。"),
                         name, Dialogs::Buttons::Ok, &window);
        return 2;
    }
    if (!left.isEmpty()) {
        Dialogs::message(leftText(name, left), name, Dialogs::Buttons::Ok, &window);
        return 2;
    }
    QString done = name + QStringLiteral("已从您的计算机中删除。");
    if (keep && platform::files::folderExists(UserData::keepFolder(folder_)))
        done += QStringLiteral("\r\n您的收藏、心得、阅读历史和设置保存在 ") +
                WizardState::shownPath(UserData::keepFolder(folder_)) + QStringLiteral(" 中。");
    Dialogs::message(done, name, Dialogs::Buttons::Ok, &window);
    return 0;
}

QStringList Uninstaller::remove(bool keepUserData, const Progress& progress) {
    // A reinstall stopped in the middle of a swap left the user's content under another name.
    widgets::tryStep([&] { UserData::recover(folder_, record_.made); });
    // A second run keeps what the first one put aside: the content may already be half gone.
    if (keepUserData)
        UserData::save(folder_, !record_.removing);
    if (!record_.removing) {
        record_.removing = true;
        widgets::tryStep([&] { record_.write(folder_); });
    }

    // Launchers and shortcuts only when they still start this installation: another installation
    // may have put its own under the same names since. A program copied out (the updater) goes with
    // the launcher of this installation that starts it.
    QStringList links;
    QStringList started;
    for (const QString& link : record_.links) {
        if (InstallationRecord::pointsInto(link, folderHost_)) {
            links << link;
            started << InstallationRecord::launcherProgram(link);
        }
    }
    for (const QString& link : record_.links)
        if (!links.contains(link) && started.contains(link))
            links << link;
    // Everything to go, in order: the launchers, a staging folder a killed installer left, and
    // what the installation made, the last made first.
    QStringList targets = links;
    targets << folderHost_ + QStringLiteral("/dexview.new");
    const QString keep = QFileInfo(platform::hostPath(UserData::keepFolder(folder_))).absoluteFilePath();
    for (auto it = record_.made.crbegin(); it != record_.made.crend(); ++it) {
        const QString path = InstallationRecord::inside(folderHost_, *it);
        if (!path.isEmpty() && path != keep)
            targets << path;
    }
    int total = 0;
    for (const QString& target : targets)
        total += present(target) ? stepsOf(target) : 0;
    int done = 0;
    const auto step = [&](const QString& hostPath) {
        if (progress)
            progress(hostPath, done, total);
        ++done;
    };
    QStringList left;
    for (const QString& target : targets)
        if (present(target) && !removePath(target, step))
            left << target;
    if (progress)
        progress({}, total, total);
    // The personal code folder is the user's: only what the installation put there, and only when
    // the user does not keep their records; a folder still holding the user's own files stays.
    if (!keepUserData) {
        for (auto it = record_.personal.crbegin(); it != record_.personal.crend(); ++it) {
            const QString path = InstallationRecord::inside(folderHost_, *it);
            const QFileInfo info(path);
            if (path.isEmpty() || !present(path))
                continue;
            if (info.isDir() && !info.isSymLink())
                QDir().rmdir(path);
            else if (!QFile::remove(path))
                left << path;
        }
    }
    if (!left.isEmpty())
        return left;
    // Last the record: until it goes, a new run finds what is left to do.
    const QString record = platform::hostPath(InstallationRecord::path(folder_));
    if (present(record) && !removePath(record, [](const QString&) {}))
        left << record;
    QStringList created;
    for (const QString& folder : record_.created)
        if (atOrAbove(folder, folderHost_))
            created << folder;
    DestinationPath::removeIfEmpty(created);
    return left;
}

} // namespace install
