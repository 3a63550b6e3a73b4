#pragma once

#include <QStringList>

namespace reader {

class MainWindow;

// The saved key-data reports of the panel keyDataPanel (Frame20): "保存当前数据", the list savedReportsList (List2),
// the option "当前查询" and the hint box.
class SavedReports {
public:
    explicit SavedReports(MainWindow& w) : w_(w) {}

    void connectControls();

    // "保存当前数据": keeps the finished report that is shown under its keyword.
    void save();
    // A click on a list entry: that report, or the latest one when the user says No.
    void entryClick();
    // "当前查询": back to the latest report.
    void currentClick();
    void hintClick();

    QStringList entries() const;

private:
    MainWindow& w_;
};

} // namespace reader
