/*
 * Fills the installer's shared constants and derives the paths its pages need from the installer
 * folder: where the medium lies, how a program path is shown beside its host folder, and where
 * page pictures and the frame background sit. findMedium and shownPath catch every exception and
 * fall back to an empty string or to the path unchanged.
 */
#include "wizardstate.h"

#include "platform/files.h"
#include "platform/gbktextfile.h"
#include "platform/paths.h"
#include "store/layout.h"

namespace install {

void WizardState::initialise() {
    productName = QStringLiteral("dexview");
    productTitle = QStringLiteral("dexview 1.01");
    contentFolderName = store::layout::contentFolder;
    mediumSubfolder = QStringLiteral("dxlr");
    readerExe = QStringLiteral("dexview.exe");
    requiredSpace = 520;
    installMinutes = 10;
    shortcutChoices = QStringLiteral("yyyyyy");
    floatWindowName = QStringLiteral("Asp.net Dexlore浮动窗口");
    trayProgramName = QStringLiteral("Dexlore托盘程序");
    uninstallName = QStringLiteral("卸载 dexview");
}

QString WizardState::findMedium(const QString& installerFolder) {
    // A folder that already ends in a backslash, such as a drive root "D:\", gets no second
    // separator.
    const QString sep = installerFolder.endsWith(QLatin1Char('\\')) ? QString() : QStringLiteral("\\");
    try {
        const QStringList lines = platform::GbkTextFile::readLines(installerFolder + sep + "installpath.ini");
        // Only a first line that is not blank after trimming counts; an empty file or a blank
        // first line falls through to the "dxlr" check.
        if (!lines.isEmpty() && !lines.first().trimmed().isEmpty())
            return lines.first().trimmed();
    } catch (...) {
    }
    // Started from the medium itself (no bootstrap ran): the medium is where the installer lies.
    try {
        if (platform::files::folderExists(installerFolder + sep + "dxlr"))
            return installerFolder;
    } catch (...) {
    }
    return {};
}

QString WizardState::shownPath(const QString& programPath) {
    try {
        const QString host = platform::hostPath(programPath);
        if (host != programPath)
            return programPath + QStringLiteral("（") + host + QStringLiteral("）");
    } catch (...) {
    }
    return programPath;
}

QString WizardState::picturePath(const QString& installerFolder, const QString& fileName) {
    // A folder longer than three characters is taken to lack a trailing backslash; a root such as
    // "D:\" (length 3) already ends in one, so "res\" is appended directly.
    if (installerFolder.length() > 3)
        return installerFolder + QStringLiteral("\\res\\") + fileName;
    return installerFolder + QStringLiteral("res\\") + fileName;
}

QString WizardState::backgroundPath(const QString& installerFolder, int screenWidthTwips) {
    return installerFolder +
           (screenWidthTwips >= 19300 ? QStringLiteral("\\BMP\\301.JPG") : QStringLiteral("\\BMP\\302.JPG"));
}

} // namespace install
