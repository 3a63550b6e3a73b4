#pragma once

class QFrame;

namespace reader {

class MainWindow;

// The three retrieval panels take the place of the search centre's query view; "返回查询中心"
// gives it back.
namespace retrievalpanels {

// Twips: where a panel shows, and the result tree's gap below it.
constexpr int panelLeft = 10;
// Below the panel title ("查询中心"), which the panel would otherwise cover.
constexpr int panelTop = 220;

// Hides the query view (the multi-keyword, range and content-type frames and the three buttons)
// and shows the panel at its place; the result tree is placed below it and left hidden.
void open(MainWindow& w, QFrame* panel);
// Hides the tree and the panel and shows the query view with its three buttons. Each step runs
// even if one before it fails.
void back(MainWindow& w, QFrame* panel);
// Places the result tree below the panel and shows it above the other left-pane controls.
void showTree(MainWindow& w, QFrame* panel);

// Whether a range box of the search centre is ticked (a box that does not exist counts as ticked,
// as all are at start).
bool rangeChecked(MainWindow& w, int box);

} // namespace retrievalpanels
} // namespace reader
