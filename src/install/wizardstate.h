#pragma once

#include <QString>
#include <QStringList>

namespace install {

// The installer's constants and the state its pages share (one per process, owned by the frame).
class WizardState {
public:
    // Set once by initialise(); every page reads them.
    QString productName;
    QString productTitle;
    QString contentFolderName;
    QString mediumSubfolder;
    QString readerExe;
    double requiredSpace = 0;
    qint16 installMinutes = 0;
    QString floatWindowName;
    QString trayProgramName;
    QString uninstallName;

    // The installer's own folder (program path) and the medium it copies from.
    QString installerFolder;
    QString mediumFolder;
    QString targetFolder;
    QString shortcutChoices;
    qint16 installAborted = 0;

    // Folders the destination page created, outermost first: quitting removes those still empty.
    QStringList createdFolders;
    // What the copy page made in the destination, in order: the clean-up removes these and no more.
    QStringList installedPaths;

    void initialise();

    // The medium: the first line of "installpath.ini" in the installer folder; without that file,
    // the installer folder itself when it holds the medium's "dxlr".
    static QString findMedium(const QString& installerFolder);

    // A page picture below "res" of the installer folder.
    static QString picturePath(const QString& installerFolder, const QString& fileName);
    // The frame's background below "BMP", chosen by the screen's width in twips.
    static QString backgroundPath(const QString& installerFolder, int screenWidthTwips);

    // A drive path as a Linux user reads it: the folder it stands for beside it; the path alone when
    // its drive is not mapped.
    static QString shownPath(const QString& programPath);

    // "欢迎安装 " + product name: the caption of every page.
    QString pageCaption() const { return QStringLiteral("欢迎安装 ") + productName; }
    QString errorLogPath() const { return installerFolder + QStringLiteral("\\setuplogin.ini"); }
};

} // namespace install
