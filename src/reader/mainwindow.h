/*
 * Declares the main form, which keeps the controls (ui) and the shared State (st) in public fields
 * and owns each unit class, such as ModuleSwitch, Viewer or the search units, through a private
 * unique_ptr. Units reach the controls, the state, the recordsets and each other through the form:
 * ModuleSwitch, for instance, reads and writes w_.ui and w_.st and calls w_.trees(), w_.keyData()
 * and w_.windowLayout(). The Qt event overrides handle resizing, closing and keys for the whole
 * form.
 */
#pragma once

#include "controls.h"
#include "state.h"

#include <QWidget>
#include <memory>

namespace jet {
class Recordset;
}

namespace reader {

class AutoRun;
class AutoScroll;
class BusyIndicator;
class EntryPoints;
class Favourites;
class Highlighting;
class WindowLayout;
class ModuleSwitch;
class Notes;
class Router;
class SettingsFiles;
class StartupSteps;
class TitleSearch;
class AdvancedMenu;
class SearchCentre;
class IndexSearch;
class Toolbar;
class TreeBuilders;
class Viewer;
class KeyData;
class SavedReports;
class IntelligentRetrieval;
class BatchRetrieval;
class HistoryListing;

// frmmain: owns the controls and the shared state and hands each control's events to the unit
// that handles them.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    // Declared here and defined out of line so that the unique_ptr members, whose types are only
    // forward-declared in this header, are destroyed where those types are complete.
    ~MainWindow() override;

    Controls ui;
    // Values that one unit sets and another reads, such as moduleGroup, currentTable and treeSql
    // in ModuleSwitch.
    State st;
    // The recordset a catalogue query opens: ModuleSwitch closes it and reopens it on st.treeSql
    // each time a module's catalogue is read.
    std::unique_ptr<jet::Recordset> mainRecords;
    // A second recordset that ModuleSwitch closes together with mainRecords when a catalogue is
    // cleared with closeAux set.
    std::unique_ptr<jet::Recordset> auxRecords;
    std::unique_ptr<jet::Recordset> favouritesRecordset;

    // Each accessor dereferences its unique_ptr without a check, so the unit must exist before the
    // accessor is called.
    StartupSteps& startup() { return *startup_; }
    ModuleSwitch& modules() { return *modules_; }
    SettingsFiles& settings() { return *settings_; }
    WindowLayout& windowLayout() { return *layout_; }
    BusyIndicator& busy() { return *busy_; }
    TreeBuilders& trees() { return *trees_; }
    Router& router() { return *router_; }
    EntryPoints& entryPoints() { return *entryPoints_; }
    AutoRun& autoRun() { return *autoRun_; }
    Viewer& viewer() { return *viewer_; }
    Toolbar& toolbar() { return *toolbar_; }
    Highlighting& highlighting() { return *highlighting_; }
    AutoScroll& autoScroll() { return *autoScroll_; }
    TitleSearch& titleSearch() { return *titleSearch_; }
    IndexSearch& indexSearch() { return *indexSearch_; }
    AdvancedMenu& advancedMenu() { return *advancedMenu_; }
    const AdvancedMenu& advancedMenu() const { return *advancedMenu_; }
    SearchCentre& searchCentre() { return *searchCentre_; }
    KeyData& keyData() { return *keyData_; }
    SavedReports& savedReports() { return *savedReports_; }
    IntelligentRetrieval& intelligent() { return *intelligent_; }
    BatchRetrieval& batch() { return *batch_; }
    HistoryListing& historyListing() { return *historyListing_; }
    Favourites& favourites() { return *favourites_; }
    Notes& notes() { return *notes_; }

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
    void keyPressEvent(QKeyEvent* event) override;

private:
    void connectControls();

    std::unique_ptr<StartupSteps> startup_;
    std::unique_ptr<ModuleSwitch> modules_;
    std::unique_ptr<SettingsFiles> settings_;
    std::unique_ptr<WindowLayout> layout_;
    std::unique_ptr<BusyIndicator> busy_;
    std::unique_ptr<TreeBuilders> trees_;
    std::unique_ptr<Router> router_;
    std::unique_ptr<EntryPoints> entryPoints_;
    std::unique_ptr<AutoRun> autoRun_;
    std::unique_ptr<Viewer> viewer_;
    std::unique_ptr<Toolbar> toolbar_;
    std::unique_ptr<Highlighting> highlighting_;
    std::unique_ptr<AutoScroll> autoScroll_;
    std::unique_ptr<TitleSearch> titleSearch_;
    std::unique_ptr<IndexSearch> indexSearch_;
    std::unique_ptr<AdvancedMenu> advancedMenu_;
    std::unique_ptr<SearchCentre> searchCentre_;
    std::unique_ptr<KeyData> keyData_;
    std::unique_ptr<SavedReports> savedReports_;
    std::unique_ptr<IntelligentRetrieval> intelligent_;
    std::unique_ptr<BatchRetrieval> batch_;
    std::unique_ptr<HistoryListing> historyListing_;
    std::unique_ptr<Favourites> favourites_;
    std::unique_ptr<Notes> notes_;
    bool unloaded_ = false;
    bool resizing_ = false;
    bool resizeAgain_ = false;
};

} // namespace reader
