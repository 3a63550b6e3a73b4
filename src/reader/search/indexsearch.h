#pragma once

#include <QObject>
#include <memory>

class QEvent;
class QWidget;

namespace reader {

class MainWindow;

// The search box's keystrokes: the all-centre and personal code filters of the result list and the index
// suggestions under the box.
class IndexSearch {
public:
    explicit IndexSearch(MainWindow& w);
    ~IndexSearch();

    void connectControls();

    void textChanged();
    void suggest();
    // Enter and Down in the search box; true when the key was used.
    bool boxKeyDown(int key);
    void suggestionDoubleClick();
    void suggestionEnter();

    // Hides the suggestion list.
    void closeSuggestions();

private:
    bool ownsSuggestions(const QWidget* widget) const;

    // Fills the result list from the open mainRecords when it found something, then closes it.
    void fillResults();

    MainWindow& w_;
    std::unique_ptr<QObject> context_;
};

} // namespace reader
