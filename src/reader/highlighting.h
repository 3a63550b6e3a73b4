#pragma once

#include "html/markingpass.h"

#include <QString>
#include <QVector>

namespace html {
class Document;
}
namespace widgets {
class WebBrowser;
}

namespace reader {

class MainWindow;

// The highlighting pass after each routing and the in-document find.
class Highlighting {
public:
    explicit Highlighting(MainWindow& w) : w_(w) {}

    void connectControls();

    // Timer3: marks the search words in the shown document once and counts them.
    void tick();
    // A click on check1(index) or its caption Label25(index): that option is selected, the other not.
    void optionClick(int index);
    // How long a tick of 逐渐描红 marks at least before it shows the marks so far.
    void setSliceMilliseconds(qint64 ms) { sliceMilliseconds_ = ms; }
    // Command28: renders the key-data report into the report page and marks its keyword.
    void keywordExplanation();
    // The same for any report: its heading and its lines (entries from 1, up to the first empty
    // one) replace the marker of the page in the main browser, and its keyword is marked red.
    void renderReport(const QString& keyword, int hits, const QVector<QString>& lines);

    // Marks every occurrence of word in currentDocument and shows the result; the count.
    int markCurrentDocument(const QString& word, const QString& openTag);

    // The text in the report page that the report's heading replaces (the content compiler writes
    // the same text).
    static const QString reportMarker;
    static QString reportHeading(const QString& keyword, int hits);

private:
    // The browser whose document is currentDocument, to render the marks; null when none is.
    widgets::WebBrowser* browserShowing(const html::Document& document) const;
    void renderCurrentDocument();

    MainWindow& w_;
    html::MarkingPass pass_; // the pass of the shown document while 逐渐描红 spreads it over ticks
    qint64 sliceMilliseconds_ = 80;
    qint64 lastRenderMilliseconds_ = 0;
};

} // namespace reader
