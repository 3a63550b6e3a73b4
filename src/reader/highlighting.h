#pragma once

#include "html/markingpass.h"

#include <QDeadlineTimer>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>

class QTimer;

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
    explicit Highlighting(MainWindow& w);
    ~Highlighting();

    void connectControls();

    // highlightTimer (Timer3): marks the search words in the shown document once and counts them.
    void tick();
    // A click on check1(index) or its caption Label25(index): that option is selected, the other not.
    void optionClick(int index);
    // How long a tick of 逐渐描红 marks at least before it shows the marks so far.
    void setSliceMilliseconds(qint64 ms) { sliceMilliseconds_ = ms; }
    // explainKeyword (Command28): renders the key-data report into the report page and marks its keyword.
    void keywordExplanation();
    // The same for any report: its heading and its lines (entries from 1, up to the first empty
    // one) replace the marker of the page in the main browser, and its keyword is marked red. A long
    // report goes onto the page a part a turn, as beginReport puts it.
    void renderReport(const QString& keyword, int hits, const QVector<QString>& lines);

    // Who follows a report going onto the page: stepped after each turn that left lines to show,
    // ended once the showing is over (the report whole on the page, cut, or given up for another page).
    struct ReportWatch {
        std::function<void()> stepped;
        std::function<void()> ended;
    };
    // Reports of any length: beginReport shows the heading (a short report whole), and a long report's
    // lines follow a part at a time on later turns of the event loop, the window answering between them.
    void beginReport(const QString& keyword, int hits, const QVector<QString>& lines, ReportWatch watch = {});
    // Adds lines to the page until the deadline passes (a part at least); true once the report is on
    // the page whole, or when the page went away meanwhile.
    bool reportStep(const QDeadlineTimer& deadline);
    // One turn of the showing, as the event loop runs it: the lines a slice holds.
    void stepReport();
    void setReportSliceMilliseconds(qint64 ms) { reportSliceMilliseconds_ = ms; }
    // The report ends at the lines shown so far; false when all of it was on the page already.
    bool truncateReport();
    // Stops adding lines; the page keeps what it shows until it is rendered again.
    void abandonReport();
    bool reportShowing() const { return report_ != nullptr; }
    // Lines on the page and lines in all of the report being shown.
    int reportLinesShown() const;
    int reportLinesTotal() const;
    // Lines a part of a report holds.
    static constexpr int reportPartLines = 600;

    // Marks every occurrence of word in currentDocument and shows the result; the count. While a long
    // report goes onto the page the marks go onto the whole report too, once it is there.
    int markCurrentDocument(const QString& word, const QString& openTag);
    // The toolbar's find in the shown page: marks the word, says how often it occurs in the count strip
    // and shows its first occurrence; a word the page does not hold is said in a message.
    void findInPage(const QString& word, const QString& openTag);
    // The message for a word the page does not hold.
    static QString notInPage(const QString& word);

    // The text in the report page that the report's heading replaces (the content compiler writes
    // the same text).
    static const QString reportMarker;
    static QString reportHeading(const QString& keyword, int hits);

private:
    // The browser whose document is currentDocument, to render the marks; null when none is.
    widgets::WebBrowser* browserShowing(const html::Document& document) const;
    void renderCurrentDocument();
    struct ReportShow;
    // currentDocument is a report's page while the report goes onto it: its heading alone.
    bool headingOnlyShown() const;
    void endReport();
    // Ends the showing: the stepping stops; what its watch is to hear of the end.
    std::function<void()> takeReport();

    MainWindow& w_;
    html::MarkingPass pass_; // the pass of the shown document while 逐渐描红 spreads it over ticks
    qint64 sliceMilliseconds_ = 80;
    qint64 lastRenderMilliseconds_ = 0;
    std::unique_ptr<ReportShow> report_;
    QTimer* reportStepper_ = nullptr;
    qint64 reportSliceMilliseconds_ = 80;
};

} // namespace reader
