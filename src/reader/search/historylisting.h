#pragma once

#include <QString>
#include <memory>

namespace jet {
class Connection;
}

namespace reader {

class MainWindow;

// The search-history listing: howsearch listed in the catalogue list historyList (dataList6) by count or by
// date, filtered by the text of historyFilter (Combo99); opened by the side button "历史".
class HistoryListing {
public:
    explicit HistoryListing(MainWindow& w);
    ~HistoryListing();

    void connectControls();

    // "历史": the history frame and list in place of the search box and the catalogue.
    void open();
    // Lists the rows of howsearch whose text holds the filter.
    void combo299free();

    static QString historyDatabase();

private:
    MainWindow& w_;
    std::unique_ptr<jet::Connection> connection_;
};

} // namespace reader
