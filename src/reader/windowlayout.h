#pragma once

namespace reader {

class MainWindow;

// The main window's layout in code: first layout, re-fit, the resize handlers, the splitter drag
// and the result list's horizontal scroll. All measures in twips.
class WindowLayout {
public:
    explicit WindowLayout(MainWindow& w) : w_(w) {}

    void firstLayout(); // startform11
    void refit();       // startform
    void windowResize();
    void rightPaneResize();
    void leftPaneResize();

    // Splitter: press and release, and the drag polled by pollTimer (Timer1) with the cursor's screen x in pixels.
    void splitterDown(int cursorX);
    void splitterUp();
    void splitterTick(int cursorX);

    void hscrollChange(int value);

private:
    MainWindow& w_;
};

} // namespace reader
