#pragma once

#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace install {

// What the uninstaller shows while it removes an installation: what it is removing and how far it
// has come. It takes no input; a removal that is stopped is finished by the next run.
class UninstallWindow : public QWidget {
    Q_OBJECT
public:
    explicit UninstallWindow(const QString& productName);

    // One step of the removal; lets the window paint now and then.
    void step(const QString& hostPath, int done, int total);

    QLabel* currentLabel = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QElapsedTimer sincePaint_;
};

} // namespace install
