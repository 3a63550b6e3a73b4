#include "uninstaller.h"

#include "destinationpath.h"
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

void removePath(const QString& hostPath) {
    const QFileInfo info(hostPath);
    if (info.isDir() && !info.isSymLink())
        QDir(hostPath).removeRecursively();
    else if (info.exists() || info.isSymLink())
        QFile::remove(hostPath);
}

} // namespace

Uninstaller::Uninstaller(QString folder) : folder_(std::move(folder)) {
    constants_.initialise();
    record_ = InstallationRecord::read(folder_);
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

int Uninstaller::run() {
    const QString& name = constants_.productName;
    using widgets::Dialogs;
    // The folder was found through the drive table: a line it skipped may be why nothing is found.
    widgets::reportUnreadableSettings(false);
    if (record_.isEmpty()) {
        Dialogs::message(QStringLiteral("在 ") + folder_ + QStringLiteral(" 中找不到") + name +
                             QStringLiteral("的安装记录，无法卸载。"),
                         name);
        return 1;
    }
    if (Dialogs::message(confirmText(name), name, Dialogs::Buttons::YesNo) != Dialogs::Answer::Yes)
        return 1;
    const QString folder = QFileInfo(platform::hostPath(folder_)).absoluteFilePath();
    for (;;) {
        const QString running = platform::SingleInstance::runningProgram(QStringLiteral("dexview"));
        if (running.isEmpty() || QFileInfo(running).absolutePath() != folder)
            break;
        if (Dialogs::message(runningText(name), name, Dialogs::Buttons::OkCancel) != Dialogs::Answer::Ok)
            return 1;
    }
    const bool keep = Dialogs::message(keepText(), name, Dialogs::Buttons::YesNo) == Dialogs::Answer::Yes;
    remove(keep);
    QString done = name + QStringLiteral("已从您的计算机中删除。");
    if (keep && platform::files::folderExists(UserData::keepFolder(folder_)))
        done += QStringLiteral("\r\n您的收藏、心得、阅读历史和设置保存在 ") + UserData::keepFolder(folder_) +
                QStringLiteral(" 中。");
    Dialogs::message(done, name);
    return 0;
}

void Uninstaller::remove(bool keepUserData) {
    if (keepUserData)
        widgets::tryStep([&] { UserData::save(folder_, true); });
    for (const QString& link : record_.links)
        widgets::tryStep([&] { removePath(link); });
    // A run of the installer that was killed may have left its staging folder.
    widgets::tryStep([&] { removePath(platform::hostPath(folder_ + QStringLiteral("\\dexview.new"))); });
    const QString keep = QFileInfo(platform::hostPath(UserData::keepFolder(folder_))).absoluteFilePath();
    for (auto it = record_.made.crbegin(); it != record_.made.crend(); ++it) {
        if (QFileInfo(*it).absoluteFilePath() != keep)
            widgets::tryStep([&] { removePath(*it); });
    }
    // The personal code folder is the user's: only what the installation put there, and only when
    // the user does not keep their records; a folder still holding the user's own files stays.
    if (!keepUserData) {
        for (auto it = record_.personal.crbegin(); it != record_.personal.crend(); ++it) {
            const QFileInfo info(*it);
            if (info.isDir())
                QDir().rmdir(*it);
            else
                QFile::remove(*it);
        }
    }
    DestinationPath::removeIfEmpty(record_.created);
}

} // namespace install
