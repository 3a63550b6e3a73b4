#pragma once

#include <QString>

namespace reader {

class MainWindow;

// "数据智能查询" (panel Frame19): first what the keyword means, from the explanations the content
// has, then the records whose title or content holds it, grouped by centre.
class IntelligentRetrieval {
public:
    explicit IntelligentRetrieval(MainWindow& w) : w_(w) {}

    void connectControls();

    void openPanel();
    void backToCentre();
    // "数据智能检索" and Enter in the combo box.
    void search();
    // A click in the combo box.
    void comboClick();

private:
    MainWindow& w_;
};

} // namespace reader
