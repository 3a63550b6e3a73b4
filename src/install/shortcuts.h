#pragma once

#include <QString>

namespace install {

class WizardState;

// The shortcuts to the installed reader, the start-up entry of the updater and the shell's folder
// deletion. Making a shortcut never reports an error: a failed step leaves its file missing.
class Shortcuts {
public:
    // The chosen shortcuts: position 1 the desktop, positions 2 and 3 the applications menu,
    // position 6 the uninstaller's own menu entry. Returns the files made (host paths).
    static QStringList setkjfslink(const WizardState& module);

    // One shortcut file "LnkName.lnk" in strDesktop (the desktop when empty), with a launcher
    // "LnkName.desktop" beside it. HookKey is not applied.
    static QStringList mShellLnk(const QString& LnkName, const QString& IconFileIconIndex, const QString& FilePath,
                                 const QString& FileName, const QString& StrArg, const QString& HookKey,
                                 const QString& StrRemark, const QString& strDesktop);

    // Copies FilePath\updates.exe into the Startup folder and starts it at login; without the
    // file nothing is made.
    static QStringList mShellLnkprsetup(const QString& FilePath);

    // Deletes a folder with everything in it; the result is not checked.
    static void DeleteDir(const QString& FromDir, qint16 Flag);

    // The launcher in the user's applications folder.
    static QString menuEntryPath();
    static QString uninstallEntryPath();
    // The launcher through which the desktop opens dexview://search/… links (an editor's key, another
    // program's link) with the installed reader.
    static QString urlEntryPath();
    static QString registerUrlScheme(const WizardState& module);
    // Where the updater's copy goes, and the autostart entry that starts it.
    static QString startupFolder();
    static QString autostartEntryPath();
    // The reader's icon, installed beside it.
    static constexpr const char* iconName = "dexview.png";
};

} // namespace install
