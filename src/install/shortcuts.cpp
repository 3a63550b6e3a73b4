/*
 * Writes the shortcuts and launchers of an installed reader: the desktop shell link, menu
 * launcher, URL-scheme launcher, uninstall launcher and updater autostart entry; it also deletes
 * folders. setkjfslink reads the six-letter shortcutChoices from WizardState and runs each kind of
 * shortcut in its own tryStep, collecting the host paths of the files it wrote. Paths are built in
 * installer form with backslashes and converted by platform::hostPath before launchers are
 * written. Every launcher is a DesktopEntry built by launcherFor.
 */
#include "shortcuts.h"

#include "installationrecord.h"
#include "wizardstate.h"

#include "platform/desktopentry.h"
#include "platform/files.h"
#include "platform/launcher.h"
#include "platform/paths.h"
#include "platform/shelllink.h"
#include "widgets/steps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace install {

namespace {

QString withoutLnk(const QString& name) {
    // The check ignores case: "Reader.LNK" gives "Reader", and a name without the suffix comes
    // back unchanged.
    return name.endsWith(QLatin1String(".lnk"), Qt::CaseInsensitive) ? name.chopped(4) : name;
}

platform::DesktopEntry launcherFor(const QString& name, const QString& folder, const QString& fileName,
                                   const QString& argument, const QString& iconFile) {
    platform::DesktopEntry entry;
    entry.name = name;
    entry.comment = QStringLiteral("ASP.NET 中文编程参考");
    // Folder and file name are joined with a backslash in installer form and then converted. For
    // example, folder "C:\dexview" and "dexview.exe" become hostPath of "C:\dexview\dexview.exe".
    entry.program = platform::hostPath(folder + QLatin1Char('\\') + fileName);
    if (!argument.isEmpty())
        entry.arguments << argument;
    entry.workingFolder = platform::hostPath(folder);
    // A desktop shows pictures, not program files: the icon installed beside the reader.
    const QString png = platform::hostPath(folder + QLatin1Char('\\') + QLatin1String(Shortcuts::iconName));
    // When the png is absent, the launcher falls back to the caller's iconFile. Every call in this
    // file passes the reader program there.
    entry.icon = QFileInfo::exists(png) ? png : platform::hostPath(iconFile);
    return entry;
}

} // namespace

QStringList Shortcuts::setkjfslink(const WizardState& module) {
    QStringList made;
    widgets::tryStep([&] {
        // This is position 1 of the choices, for example the first letter of "yyynny". An empty
        // choices string yields an empty left(1) and no desktop link.
        if (module.shortcutChoices.left(1) == QLatin1String("y"))
            made << mShellLnk(module.productName, module.targetFolder + "\\" + module.readerExe, module.targetFolder,
                              module.readerExe, QStringLiteral("0"), QStringLiteral(" "), {}, {});
    });
    widgets::tryStep([&] {
        // Positions 2 and 3 both lead to the same single menu launcher, so it is written once when
        // either is "y".
        if (module.shortcutChoices.mid(1, 1) == QLatin1String("y") ||
            module.shortcutChoices.mid(2, 1) == QLatin1String("y")) {
            launcherFor(module.productName, module.targetFolder, module.readerExe, QStringLiteral("0"),
                        module.targetFolder + "\\" + module.readerExe)
                .write(menuEntryPath());
            made << menuEntryPath();
        }
    });
    // The URL-scheme launcher is written whatever the choices are.
    widgets::tryStep([&] { made << registerUrlScheme(module); });
    widgets::tryStep([&] {
        const QString uninstaller = QLatin1String(InstallationRecord::programName);
        // Position 6 needs the uninstaller program to be present in the target folder. Its
        // launcher passes only "--uninstall", so main falls back to the program's own folder,
        // which is the installation.
        if (module.shortcutChoices.mid(5, 1) == QLatin1String("y") &&
            platform::files::exists(module.targetFolder + "\\" + uninstaller)) {
            launcherFor(module.uninstallName, module.targetFolder, uninstaller, QStringLiteral("--uninstall"),
                        module.targetFolder + "\\" + module.readerExe)
                .write(uninstallEntryPath());
            made << uninstallEntryPath();
        }
    });
    return made;
}

QStringList Shortcuts::mShellLnk(const QString& LnkName, const QString& IconFileIconIndex, const QString& FilePath,
                                 const QString& FileName, const QString& StrArg, const QString& HookKey,
                                 const QString& StrRemark, const QString& strDesktop) {
    QString folder = strDesktop;
    widgets::tryStep([&] {
        if (folder.isEmpty())
            folder = platform::launcher::specialFolder(QStringLiteral("Desktop"));
    });
    // ".lnk" is added only when missing, so "dexview" and "dexview.lnk" both give
    // "<folder>\dexview.lnk".
    const QString file = LnkName.endsWith(QLatin1String(".lnk"), Qt::CaseInsensitive)
                             ? folder + "\\" + LnkName
                             : folder + "\\" + LnkName + QStringLiteral(".lnk");
    QStringList made;
    widgets::tryStep([&] {
        platform::ShellLink link;
        link.target = FilePath + "\\" + FileName;
        link.arguments = StrArg;
        link.showCommand = platform::ShellLink::Normal;
        link.iconLocation = IconFileIconIndex;
        link.description = StrRemark;
        link.workingFolder = FilePath;
        link.write(file);
        // The link is written at the installer-form path, while the list gets its host form.
        made << platform::hostPath(file);
    });
    widgets::tryStep([&] {
        // The launcher beside the link drops ".lnk": "dexview.lnk" gives "dexview.desktop" in the
        // same folder. It runs in its own step, after the link's step.
        const QString launcher = platform::hostPath(folder + "\\" + withoutLnk(LnkName) + QStringLiteral(".desktop"));
        launcherFor(withoutLnk(LnkName), FilePath, FileName, StrArg, IconFileIconIndex).write(launcher);
        made << launcher;
    });
    Q_UNUSED(HookKey);
    return made;
}

QString Shortcuts::menuEntryPath() {
    // All three launcher paths live in the programs special folder, converted to a host path
    // before a fixed file name is appended with a forward slash.
    const QString folder = platform::hostPath(platform::launcher::specialFolder(QStringLiteral("programs")));
    return folder + QStringLiteral("/dexview.desktop");
}

QString Shortcuts::uninstallEntryPath() {
    const QString folder = platform::hostPath(platform::launcher::specialFolder(QStringLiteral("programs")));
    return folder + QStringLiteral("/dexview-uninstall.desktop");
}

QString Shortcuts::urlEntryPath() {
    const QString folder = platform::hostPath(platform::launcher::specialFolder(QStringLiteral("programs")));
    return folder + QStringLiteral("/dexview-search.desktop");
}

QString Shortcuts::registerUrlScheme(const WizardState& module) {
    // This launcher matches the menu launcher but has no argument, and it also declares the
    // dexview scheme.
    platform::DesktopEntry entry = launcherFor(module.productName, module.targetFolder, module.readerExe, {},
                                               module.targetFolder + "\\" + module.readerExe);
    entry.urlSchemes << QStringLiteral("dexview");
    const QString path = urlEntryPath();
    entry.write(path);
    // The desktop's own tools make it the scheme's program; where they are missing the entry still
    // serves the desktops that read the applications folder themselves.
    const QString folder = QFileInfo(path).path();
    // xdg-mime default takes the launcher's file name, not its path, and looks it up among the
    // applications folders. The outcome of both tools is not checked here.
    if (const QString mime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime")); !mime.isEmpty())
        platform::launcher::startProgram(
            mime, {QStringLiteral("default"), QFileInfo(path).fileName(), QStringLiteral("x-scheme-handler/dexview")});
    if (const QString update = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
        !update.isEmpty())
        platform::launcher::startProgram(update, {folder});
    return path;
}

QString Shortcuts::startupFolder() {
    // The result stays in installer form with a backslash; mShellLnkprsetup converts it with
    // hostPath before creating or using it.
    return platform::launcher::specialFolder(QStringLiteral("programs")) + QStringLiteral("\\启动");
}

QString Shortcuts::autostartEntryPath() {
    return platform::DesktopEntry::autostartFolder() + QStringLiteral("/dexview-updates.desktop");
}

QStringList Shortcuts::mShellLnkprsetup(const QString& FilePath) {
    QStringList made;
    widgets::tryStep([&] {
        const QString source = FilePath + QStringLiteral("\\updates.exe");
        // Without updates.exe in the installation, the step returns early and the list stays
        // empty.
        if (!platform::files::exists(source))
            return;
        const QString folder = startupFolder();
        QDir().mkpath(platform::hostPath(folder));
        const QString copy = folder + QStringLiteral("\\updates.exe");
        platform::files::copyFile(source, copy);
        const QString host = platform::hostPath(copy);
        made << host;
        // The owner gets read, write and execute, and group and others get nothing, so the copy
        // can be started by the autostart entry.
        QFile::setPermissions(host, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
                                        QFile::WriteUser | QFile::ExeUser);
        platform::DesktopEntry entry;
        entry.name = QStringLiteral("dexview 更新程序");
        entry.program = host;
        // It works in the installation it came from: that is how its uninstaller knows it as its own.
        entry.workingFolder = platform::hostPath(FilePath);
        entry.write(autostartEntryPath());
        // The list holds the copied program first and the autostart entry second.
        made << autostartEntryPath();
    });
    return made;
}

void Shortcuts::DeleteDir(const QString& FromDir, qint16 Flag) {
    // Flag has no effect, and whether the deletion succeeded is not returned.
    Q_UNUSED(Flag);
    widgets::tryStep([&] { platform::files::deleteFolder(FromDir); });
}

} // namespace install
