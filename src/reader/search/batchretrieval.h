#pragma once

namespace reader {

class MainWindow;

// "自动批量数据检索" (panel Frame18): up to ten keywords, one result group per keyword in the
// order they were typed, searching titles or contents as batchFieldOptions (Option5) chooses.
class BatchRetrieval {
public:
    explicit BatchRetrieval(MainWindow& w) : w_(w) {}

    void connectControls();

    void openPanel();
    void backToCentre();
    // "开始检索" and Enter in the keyword box.
    void search();

    static constexpr int maxKeywords = 10;

private:
    MainWindow& w_;
};

} // namespace reader
