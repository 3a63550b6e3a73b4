#pragma once

#include "bootstrap.h"

#include <QWidget>
#include <memory>

class QLabel;
class QListWidget;
class QTimer;

namespace platform {
class SingleInstance;
}

namespace setup {

// The bootstrap's splash window: it registers the components, stages the installer and, eleven
// ticks after the staging, starts it and ends the program. It takes no input and shows no message.
class FrmSetup : public QWidget {
    Q_OBJECT
public:
    static constexpr int tickInterval = 300;
    static constexpr int ticksBeforeInstaller = 10;

    // mediumFolder: the folder setup was started from (the application folder).
    explicit FrmSetup(QString mediumFolder, QWidget* parent = nullptr);
    ~FrmSetup() override;

    // Shows and loads the window and runs the start-up. False when another copy of setup runs: then
    // nothing was done and the program has ended.
    bool start();

    // The timer's handler; tests call it in place of waiting.
    void Timer1_Timer();

    // Points the hidden file list at a folder: it then lists that folder's files.
    void setFileListFolder(const QString& folder);

    const QString& mediumFolder() const { return mediumFolder_; }
    const QString& systemFolder() const { return systemFolder_; }
    const QString& componentFolderName() const { return componentFolderName_; }
    qint32 tickCount() const { return tickCount_; }
    bool hasEnded() const { return ended_; }

    QLabel* Label1 = nullptr;
    QListWidget* File1 = nullptr;
    QTimer* Timer1 = nullptr;

signals:
    // The program ends here: after a refused second start, or right after starting the installer.
    void programEnded();

private:
    bool load();
    void runStartup();
    void stageInstaller(const Bootstrap& bootstrap);
    QStringList listedFiles() const;
    void end();

    QString mediumFolder_;
    QString systemFolder_;
    QString componentFolderName_;
    qint32 tickCount_ = 0;
    bool ended_ = false;
    std::unique_ptr<platform::SingleInstance> instance_;
};

} // namespace setup
