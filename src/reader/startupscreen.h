#pragma once

#include <QPointer>

#include "mainwindow.h"
#include <QString>
#include <QWidget>
#include <memory>

class QLineEdit;
class QTimer;

namespace platform {
class InstanceChannel;
class SingleInstance;
} // namespace platform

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

    // Looks text up once the main window is shown (at once when it is); a second start hands its
    // look-up to this one instead, and brings the window to the front.
    void lookUpWhenShown(const QString& text);
    // A request handed over by a second start: "show", or a dexview://search/ URL.
    void requestReceived(const QString& request);

signals:
    // The program ends now, with this exit code.
    void endProgram(int code);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void runPendingLookup();

    QString applicationFolder_;
    quint16 tickCount_ = 0;
    QLineEdit* text1_;
    QTimer* timer_;
    QPointer<MainWindow> main_;
    std::unique_ptr<platform::SingleInstance> instance_;
    platform::InstanceChannel* channel_ = nullptr;
    QString pendingLookup_;
    bool activated_ = false;
};

} // namespace reader
