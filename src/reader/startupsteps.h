#pragma once

namespace reader {

class MainWindow;

// The main window's one-time start: Initialize, Load, Activate and the first activation.
class StartupSteps {
public:
    explicit StartupSteps(MainWindow& w) : w_(w) {}

    void initialize();
    void load();
    void activate();
    void firstActivation(); // activeform

    // The line the ticker runs (after its leading blanks).
    static const char* promotion;

private:
    void layoutSteps();

    MainWindow& w_;
};

} // namespace reader
