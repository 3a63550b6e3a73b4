#pragma once

#include <QString>

namespace reader {

class MainWindow;

// The four catalogue builders: records arrive in code order and each attaches under the node
// most recently created one level higher; the number's length gives the level.
class TreeBuilders {
public:
    explicit TreeBuilders(MainWindow& w) : w_(w) {}

    void tree_changeres();
    void tree_changenew(const QString& prefix);
    void tree_change();
    void tree_changeone(const QString& pattern);

    // The auxiliary tables: categories (fzcd) and items (the personal code table).
    static QString auxiliaryCategoryTable();
    static QString auxiliaryItemTable();

    // Level 1 to 4 of an 8, 12, 16 or 20 digit number, 0 otherwise.
    static int catalogueLevel(int length);

private:
    // The parent for a node of `level`: the latest node of the nearest level above that has one
    // (0 for the top). Keeps every record even when its own parent level is missing.
    int parentFor(const int* latest, int level) const;

    MainWindow& w_;
};

} // namespace reader
