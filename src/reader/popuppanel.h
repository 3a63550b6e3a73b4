#pragma once

class QWidget;

namespace reader {

struct Controls;

// Places a pop-up panel of the document pane just below the toolbar, against the pane's right edge
// (clear of the browser's scroll bar): the right ends of lines are where a document has the least
// text, and the toolbar stays free.
void placeOverDocument(Controls& ui, QWidget* panel);
// Places the panel and shows it above the browser.
void showOverDocument(Controls& ui, QWidget* panel);
// Moves a control of the pane left as far as needed for all of it to show (a narrow window).
void keepInsidePane(QWidget* control);

} // namespace reader
