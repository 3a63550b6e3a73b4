#pragma once

class QObject;
class QEvent;

namespace reader {

class MainWindow;

// The search box's keystrokes: the all-centre and personal code filters of the result list and the index
// suggestions under the box.
class IndexSearch {
public:
    explicit IndexSearch(MainWindow& w) : w_(w) {}

    void connectControls();

    void textChanged();
    void suggest();
    // Enter and Down in the search box; true when the key was used.
    bool boxKeyDown(int key);
    void suggestionDoubleClick();
    void suggestionEnter();

private:
    // Fills the result list from the open mainRecords when it found something, then closes it.
    void fillResults();

    MainWindow& w_;
};

} // namespace reader
