#pragma once

#include <QString>
#include <memory>

namespace jet {
class Connection;
}

namespace reader {

class MainWindow;

// The favourites panel (Frame22): documents kept under names of the user's choosing in the table
// cellection of the favourites database.
class Favourites {
public:
    explicit Favourites(MainWindow& w);
    ~Favourites();

    void connectControls();

    // The toolbar's "收藏": fills the list from cellection the first time, then shows the panel.
    void showPanel();
    // "添加新收藏": keeps the record on screen under a name the user gives.
    void add();
    // A click on entry row of favouritesList (List3): opens its document.
    void open(int row);
    // "删除收藏": deletes the selected favourite.
    void remove();
    // "关闭".
    void close();

    // The favourites database below the data root (a program path).
    static QString databasePath();

private:
    // Lists the kept favourites once; false, with the user told, when the database cannot be read.
    bool load();
    void openDatabase();
    void databaseFailed();
    void addEntry(const QString& name);
    // No entry highlighted and "删除收藏" disabled.
    void clearChoice();

    MainWindow& w_;
    // The favourites database has a connection of its own, so that the shared content connection
    // stays on the main content database whatever happens here.
    std::unique_ptr<jet::Connection> connection_;
    bool loaded_ = false;
};

} // namespace reader
