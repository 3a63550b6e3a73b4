/*
 * Pop-up panels of the document pane are placed in twips from the browser's geometry, one fixed
 * margin and the scroll bar's hinted width. Example: browser left 0, width 9000, scroll bar 255,
 * margin 60 give a right edge of 8685, so a 3000-wide panel goes to left 5685.
 */
#include "popuppanel.h"

#include "controls.h"
#include "widgets/twips.h"
#include "widgets/twipsgeometry.h"
#include "widgets/webbrowser.h"

#include <QFrame>
#include <QScrollBar>
#include <algorithm>

namespace reader {

using G = widgets::TwipsGeometry;

namespace {
constexpr int margin = 60;
}

void placeOverDocument(Controls& ui, QWidget* panel) {
    widgets::WebBrowser* browser = ui.documentBrowser;
    // Room for the scroll bar even before a long document brings it.
    const int scrollBar = widgets::twips::fromPixels(browser->verticalScrollBar()->sizeHint().width());
    const int right = G::left(browser) + G::width(browser) - scrollBar - margin;
    G::move(panel, std::max(0, right - G::width(panel)), G::top(browser) + margin);
}

void showOverDocument(Controls& ui, QWidget* panel) {
    placeOverDocument(ui, panel);
    panel->show();
    panel->raise();
}

void keepInsidePane(QWidget* control) {
    // The room can be negative when the control is wider than its parent less the margin; the left
    // is then clamped to 0, so the control's right part is cut off.
    const int room = G::width(control->parentWidget()) - G::width(control) - margin;
    if (G::left(control) > room)
        G::setLeft(control, std::max(0, room));
}

} // namespace reader
