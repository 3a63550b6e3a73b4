#pragma once

namespace reader {

class MainWindow;

// Automatic scrolling, the clipboard guard and the ticker line.
class AutoScroll {
public:
    explicit AutoScroll(MainWindow& w) : w_(w) {}

    void connectControls();

private:
    MainWindow& w_;
};

} // namespace reader
