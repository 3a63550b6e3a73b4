#pragma once

#include <QString>

namespace reader {

class MainWindow;

// The tab strip, the module bar's hover tile and the module switch.
class ModuleSwitch {
public:
    explicit ModuleSwitch(MainWindow& w) : w_(w) {}

    void switchModule(int index);
    void showModuleTile(); // buttonstate: the tab strip and the tile under the module shown

    // Tab area events, in twips relative to the area.
    void tabMouseDown(double x, double y);
    void tabMouseMove(double x, double y);
    // Pointer over the tab strip outside the tab area, the content frame, the right pane, the tree
    // or the result list: the tile goes back to rest once.
    void restoreTile();
    void barHover(int index);

    // Points the bar, tiles and entry captions at a group.
    void showGroup(const QString& group);
    // Opens a module of a group as the tab strip and the bar do.
    void openModule(const QString& group, int index);

private:
    void commonStart(int index);
    void groupStart();
    void studyEntry(int index);
    void toolsEntry(int index);
    void centreEntry(int index);
    void centreEnd(int index);
    void personalCodeEntry();
    void navigateBrowser(const QString& path);
    // Closes mainRecords when open and opens it with treeSql; false when it holds no record.
    bool openTreeRecords();
    // The centre's catalogue, whole or by branch as its size asks; false when the table holds no record.
    bool fillCentreCatalogue();
    // The catalogue (from mainRecords, or by branch from currentTable), shown in place of the list.
    void showCentreCatalogue(bool byBranch);
    void clearCatalogue(bool closeAux);
    void reportFailure();

    MainWindow& w_;
};

} // namespace reader
