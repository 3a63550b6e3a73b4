#pragma once

#include "controls.h"
#include "state.h"

#include <QWidget>
#include <memory>

namespace jet {
class Recordset;
}

namespace reader {

class BusyIndicator;
class Layout;
class ModuleSwitch;
class SettingsFiles;
class StartupSteps;
class TreeBuilders;

// frmmain: owns the controls and the shared state and hands each control's events to the unit
// that handles them.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    Controls ui;
    State st;
    std::unique_ptr<jet::Recordset> mainRecords;
    std::unique_ptr<jet::Recordset> auxRecords;

    StartupSteps& startup() { return *startup_; }
    ModuleSwitch& modules() { return *modules_; }
    SettingsFiles& settings() { return *settings_; }
    Layout& layout() { return *layout_; }
    BusyIndicator& busy() { return *busy_; }
    TreeBuilders& trees() { return *trees_; }

    // The form's Initialize and Load steps, run once by the start-up screen's first tick.
    void initializeForm();
    void loadForm();

signals:
    // The program must end now (the unload step or a fatal start-up failure).
    void endProgram();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void connectControls();

    std::unique_ptr<StartupSteps> startup_;
    std::unique_ptr<ModuleSwitch> modules_;
    std::unique_ptr<SettingsFiles> settings_;
    std::unique_ptr<Layout> layout_;
    std::unique_ptr<BusyIndicator> busy_;
    std::unique_ptr<TreeBuilders> trees_;
    bool unloaded_ = false;
    bool resizing_ = false;
    bool resizeAgain_ = false;
};

} // namespace reader
