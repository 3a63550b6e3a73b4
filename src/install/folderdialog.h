#pragma once

#include "page.h"

class QComboBox;
class QLineEdit;
class QListWidget;

namespace install {

// The folder dialog over the destination page: a drive list, a folder list, and new folders.
class FolderDialog : public Page {
    Q_OBJECT
public:
    explicit FolderDialog(WizardFrame* frame);

    void activate() override;

    QComboBox* Drive1 = nullptr;
    QListWidget* Dir1 = nullptr;
    QLineEdit* folderBox = nullptr; // disabled
    QPushButton* newFolderButton = nullptr;
    QPushButton* setButton = nullptr;
    QPushButton* cancelButton = nullptr;

    QString selectedFolder;
    QString selectedDrive;

    // "d:" selects drive D: (without the drive change's checks: the destination page's drive).
    void setDrive(const QString& drive);
    // The drive list's change, with the free-space check.
    void driveChanged();
    // Points the folder list at a folder; the folder change follows.
    void setFolder(const QString& path);
    QString folder() const { return folder_; }

    void newFolder();
    void setPath();
    void cancel();

private:
    // Points the folder list at a folder without choosing it.
    void showFolder(const QString& path);
    void fillFolders();
    void message(const QString& text);

    QString folder_;
};

} // namespace install
