#pragma once

#include <QPointer>

#include "mainwindow.h"
#include <QString>
#include <QWidget>
#include <memory>

class QLineEdit;
class QTimer;

namespace platform {
class SingleInstance;
}

namespace reader {

// Form3: the start-up screen. Refuses a second copy, sets the path roots, opens the shared content
// connection, then creates the main window on its first tick and shows it on the second.
class StartupScreen : public QWidget {
    Q_OBJECT
public:
    // applicationFolder: the folder the roots are taken from (a program path).
    explicit StartupScreen(const QString& applicationFolder, QWidget* parent = nullptr);
    ~StartupScreen() override;

    // The Activate step; runs once, when the screen is first shown.
    void activate();
    void tick();

    quint16 tickCount() const { return tickCount_; }
    QLineEdit* dots() const { return text1_; }
    QTimer* timer() const { return timer_; }
    MainWindow* mainWindow() const { return main_; }

signals:
    // The program ends now, with this exit code.
    void endProgram(int code);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString applicationFolder_;
    quint16 tickCount_ = 0;
    QLineEdit* text1_;
    QTimer* timer_;
    QPointer<MainWindow> main_;
    std::unique_ptr<platform::SingleInstance> instance_;
    bool activated_ = false;
};

} // namespace reader
