#pragma once

namespace reader {

class MainWindow;

// The highlighting pass after each routing and the in-document find.
class Highlighting {
public:
    explicit Highlighting(MainWindow& w) : w_(w) {}

    void connectControls();

private:
    MainWindow& w_;
};

} // namespace reader
