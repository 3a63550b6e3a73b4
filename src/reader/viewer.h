#pragma once

namespace reader {

class MainWindow;

// The document viewer: visibleweb after each routing, the document buttons, the selection guard
// and the list view's double click.
class Viewer {
public:
    explicit Viewer(MainWindow& w) : w_(w) {}

    void connectControls();
    void visibleweb();
    // Scrolls the shown document by pixels.
    void scrollBy(int dx, int dy);

private:
    MainWindow& w_;
};

} // namespace reader
