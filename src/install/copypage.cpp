/*
 * Drives the copy step of the install wizard: it checks the target folder, makes a staging folder
 * inside it and copies the medium's content folders into staging one at a time through CopyEngine,
 * moving on each time folderCopied arrives. After the last folder, finishCopy stages the reader,
 * the other medium files and the installer, swaps staging into the target by renames, carries the
 * user's records and writes the installation record. Byte counts drive the remaining time and the
 * slide show, and each folder's step digit drives the arrows beside the step labels. Cancel pauses
 * the engine while its question is open, and a result that arrives meanwhile waits in pending_.
 * end removes staging unless the new installation was already put in place.
 */
#include "copypage.h"

#include "copyengine.h"
#include "destinationpath.h"
#include "errorlog.h"
#include "installationrecord.h"
#include "installpictures.h"
#include "shortcuts.h"
#include "userdata.h"
#include "wizardframe.h"
#include "wizardstate.h"

#include "platform/fileerror.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/singleinstance.h"
#include "store/layout.h"
#include "widgets/dialogs.h"
#include "widgets/pictures.h"
#include "widgets/steps.h"
#include "widgets/twipsgeometry.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace install {

namespace {

// Orange marks the step being installed and grey a finished one, as setibuttonview applies them.
const QColor orange(0xff, 0x80, 0x00);
const QColor grey(0x80, 0x80, 0x80);
const QString readError = QStringLiteral("文件读取错误，请检查安装文件是否正确！！");
// The folder of personal code: the user's own database and files, never overwritten.
const QString& personalFolder = store::layout::personalFolder;

// The Abort/Retry/Ignore text of a file error, or nothing for an error the step gives up on.
QString retryText(int number) {
    // Six errors share the read message. Any other number yields an empty string, which
    // folderCopied turns into fatal and funmarkdir and copyfileexe into GiveUp.
    switch (number) {
    case platform::BadFileName:
    case platform::FileNotFound:
    case platform::DeviceIoError:
    case platform::DeviceUnavailable:
    case platform::PermissionDenied:
    case platform::DiskNotReady:
        return readError;
    case platform::FileAlreadyExists:
        return QStringLiteral("文件已存在，请删除后继续安装！！");
    case platform::DiskFull:
        return QStringLiteral("磁盘空间不足，请清理磁盘后选择“重试”，继续安装！！");
    default:
        return {};
    }
}

void colour(QLabel* label, const QColor& c) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, c);
    label->setPalette(p);
}

// Copies the files of a folder that the target lacks, and its subfolders likewise; added gets the
// files and folders it made.
void copyMissing(const QString& source, const QString& target, QStringList& added) {
    // An existing target folder is kept as it is and not listed in added; an existing file is
    // never replaced, whatever its content. Each folder is listed before the files and subfolders
    // made in it.
    if (!platform::files::folderExists(target)) {
        platform::files::createFolder(target);
        added << target;
    }
    for (const QString& name : platform::files::listFiles(source)) {
        if (!platform::files::exists(target + "\\" + name)) {
            platform::files::copyFile(source + "\\" + name, target + "\\" + name);
            platform::files::setNormalAttributes(target + "\\" + name);
            added << target + "\\" + name;
        }
    }
    for (const QString& name : platform::files::listFolders(source))
        copyMissing(source + "\\" + name, target + "\\" + name, added);
}

} // namespace

CopyPage::CopyPage(WizardFrame* frame)
    : Page(frame, QStringLiteral("frm_starts"), width, height), engine_(new CopyEngine) {
    QPalette navy = palette();
    navy.setColor(QPalette::Window, QColor(0x10, 0x2a, 0x6b));
    navy.setColor(QPalette::WindowText, Qt::white);
    setPalette(navy);
    banner = addPicture(QStringLiteral("top.jpg"), 0, 0, width, 1200);

    static const QStringList steps = {
        QStringLiteral("安装技术中心"), QStringLiteral("安装实例中心"), QStringLiteral("安装项目中心"),
        QStringLiteral("安装方案中心"), QStringLiteral("安装视频中心"), QStringLiteral("安装界面中心"),
        QStringLiteral("安装查询中心"), QStringLiteral("安装源码中心"), QStringLiteral("安装编程工具集"),
        QStringLiteral("安装辅助词典"), QStringLiteral("进行系统配置")};
    const int labelHeight = 240;
    for (int i = 0; i < steps.size(); ++i) {
        // Labels stack downwards: the first at 1380 twips, each next one 240 plus 95 below the
        // previous top, so the second sits at 1715.
        const int top = i == 0 ? 1380 : widgets::TwipsGeometry::top(Label1[i - 1]) + labelHeight + 95;
        QLabel* label = addLabel(QStringLiteral("Label1(%1)").arg(i), steps[i], 600, top, 2200, labelHeight, 9, true);
        colour(label, Qt::white);
        Label1 << label;
    }
    // Only the first arrow is made here; setibuttonview clones its picture for each later step.
    auto* arrow = new QLabel(this);
    arrow->setObjectName(QStringLiteral("Image2(0)"));
    arrow->setPixmap(widgets::Pictures::get(InstallPictures::Arrow));
    widgets::TwipsGeometry::set(arrow, 240, 1380, 300, 240);
    arrow->hide();
    Image2 << arrow;

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    widgets::TwipsGeometry::set(Picture1, 3000, 1380, 5760, 3480);
    Picture1->setScaledContents(true);
    Picture1->hide();

    totalCaption = addLabel(QStringLiteral("Label2"), QStringLiteral("安装时间："), 3000, 5000, 1000, 240);
    totalLabel = addLabel(QStringLiteral("Label4"), {}, 4000, 5000, 1200, 240);
    totalCaption->hide();
    totalLabel->hide();
    // Label5 takes the spot of the hidden Label2, so only the remaining time is shown there.
    addLabel(QStringLiteral("Label5"), QStringLiteral("剩余时间："), 3000, 5000, 1000, 240);
    remainingLabel = addLabel(QStringLiteral("Label3"), {}, 4000, 5000, 1500, 240);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    widgets::TwipsGeometry::set(ProgressBar1, 3000, 5340, 5760, 240);
    // The second bar stays hidden until gocopy shows it with a maximum of 5.
    ProgressBar2 = new QProgressBar(this);
    ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
    ProgressBar2->setTextVisible(false);
    widgets::TwipsGeometry::set(ProgressBar2, 3000, 5640, 5760, 120);
    ProgressBar2->hide();

    backButton = addButton(QStringLiteral("backButton"), QStringLiteral("上一步(&B)"), 6180, 6000);
    // The page is dark: a light desktop button stood out on it.
    backButton->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; background-color: #1d3f8f; border: 1px solid #6f8fd0; padding: 2px; }"
        "QPushButton:hover { background-color: #2a52b0; }"
        "QPushButton:disabled { color: #8497c8; border-color: #3b5aa3; background-color: #183679; }"));
    cancelButton = addButton(QStringLiteral("cancelButton"), {}, 7545, 6000);
    cancelButton->setIcon(widgets::Pictures::get(InstallPictures::CancelButton));
    cancelButton->setIconSize(cancelButton->size());
    cancelButton->setFlat(true);
    cancelButton->setToolTip(QStringLiteral("取消安装"));
    startButton = addButton(QStringLiteral("startButton"), QStringLiteral("开始"), 0, 6000);
    startButton->hide();
    // Dir1 and File1 are hidden working lists: Dir1 holds the content folder names with its
    // current row following iscount_, and File1 holds the database folder's files for
    // normaliseDatabaseFolder.
    Dir1 = new QListWidget(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->hide();
    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    File1->hide();

    totalLabel->setText(QString::number(module().installMinutes) + QStringLiteral(" 分钟"));
    remainingLabel->setText(CopyProgress::remainingText(-1));
    connect(cancelButton, &QPushButton::clicked, this, widgets::guarded([this] { cancelClicked(); }));
    // The signal's source argument is dropped; the page knows which folder ended from iscount_.
    connect(engine_, &CopyEngine::folderCopied, this,
            [this](int errorNumber) noexcept { widgets::tryStep([&] { folderCopied(errorNumber); }); });
}

// The engine's destructor stops and joins its thread, so a copy in flight ends before the page is
// gone.
CopyPage::~CopyPage() {
    delete engine_;
}

QString CopyPage::readerSource() const {
    return module().mediumFolder + "\\" + module().mediumSubfolder + "\\" + module().readerExe;
}
QString CopyPage::readerTarget() const {
    return module().targetFolder + "\\" + module().readerExe;
}
QString CopyPage::slideFolder() const {
    // A medium folder of three characters or fewer, such as a drive root D:\, is used as it
    // stands; a longer one gets a trailing backslash before slide paths are appended.
    return module().mediumFolder.length() > 3 ? module().mediumFolder + "\\" : module().mediumFolder;
}

// The trailing backslash lets normaliseDatabaseFolder append a bare file name.
QString CopyPage::databaseFolder() const {
    return store::layout::programPath(targetContentFolder,
                                      store::layout::belowContentFolder(store::layout::mainDatabaseFolder)) +
           "\\";
}

// copyPhase 11 marks the copy as running for cancelClicked, and closeLocked 0 makes closeEvent
// refuse to close unless the install was aborted.
void CopyPage::activate() {
    copyPhase = 0;
    closeLocked = -1;
    slideCounter = 0;
    copyPhase = 11;
    backButton->setEnabled(false);
    startButton->setEnabled(false);
    closeLocked = 0;
    // The page paints first; the copy follows on the next turn of the event loop.
    QTimer::singleShot(0, this, widgets::guarded([this] { gocopy(0); }));
}

// The steps run in order: list the content folders, make sure the reader is not running from the
// target, recover an interrupted swap, confirm foreign files and a reinstall, clear old staging,
// create staging and its content folder, measure the bytes, then start the first folder.
// isatartcopy only sets the bar's starting value.
void CopyPage::gocopy(qint16 isatartcopy) {
    if (module().installAborted == -1 || frame()->hasEnded())
        return;
    try {
        targetContentFolder = module().targetFolder + "\\" + module().contentFolderName;
        sourceContentFolder =
            module().mediumFolder + "\\" + module().mediumSubfolder + "\\" + module().contentFolderName;
        folders_ = platform::files::listFolders(sourceContentFolder);
        Dir1->clear();
        Dir1->addItems(folders_);
        // The maximum is at least 1 so the bar stays valid for a medium with no content folders;
        // copynow then goes straight to finishCopy.
        ProgressBar1->setMaximum(std::max<int>(1, int(folders_.size())));
        ProgressBar2->show();
        ProgressBar2->setMaximum(5);
        ProgressBar2->setValue(ProgressBar2->minimum());
        // copyRunning is -1 while the copy runs; cancelClicked sets it to 0 while its question is
        // open.
        copyRunning = -1;
        if (!readerClosed())
            return;
        // A reinstall killed in the middle of its swap: the content gets its name back first.
        UserData::recover(module().targetFolder, InstallationRecord::read(module().targetFolder).made);
        if (!foreignFilesReplaced())
            return;
        replacing_ = platform::files::folderExists(targetContentFolder);
        if (replacing_) {
            // The old content goes only when the new one takes its place.
            ErrorLog::append(module().errorLogPath(), platform::PathFileAccessError);
            if (widgets::Dialogs::message(reinstallText(), module().productName, widgets::Dialogs::Buttons::OkCancel,
                                          this) != widgets::Dialogs::Answer::Ok) {
                abortBeforeCopy();
                return;
            }
        }
        // What a killed run left half made.
        if (platform::files::folderExists(stagingFolder()))
            Shortcuts::DeleteDir(stagingFolder(), 16);
        // Staging is made first, then the content folder inside it; only Ended stops here, as end
        // has then already run.
        if (funmarkdir(module().targetFolder, stagingFolder()) == Outcome::Ended)
            return;
        if (funmarkdir(stagingFolder(), stagingFolder() + "\\" + module().contentFolderName) == Outcome::Ended)
            return;
        folderCount = qint16(folders_.size());
        // The bytes to copy, folder by folder: the remaining time and the slide show follow them.
        folderBytes_.clear();
        totalBytes_ = 0;
        doneBytes_ = 0;
        // Sizes include hidden files in every subfolder, read through host paths; folderBytes_
        // keeps the order of folders_ so that folderCopied can add the size at iscount_.
        for (const QString& name : folders_) {
            qint64 bytes = 0;
            QDirIterator it(platform::hostPath(sourceContentFolder + "\\" + name), QDir::Files | QDir::Hidden,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                it.next();
                bytes += it.fileInfo().size();
            }
            folderBytes_ << bytes;
            totalBytes_ += bytes;
        }
        copyClock_.start();
        ProgressBar1->setValue(isatartcopy);
        iscount_ = 0;
        copynow();
    } catch (const platform::FileError& e) {
        fatal(e.number());
    } catch (...) {
        fatal(5);
    }
}

QString CopyPage::stagingFolder() const {
    return module().targetFolder + "\\" + QLatin1String(stagingName);
}

// Loops while a dexview instance runs from the target folder, compared by absolute path; one
// running from elsewhere does not block. OK asks again and Cancel aborts. It is called before the
// copy and again before putInPlace, since the reader could be started meanwhile.
bool CopyPage::readerClosed() {
    const QString folder = QFileInfo(platform::hostPath(module().targetFolder)).absoluteFilePath();
    for (;;) {
        const QString running = platform::SingleInstance::runningProgram(QStringLiteral("dexview"));
        if (running.isEmpty() || QFileInfo(running).absolutePath() != folder)
            return true;
        const auto answer = widgets::Dialogs::message(
            module().productName + QStringLiteral("正在从安装文件夹运行，安装程序不能替换它的文件。\r\n请先退出") +
                module().productName + QStringLiteral("，然后单击“确定”继续安装；单击“取消”退出安装。"),
            module().productName, widgets::Dialogs::Buttons::OkCancel, this);
        if (answer != widgets::Dialogs::Answer::Ok) {
            abortBeforeCopy();
            return false;
        }
    }
}

bool CopyPage::foreignFilesReplaced() {
    WizardState& m = module();
    const QStringList foreign = InstallationRecord::foreignFiles(m.targetFolder, m.contentFolderName);
    // The previous record is read only when its own file is not among the foreign files, so
    // writeRecord never merges a record of doubtful origin.
    if (!foreign.contains(InstallationRecord::path(m.targetFolder)))
        previousRecord_ = InstallationRecord::read(m.targetFolder);
    if (foreign.isEmpty())
        return true;
    QStringList shown;
    for (const QString& path : foreign)
        shown << WizardState::shownPath(path);
    const auto answer = widgets::Dialogs::message(
        QStringLiteral("安装文件夹中已有以下同名文件，安装程序不能确认它们是") + m.productName +
            QStringLiteral("的文件：\r\n") + shown.join(QStringLiteral("\r\n")) +
            QStringLiteral("\r\n单击“确定”替换它们，继续安装；单击“取消”保留它们，退出安装。"),
        m.productName, widgets::Dialogs::Buttons::OkCancel, this);
    if (answer == widgets::Dialogs::Answer::Ok)
        return true;
    abortBeforeCopy();
    return false;
}

QString CopyPage::reinstallText() {
    return QStringLiteral("文件已经存在，安装程序将删除这些文件，然后继续安装！！\r\n"
                          "您的收藏、心得、阅读历史和设置将保留。单击“确定”继续安装；单击“取消”退出安装。");
}

// installAborted -1 makes gocopy, copynow and folderCopied return at once and lets closeEvent
// accept the close; the frm_delfile page takes over.
void CopyPage::abortBeforeCopy() {
    module().installAborted = -1;
    engine_->stop();
    closeLocked = -1;
    frame()->showPage(QStringLiteral("frm_delfile"));
}

void CopyPage::copynow() {
    if (frame()->hasEnded() || module().installAborted == -1)
        return;
    if (iscount_ >= folderCount) {
        finishCopy();
        return;
    }
    // The loop ends at 5, the maximum, so the second bar is full after each start; for iscount_
    // above 5 it is left as it is.
    for (int j = iscount_; j <= 5; ++j)
        ProgressBar2->setValue(j);
    if (iscount_ == 0)
        setnameview();
    Dir1->setCurrentRow(iscount_);
    // Each folder arrives under its own name in the staging content folder. A Retry calls copynow
    // again with the same iscount_, and the folder is copied over what already arrived.
    engine_->copyFolder(sourceContentFolder + "\\" + folders_[iscount_],
                        stagingFolder() + "\\" + module().contentFolderName);
}

void CopyPage::folderCopied(int errorNumber) {
    // The cancel question holds the copy; its answer decides what comes next.
    if (questionOpen_) {
        pending_ = true;
        pendingError_ = errorNumber;
        return;
    }
    // A stopped result is left to whoever stopped the copy.
    if (frame()->hasEnded() || module().installAborted == -1 || errorNumber == CopyEngine::stopped)
        return;
    if (errorNumber != 0) {
        // A file that cannot be read is named, and the folder is copied again on Retry.
        const QString text = retryText(errorNumber);
        if (text.isEmpty()) {
            fatal(errorNumber);
            return;
        }
        ErrorLog::append(module().errorLogPath(), errorNumber);
        // askRetry returns true for Abort and Retry alike, so both copy the folder again; only
        // Ignore ends the install.
        if (askRetry(text + QStringLiteral("\r\n") + engine_->failedPath()))
            copynow();
        return;
    }
    // The name is read before iscount_ moves on, so it belongs to the folder that just ended.
    const QString name = folders_[iscount_];
    doneBytes_ += folderBytes_.value(iscount_);
    ++iscount_;
    ProgressBar1->setValue(iscount_);
    const qint64 seconds = CopyProgress::remainingSeconds(copyClock_.elapsed(), doneBytes_, totalBytes_);
    // Seconds become minutes rounded up and clamped to the qint16 range: 61 gives 2, 60 gives 1
    // and any value from -59 to 0 gives 0.
    remainingMinutes = qint16(std::clamp<qint64>((seconds + 59) / 60, 0, 32767));
    remainingLabel->setText(CopyProgress::remainingText(seconds));
    setnameview();
    const int digit = CopyProgress::stepDigit(name);
    if (digit < 0) {
        // A content folder is named by ten digits; anything else is not this product's medium.
        fatal(13);
        return;
    }
    // folderDone decides whether the digit moves the arrows on; setibuttonview then reads the step
    // from progress_.
    if (progress_.folderDone(digit))
        setibuttonview();
    copynow();
}

// copyPhase 100 makes cancelClicked ignore the button, while closeLocked keeps refusing a close.
// An Ended outcome of copyfileexe means end already ran; GiveUp carries on with the rest.
void CopyPage::finishCopy() {
    copyPhase = 100;
    try {
        if (copyfileexe() == Outcome::Ended)
            return;
        copyExtras();
        if (!readerClosed())
            return;
        putInPlace();
        // placed_ stops end from deleting staging once the swap began, since staging then holds
        // the replaced installation.
        placed_ = true;
        QStringList links = Shortcuts::setkjfslink(module());
        links << Shortcuts::mShellLnkprsetup(module().targetFolder);
        widgets::tryStep([&] { writeRecord(links); });
        ProgressBar1->setValue(ProgressBar1->maximum());
        // The database files are normalised after the page is hidden, and the completion message
        // shows only for a run that was not aborted.
        hide();
        normaliseDatabaseFolder();
    } catch (const platform::FileError& e) {
        fatal(e.number());
        return;
    }
    if (module().installAborted != -1)
        widgets::Dialogs::message(module().productName + QStringLiteral("安装完成!"));
    end();
}

void CopyPage::putInPlace() {
    WizardState& m = module();
    const QString staging = stagingFolder();
    // The user's records go into the new installation while the old one is still whole. Notes that
    // cannot be carried are kept aside for the next run rather than lost with the old content.
    const QString origin = UserData::origin(m.targetFolder);
    bool carried = true;
    if (!origin.isEmpty())
        carried = widgets::tryStep([&] { UserData::carry(origin, staging); });
    if (!carried && origin == m.targetFolder)
        UserData::save(m.targetFolder);

    // The content first: it holds the user's records. Each step is one rename, so a kill between
    // two leaves every part whole, either the old one or the new one.
    QStringList names = platform::files::listFolders(staging) + platform::files::listFiles(staging);
    // Both names are removed before being put at the front, so every name moves once: content
    // first, reader second, then the rest in listing order.
    names.removeAll(m.contentFolderName);
    names.removeAll(m.readerExe);
    names.prepend(m.readerExe);
    names.prepend(m.contentFolderName);
    for (const QString& name : names) {
        const QString from = staging + "\\" + name;
        const QString to = m.targetFolder + "\\" + name;
        if (!platform::files::exists(from))
            continue;
        // A file is replaced in one rename on any file system; a folder is swapped.
        if (platform::files::folderExists(from) && platform::files::exists(to))
            platform::files::exchange(from, to);
        else
            platform::files::rename(from, to);
        // installedPaths keeps each target path once, whatever a previous attempt added.
        if (!m.installedPaths.contains(to))
            m.installedPaths << to;
    }
    // The staging folder now holds what was replaced.
    m.installedPaths.removeAll(staging);
    m.installedPaths.removeAll(staging + "\\" + m.contentFolderName);
    m.installedPaths.removeAll(staging + "\\" + m.readerExe);
    widgets::tryStep([&] { platform::files::deleteFolder(staging); });
    // A kept copy of the user's records is removed only once it was carried successfully.
    if (carried && origin == UserData::keepFolder(m.targetFolder))
        widgets::tryStep([&] { platform::files::deleteFolder(origin); });

    // The personal code folder is the user's: only what it lacks is added, file by file.
    const QString personal = m.mediumFolder + "\\" + m.mediumSubfolder + "\\" + personalFolder;
    if (platform::files::folderExists(personal)) {
        const QString target = m.targetFolder + "\\" + personalFolder;
        const bool existed = platform::files::folderExists(target);
        widgets::tryStep([&] { copyMissing(personal, target, personalAdded_); });
        if (!existed)
            m.installedPaths << target;
    }
}

void CopyPage::writeRecord(const QStringList& links) {
    WizardState& m = module();
    InstallationRecord record;
    const QString folder = m.targetFolder + "\\";
    // Paths become relative with forward slashes; a path outside the target yields an empty string
    // and is dropped. Example: with target C:\X, C:\X\content\a becomes content/a.
    const auto relative = [&](const QString& path) {
        return path.startsWith(folder) ? path.mid(folder.size()).replace(QLatin1Char('\\'), QLatin1Char('/'))
                                       : QString();
    };
    const QString personal = m.targetFolder + "\\" + personalFolder;
    for (const QString& path : m.installedPaths)
        if (path != personal && !relative(path).isEmpty())
            record.made << relative(path);
    record.links = links;
    // Folders created for the target path are kept as host paths, except those ending in the
    // staging name.
    for (const QString& created : m.createdFolders)
        if (!created.endsWith(QLatin1String(stagingName)))
            record.created << platform::hostPath(created);
    for (const QString& path : personalAdded_)
        if (!relative(path).isEmpty())
            record.personal << relative(path);
    // previousRecord_ is filled only by foreignFilesReplaced, and only when the old record file
    // was not foreign.
    record.merge(previousRecord_);
    record.write(m.targetFolder);
}

void CopyPage::copyExtras() {
    // Everything else the reader reads beside its content folder: its icon, the home document.
    // They are staged with the content and take their places with it.
    const QString mediumReader = module().mediumFolder + "\\" + module().mediumSubfolder;
    // Names are compared case-insensitively, so these are skipped in any letter case; the content,
    // reader and personal folder are handled by their own steps.
    const QStringList skipped = {module().contentFolderName, QStringLiteral("dll"), module().readerExe, personalFolder};
    widgets::tryStep([&] {
        for (const QString& name : platform::files::listFolders(mediumReader)) {
            if (skipped.contains(name, Qt::CaseInsensitive))
                continue;
            widgets::tryStep([&] {
                // copyNow runs here on this page's thread, not on the engine's worker, and its
                // error number becomes a FileError naming the staged path; each folder and file
                // has its own tryStep.
                if (int error = engine_->copyNow(mediumReader + "\\" + name, stagingFolder()))
                    throw platform::FileError(error, stagingFolder() + "\\" + name);
            });
        }
        for (const QString& name : platform::files::listFiles(mediumReader)) {
            if (skipped.contains(name, Qt::CaseInsensitive))
                continue;
            widgets::tryStep([&] {
                const QString target = stagingFolder() + "\\" + name;
                platform::files::copyFile(mediumReader + "\\" + name, target);
                platform::files::setNormalAttributes(target);
            });
        }
    });
    // The uninstaller is the installer itself, started from the installation folder.
    widgets::tryStep([&] {
        const QString installer = module().installerFolder + QStringLiteral("\\install.exe");
        if (!platform::files::exists(installer))
            return;
        // The installer is staged under the program name the installation record uses, executable
        // by everyone and writable by its owner only.
        const QString target = stagingFolder() + "\\" + QLatin1String(InstallationRecord::programName);
        platform::files::copyFile(installer, target);
        QFile::setPermissions(platform::hostPath(target), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                              QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                              QFile::ExeOther);
    });
}

void CopyPage::normaliseDatabaseFolder() {
    File1->clear();
    widgets::tryStep([&] { File1->addItems(platform::files::listFiles(databaseFolder())); });
    for (int i = 0; i < File1->count(); ++i) {
        // Events are processed between files so the window keeps painting through a long database
        // folder.
        QCoreApplication::processEvents();
        widgets::tryStep([&] { platform::files::setNormalAttributes(databaseFolder() + File1->item(i)->text()); });
        QCoreApplication::processEvents();
    }
}

// pathstr is unused; every attempt creates childpath. An existing folder is deleted and created
// again; if it still exists after deletion, a PathFileAccessError goes up to gocopy's handler,
// which calls fatal.
CopyPage::Outcome CopyPage::funmarkdir(const QString& pathstr, const QString& childpath) {
    Q_UNUSED(pathstr);
    for (;;) {
        try {
            platform::files::createFolder(childpath);
            module().installedPaths << childpath;
            return Outcome::Done;
        } catch (const platform::FileError& e) {
            // The file layer calls an existing folder 58; to this handler it is 75.
            const int number = e.number() == platform::FileAlreadyExists ? platform::PathFileAccessError : e.number();
            ErrorLog::append(module().errorLogPath(), number);
            switch (number) {
            case platform::PathFileAccessError:
                widgets::Dialogs::message(QStringLiteral("文件已经存在，安装程序将删除这些文件，然后继续安装！！"),
                                          module().productName, widgets::Dialogs::Buttons::Ok, this);
                Shortcuts::DeleteDir(childpath, 16);
                if (platform::files::exists(childpath))
                    throw platform::FileError(platform::PathFileAccessError, childpath);
                continue;
            case platform::PathNotFound:
                widgets::Dialogs::message(QStringLiteral("文件已经存在，删除后安装吗！！"), module().productName,
                                          widgets::Dialogs::Buttons::Ok, this);
                Shortcuts::DeleteDir(childpath, 16);
                // createAll makes every missing level of the path, and those levels go into
                // createdFolders for the installation record.
                module().createdFolders << DestinationPath::createAll(childpath);
                module().installedPaths << childpath;
                return Outcome::Done;
            default: {
                const QString text = retryText(number);
                if (text.isEmpty())
                    return Outcome::GiveUp;
                if (!askRetry(text))
                    return Outcome::Ended;
                continue;
            }
            }
        }
    }
}

CopyPage::Outcome CopyPage::copyfileexe() {
    for (;;) {
        try {
            const QString staged = stagingFolder() + "\\" + module().readerExe;
            // The reader is staged beside the content and takes its place with it in putInPlace.
            platform::files::copyFile(readerSource(), staged);
            // Whatever the medium's file was, the installed reader can be run and replaced by its user.
            QFile::setPermissions(platform::hostPath(staged), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                                  QFile::ReadUser | QFile::WriteUser | QFile::ExeUser |
                                                                  QFile::ReadGroup | QFile::ExeGroup |
                                                                  QFile::ReadOther | QFile::ExeOther);
            return Outcome::Done;
        } catch (const platform::FileError& e) {
            // The log keeps the original number, while the message uses the mapped one.
            ErrorLog::append(module().errorLogPath(), e.number());
            // For the reader's copy a missing path is a reading error too.
            const int number = e.number() == platform::PathFileAccessError || e.number() == platform::PathNotFound
                                   ? platform::FileNotFound
                                   : e.number();
            const QString text = retryText(number);
            if (text.isEmpty())
                return Outcome::GiveUp;
            if (!askRetry(text + QStringLiteral("\r\n") + WizardState::shownPath(e.path())))
                return Outcome::Ended;
        }
    }
}

// Ignore ends the installer through end and returns false; Abort and Retry both return true, and
// every caller then tries again.
bool CopyPage::askRetry(const QString& text) {
    const auto answer =
        widgets::Dialogs::message(text, module().productName, widgets::Dialogs::Buttons::AbortRetryIgnore, this);
    if (answer == widgets::Dialogs::Answer::Ignore) {
        end();
        return false;
    }
    return true;
}

void CopyPage::fatal(int errorNumber) {
    // Once the frame ended, a later error shows no second message.
    if (frame()->hasEnded())
        return;
    engine_->stop();
    ErrorLog::append(module().errorLogPath(), errorNumber);
    widgets::Dialogs::message(QStringLiteral("安装出现严重错误，将退出安装！！"), {}, widgets::Dialogs::Buttons::Ok,
                              this);
    end();
}

void CopyPage::end() {
    // closeLocked -1 lets closeEvent accept the window's close once the frame ends it.
    closeLocked = -1;
    // A run that ends before its installation took its place leaves the old one as it was.
    if (!placed_ && !module().targetFolder.isEmpty() && platform::files::folderExists(stagingFolder())) {
        // The engine is stopped and its queue drained first, so no worker job is still writing
        // into the staging folder being deleted.
        engine_->stop();
        engine_->wait();
        widgets::tryStep([&] { platform::files::deleteFolder(stagingFolder()); });
    }
    frame()->endInstaller();
}

void CopyPage::setnameview() {
    // One slide for each twelfth of the bytes: the show keeps pace with the copy.
    const int n = CopyProgress::slideFor(doneBytes_, totalBytes_);
    if (!shownSlide_.isEmpty() && n == slideCounter)
        return;
    slideCounter = qint16(n);
    shownSlide_ = slideFolder() + QStringLiteral("bmp\\%1.bmp").arg(201 + n);
    widgets::tryStep([&] {
        QPixmap slide(platform::hostPath(shownSlide_));
        Picture1->setPixmap(slide);
    });
    Picture1->show();
}

void CopyPage::setibuttonview() {
    const int step = progress_.arrowStep();
    if (step < 0)
        return;
    // Step 0 shows the arrow made in the constructor. Every later step clones it below the last
    // arrow, its top being that arrow's top plus its height plus 105, so the second sits at 1725;
    // steps must come in order for arrows to line up with Label1.
    if (step == 0) {
        Image2[0]->show();
        colour(Label1[0], orange);
        return;
    }
    auto* arrow = new QLabel(this);
    arrow->setObjectName(QStringLiteral("Image2(%1)").arg(step));
    arrow->setPixmap(Image2[0]->pixmap());
    const QRect first = widgets::TwipsGeometry::get(Image2[0]);
    widgets::TwipsGeometry::set(arrow, first.x(), widgets::TwipsGeometry::top(Image2.last()) + first.height() + 105,
                                first.width(), first.height());
    arrow->show();
    Image2 << arrow;
    colour(Label1[step], orange);
    colour(Label1[step - 1], grey);
}

void CopyPage::cancelClicked() {
    // While its question is open the engine is paused before its next file or folder, and a folder
    // that ends meanwhile is held in pending_. No resumes and replays that result; Yes aborts,
    // stops the engine and waits for its job before showing frm_delfile. Phases other than 11 and
    // 0 ignore the button.
    if (copyPhase == 11) {
        copyRunning = 0;
        engine_->pause();
        questionOpen_ = true;
        const auto answer = widgets::Dialogs::message(QStringLiteral("确实要退出安装吗？"), module().productName,
                                                      widgets::Dialogs::Buttons::YesNo, this);
        questionOpen_ = false;
        if (answer != widgets::Dialogs::Answer::Yes) {
            copyRunning = -1;
            engine_->resume();
            if (pending_) {
                pending_ = false;
                folderCopied(pendingError_);
            }
            return;
        }
        module().installAborted = -1;
        engine_->stop();
        engine_->wait();
        closeLocked = -1;
        frame()->showPage(QStringLiteral("frm_delfile"));
    } else if (copyPhase == 0) {
        askQuit();
    }
}

void CopyPage::closeEvent(QCloseEvent* event) {
    if (frame()->hasEnded()) {
        event->accept();
        return;
    }
    // closeLocked 0 covers the copy and its finish: the window closes then only after an abort. In
    // phase 0 the user is asked, and any other case closes.
    if (closeLocked == 0) {
        if (module().installAborted == -1)
            event->accept();
        else
            event->ignore();
        return;
    }
    if (copyPhase == 0) {
        event->ignore();
        if (widgets::Dialogs::message(QStringLiteral("确实要退出安装吗？"), module().productName,
                                      widgets::Dialogs::Buttons::YesNo, this) == widgets::Dialogs::Answer::Yes) {
            copyRunning = 0;
            end();
        }
        return;
    }
    event->accept();
}

} // namespace install
