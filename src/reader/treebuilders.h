#pragma once

#include <QString>

namespace reader {

class MainWindow;

// The four catalogue builders: records arrive in code order and each attaches under the node
// most recently created one level higher; the number's length gives the level.
class TreeBuilders {
public:
    explicit TreeBuilders(MainWindow& w) : w_(w) {}

    void buildCentreCatalogue();                        // tree_changeres
    void buildModuleCatalogue(const QString& prefix);   // tree_changenew
    void buildTreeFromRecords();                        // tree_change: the open record set
    void buildPersonalCodeTree(const QString& pattern); // tree_changeone

    // A centre catalogue of more records than the limit is built by branch: a whole build would keep
    // the module switch waiting on tens of thousands of records nobody has opened yet.
    int wholeBuildLimit() const { return wholeBuildLimit_; }
    void setWholeBuildLimit(int records) { wholeBuildLimit_ = records; }
    // Whether the catalogue of this centre table is built by branch.
    bool buildsByBranch(const QString& table) const;
    // buildCentreCatalogue by branch: levels 1 and 2 from the table now, the levels 3 and 4 of a level-2 node
    // when it first opens. Keys, texts and images are those of a whole build; node numbers follow the
    // order in which the branches open.
    void buildCentreCatalogueByBranch(const QString& table);
    // Loads the branches on the way to a record, so that its node, or the nearest one the catalogue
    // shows, can be found and selected.
    void openBranchesTo(const QString& number);

    // The auxiliary tables: categories (fzcd) and items (the personal code table).
    static QString auxiliaryCategoryTable();
    static QString auxiliaryItemTable();

    // Level 1 to 4 of an 8, 12, 16 or 20 digit number, 0 otherwise.
    static int catalogueLevel(int length);

private:
    // The parent for a node of `level`: the latest node of the nearest level above that has one
    // (0 for the top). Keeps every record even when its own parent level is missing.
    int parentFor(const int* latest, int level) const;
    // One record of a centre catalogue as buildCentreCatalogue adds it (image, kind letter, parent).
    int addCentreRecord(int* latest, const QString& number, const QString& name, const QString& link);
    void loadCentreBranch(const QString& table, int node);

    MainWindow& w_;
    int wholeBuildLimit_ = 5000;
};

} // namespace reader
