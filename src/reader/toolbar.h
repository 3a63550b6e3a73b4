#pragma once

namespace reader {

class MainWindow;

// The reader toolbar: back and forward, copy, the in-document search, page top, the layout switch and the bookmark.
class Toolbar {
public:
    explicit Toolbar(MainWindow& w) : w_(w) {}

    void connectControls();

private:
    MainWindow& w_;
};

} // namespace reader
