#pragma once

#include <QString>

namespace reader {

class MainWindow;

// The advanced search menu (Frame8(0)) opened by "高级": the range, location and field options, the index
// suggestions, "在结果中查询", "全部数据" and "关闭".
class AdvancedMenu {
public:
    explicit AdvancedMenu(MainWindow& w) : w_(w) {}

    void connectControls();

    void open();
    void close();
    void allData();
    // An option of a group chosen: 0 range, 1 location, 2 fields (value as saved), 3 index suggestions.
    void optionClick(int group, int value);
    // Keeps the entries of the result list that also match one more keyword.
    void searchInResults();
    // The result list below the open menu; its height never goes below zero.
    void placeResultList();

    // The modes the searches follow. An empty member (no settings file yet) reads as the option shown.
    QString rangeMode() const;
    QString locationMode() const;
    QString fieldMode() const;

private:
    void updateInResultsButton();

    MainWindow& w_;
};

} // namespace reader
