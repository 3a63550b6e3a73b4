#pragma once

#include "copyprogress.h"
#include "installationrecord.h"
#include "page.h"

#include <QElapsedTimer>
#include <QList>
#include <QStringList>

class QLabel;
class QListWidget;
class QProgressBar;

namespace install {

class CopyEngine;

// The copy page: it copies the medium's content folder by folder off the interface thread, with the
// step list, the bars, the remaining time and the slide show; then the reader, the shortcuts and
// the start-up entry; and ends the installer. Cancel asks, and Yes hands over to the clean-up page.
class CopyPage : public Page {
    Q_OBJECT
public:
    static constexpr int width = 9000; // twips
    static constexpr int height = 6600;

    explicit CopyPage(WizardFrame* frame);
    ~CopyPage() override;

    void activate() override;

    // The copy: the content folder, then every folder of the medium's content folder.
    void gocopy(qint16 isatartcopy);
    // The cancel button.
    void cancelClicked();
    // The question before a reinstall replaces the installation in the folder.
    static QString reinstallText();
    // The slide for the bytes copied so far, and the step arrow moving one step down.
    void setnameview();
    void setibuttonview();

    qint16 copyPhase = 0;
    qint16 copyRunning = 0;
    qint16 closeLocked = -1;
    qint16 slideCounter = 0;
    qint16 remainingMinutes = 0;
    qint16 folderCount = 0;

    QString sourceContentFolder;
    QString targetContentFolder;
    // The new installation is put together here, beside the old one, and takes its place only once
    // it is whole: a cancel, a failure or a kill before that leaves the old installation as it was.
    QString stagingFolder() const;
    static constexpr const char* stagingName = "dexview.new";
    QString readerSource() const;
    QString readerTarget() const;
    QString slideFolder() const;
    QString databaseFolder() const;
    // The picture the slide show showed last ("" before the first).
    QString shownSlide() const { return shownSlide_; }

    QLabel* banner = nullptr;
    QList<QLabel*> Label1; // the step list, 0 to 10
    QList<QLabel*> Image2; // the arrows made so far
    QLabel* totalCaption = nullptr;
    QLabel* totalLabel = nullptr;
    QLabel* remainingLabel = nullptr;
    QProgressBar* ProgressBar1 = nullptr; // folders
    QProgressBar* ProgressBar2 = nullptr; // pulse
    QLabel* Picture1 = nullptr;           // slides
    QPushButton* cancelButton = nullptr;
    QPushButton* startButton = nullptr; // hidden
    QListWidget* Dir1 = nullptr;        // hidden
    QListWidget* File1 = nullptr;       // hidden

    CopyEngine& engine() { return *engine_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    enum class Outcome { Done, GiveUp, Ended };
    Outcome funmarkdir(const QString& pathstr, const QString& childpath);
    Outcome copyfileexe();
    void copynow();
    void folderCopied(int errorNumber);
    void finishCopy();
    void copyExtras();
    // Files under the record's or the uninstaller's name that are not ours stay unless the user
    // lets them be replaced: false when the user kept them (the installer ends).
    bool foreignFilesReplaced();
    // The user stopped before anything was copied: the clean-up page ends the installer.
    void abortBeforeCopy();
    // Until the user has closed the reader running from the destination: false when the user gave up.
    bool readerClosed();
    // The staged installation takes the old one's place, the user's records carried into it first.
    void putInPlace();
    // What this installation made, added to the record of the one it replaced.
    void writeRecord(const QStringList& links);
    void normaliseDatabaseFolder();
    void fatal(int errorNumber);
    // The Abort/Retry/Ignore question; false when the user chose Ignore (the installer ended).
    bool askRetry(const QString& text);
    void end();

    CopyEngine* engine_;
    CopyProgress progress_;
    QStringList folders_;
    int iscount_ = 0;
    bool questionOpen_ = false;
    bool pending_ = false;
    int pendingError_ = 0;
    QString shownSlide_;
    bool replacing_ = false;
    bool placed_ = false;
    QStringList personalAdded_;
    QList<qint64> folderBytes_;
    qint64 totalBytes_ = 0;
    qint64 doneBytes_ = 0;
    QElapsedTimer copyClock_;
    InstallationRecord previousRecord_;
};

} // namespace install
