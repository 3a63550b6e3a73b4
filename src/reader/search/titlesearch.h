#pragma once

#include <QString>
#include <memory>

namespace jet {
class Connection;
class Recordset;
} // namespace jet

namespace reader {

class MainWindow;

// The "搜索" button's title search, the result list's click and the panel-title click.
class TitleSearch {
public:
    explicit TitleSearch(MainWindow& w);
    ~TitleSearch();

    void connectControls();

    // Searches the current centre's titles for the search box text and fills the result list.
    void search();
    // Opens the selected entry of the result list.
    void resultClick();
    // Rebuilds the catalogue tree from the technology centre, filtered by the search box text.
    void panelTitleClick();

private:
    void personalEntry(const QString& code);
    jet::Connection& listConnection(const QString& target);
    // On the main content database, for the look-ups beside the list's own reading.
    jet::Connection& exactConnection();
    QString entryTip(int row);

    MainWindow& w_;
    std::unique_ptr<jet::Recordset> adodc1_; // the hidden data control bound to the centre list
    std::unique_ptr<jet::Connection> list_;
    std::unique_ptr<jet::Connection> exact_; // finds the keyword's own page
};

} // namespace reader
