#pragma once

#include <QRect>
#include <QString>

namespace reader {

class MainWindow;

// The reader toolbar: back and forward, copy, favourites, the in-document search, notes, page top, the layout
// switch and the bookmark.
class Toolbar {
public:
    explicit Toolbar(MainWindow& w) : w_(w) {}

    void connectControls();

    // Label2(index): one handler serves the nine entries.
    void click(int index);
    void back();
    void forward();
    void copy();
    void search();
    void pageTop();
    void switchLayout(); // 切换
    void bookmark();

    // Pointer feedback of entry i.
    void mouseMove(int i);
    void mouseDown(int i);
    void mouseUp(int i);

    // The opening tag of the toolbar search's colour for searchColourIndex 1 to 15.
    static QString colourTag(int index);
    // The colour index after index: 1 to 15, round and round.
    static int nextColourIndex(int index);

private:
    // A page from the reading history, with the catalogue selection following it.
    void showFromHistory(const QString& number);
    // Writes the bookmark of the selected node; false when the node may not carry one. Throws
    // MissingNode when there is no node or parent to take.
    bool createBookmark(bool ask);
    void restoreBookmark();

    MainWindow& w_;
    // The pane's place before "切换" widened it, to put it back exactly while the frame keeps its width.
    QRect paneBeforeWidening_;
    int frameWidthWhenWidened_ = -1;
};

} // namespace reader
