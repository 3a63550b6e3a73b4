#pragma once

#include <QString>

namespace reader {

class MainWindow;

// The document viewer: the source code taken after each routing, the document buttons, the selection guard
// and the list view's double click.
class Viewer {
public:
    explicit Viewer(MainWindow& w) : w_(w) {}

    void connectControls();
    void extractSourceCode(); // visibleweb
    // Scrolls the shown document by pixels.
    void scrollBy(int dx, int dy);

    // Command6(index): the document buttons act by index, whatever their caption.
    void documentButton(int index);
    // The document complete of documentBrowser (WebBrowser1).
    void documentComplete();
    // The pollTimer (Timer1) step that keeps several lines from being copied straight out of the document.
    void selectionGuard();
    void listDoubleClick();

    // Ctrl + plus / minus / 0 and Ctrl + wheel: the zoom of the document view and the source box,
    // stored for the next run.
    void zoomBy(int steps);
    void zoomReset();
    void applyZoom(double factor);

    // Starts a learning-video program (a program path). The user hears when it is missing, cannot
    // start or fails; the shown document stays in every case.
    void startVideo(const QString& program);

    // Loads the last extracted source code into sourceBrowser (WebBrowser3), which is left until it is needed.
    void loadSourceBrowser();

    // The scratch page the extracted source code is written to.
    static QString scratchPath();
    // The picture shown when a document cannot be read.
    static QString fallbackPicture();
    // A folder or file name taken from a record: one plain name, nothing that climbs or descends.
    static bool safeName(const QString& name);

private:
    void showSourceBox();
    // A message about a program or folder that failed, unless one such message is open already.
    void reportFailure(const QString& text);

    MainWindow& w_;
    bool guarding_ = false;
    bool reporting_ = false;
    // sourceBrowser (WebBrowser3) never shows: the scratch page is loaded into it when the source view needs it.
    bool sourcePending_ = false;
};

} // namespace reader
