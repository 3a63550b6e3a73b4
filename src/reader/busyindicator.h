#pragma once

namespace reader {

class MainWindow;

// The busy indicator with its cancel, the window unlock, and the hover feedback of the search
// centre's buttons, the reader toolbar and the highlight-mode labels.
class BusyIndicator {
public:
    explicit BusyIndicator(MainWindow& w) : w_(w) {}

    // Click on the message label or the bar, double click on the frame.
    void cancel();
    // Double click on the bar.
    void barDoubleClick();
    void formenable(const char* mode);
    void setcommandchange();
    // The big buttons' own hover: the others back to rest, this one lit and named in the tag.
    void lightButton(int number);

    void learningFrameMove();
    void leftPaneMove();
    void rightPaneMove();
    void toolbarHoverReset();
    void highlightLabelClick(int index);

private:
    MainWindow& w_;
};

} // namespace reader
