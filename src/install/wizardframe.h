#pragma once

#include "page.h"
#include "wizardstate.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace platform {
class SingleInstance;
}

namespace install {

// The installer's frame: a maximised dark blue window behind the pages, one page shown at a time.
class WizardFrame : public QWidget {
    Q_OBJECT
public:
    // installerFolder: the folder the installer runs from (a program path).
    explicit WizardFrame(QString installerFolder, QWidget* parent = nullptr);
    ~WizardFrame() override;

    // The load: false when another installer runs (then nothing is shown and the program has ended).
    bool start();

    WizardState& module() { return module_; }
    Page* currentPage() const { return current_; }

    // Creates the named page, shows it centred and unloads the page shown so far.
    Page* showPage(const QString& name);
    // Shows a page while the current one is only hidden (the folder dialog over the destination page).
    Page* showOver(const QString& name);
    // Unloads the current page and shows again the page it was shown over.
    Page* returnToHidden();
    Page* hiddenPage() const { return hidden_; }

    // Ends the installer. Folders the destination page made and that are still empty go again.
    void endInstaller();
    bool hasEnded() const { return ended_; }

    QString backgroundPath() const { return backgroundPath_; }
    static int screenWidthTwips();

signals:
    void programEnded();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Page* create(const QString& name);
    void place(Page* page);
    void unload(Page* page);

    WizardState module_;
    QPointer<Page> current_;
    QPointer<Page> hidden_;
    QString backgroundPath_;
    QPixmap background_;
    bool ended_ = false;
    std::unique_ptr<platform::SingleInstance> instance_;
};

} // namespace install
