#pragma once

#include <QString>

class QPushButton;

namespace reader {

class MainWindow;

// The catalogue's side buttons "目录" (the tree) and "查询" (the list with the search box), and the
// double click in the search-history list.
class EntryPoints {
public:
    explicit EntryPoints(MainWindow& w) : w_(w) {}

    void connectControls();

    void catalogueButton(); // 目录
    void listButton();      // 查询
    void historyDoubleClick();

    // The personal code list query.
    static QString personalListSql();

private:
    // Fills the list view and resultCodes from mainRecords, then closes it.
    void fillList();
    void highlight(QPushButton* active);

    MainWindow& w_;
};

} // namespace reader
