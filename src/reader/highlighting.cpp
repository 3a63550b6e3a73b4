#include "highlighting.h"

#include "browsing.h"
#include "busyindicator.h"
#include "failures.h"
#include "html/escaping.h"
#include "html/marking.h"
#include "look.h"
#include "mainwindow.h"
#include "viewer.h"
#include "widgets/dialogs.h"
#include "widgets/twipsgeometry.h"
#include "widgets/webbrowser.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <atomic>

namespace reader {

const QString Highlighting::reportMarker = QStringLiteral("@@REPORT@@");

QString Highlighting::reportHeading(const QString& keyword, int hits) {
    return "<span style='background:RED'>" + QString("关于") + html::escaped(keyword) + ",共找到 " +
           QString::number(hits) + "处解释和应用" + "</span></p>";
}

widgets::WebBrowser* Highlighting::browserShowing(const html::Document& document) const {
    for (widgets::WebBrowser* b : {w_.ui.documentBrowser, w_.ui.workBrowser, w_.ui.sourceBrowser})
        if (b && b->htmlDocument().xml() == document.xml())
            return b;
    return nullptr;
}

void Highlighting::renderCurrentDocument() {
    if (widgets::WebBrowser* b = browserShowing(w_.st.currentDocument))
        b->render();
}

void Highlighting::tick() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    if (look::tag(ui.highlightTimer) != "yes")
        return;
    const bool quick = ui.highlightModes[0]->isChecked();
    if (!quick && !ui.highlightModes[1]->isChecked())
        return;
    // Behind a report going onto the page is its heading alone: the pass waits for the whole report.
    if (headingOnlyShown())
        return;
    // A new document (or none begun) starts a new pass; a pass under way goes on where it stopped.
    if (pass_.isNull() || pass_.isDone() || pass_.document().xml() != st.currentDocument.xml())
        pass_ = html::MarkingPass(st.currentDocument, st.highlightWords.value(0), st.highlightWords.value(1),
                                  st.highlightWords.value(2));
    // With no word to mark the pass changes nothing: the browser need not be hidden, nor the window
    // drawn again, which at start would repaint the whole window a moment after its first showing.
    const bool anyWord = std::any_of(st.highlightWords.cbegin(), st.highlightWords.cend(),
                                     [](const QString& word) { return !word.isEmpty(); });
    if (quick && anyWord)
        setBrowserVisible(ui.documentBrowser, false);
    bool done = true;
    tryStep([&] {
        const int before = pass_.count();
        // 快速描红 marks all at once behind the hidden browser; 逐渐描红 a slice per tick in sight,
        // each slice at least as long as showing the last one took, so the showing stays a fraction.
        QDeadlineTimer deadline(QDeadlineTimer::Forever);
        if (!quick)
            deadline = QDeadlineTimer(std::max<qint64>(sliceMilliseconds_, lastRenderMilliseconds_));
        done = pass_.run(deadline);
        if (pass_.label()) {
            ui.searchCountLabel->setText(*pass_.label());
            ui.searchCountStrip->show();
            ui.searchCountStrip->raise();
        }
        // The marks show after one render; an unmarked document need not be laid out again.
        if (pass_.count() > before) {
            QElapsedTimer rendering;
            rendering.start();
            renderCurrentDocument();
            lastRenderMilliseconds_ = rendering.elapsed();
        }
    });
    setBrowserVisible(ui.documentBrowser, true);
    if (!done)
        return;
    pass_ = html::MarkingPass();
    ui.highlightTimer->stop();
    const bool stripShown = ui.highlightProgressStrip->isVisible();
    widgets::TwipsGeometry::setWidth(ui.highlightProgressStrip, 0);
    ui.highlightProgressStrip->hide();
    if (anyWord || stripShown)
        ui.mainWindow->update();
}

void Highlighting::optionClick(int index) {
    // The pair is exclusive: the clicked option is the selected one.
    w_.ui.highlightModes[index]->setChecked(true);
}

void Highlighting::keywordExplanation() {
    renderReport(w_.st.extractionKeyword, w_.st.reportHitCount, w_.st.reportLines);
}

namespace {

// The whole document of a report, made on a worker thread while the window shows the report's parts:
// the worker touches nothing but what it was given, and the window reads the document once done is set.
struct WholeReport {
    std::atomic<bool> done{false};
    html::Document document;
};

// The report's heading and its lines first to last in place of the page's marker, and its keyword
// marked red; false, with only the marks, when the page has no marker.
bool pasteReport(const html::Document& page, const QString& keyword, int hits, const QVector<QString>& lines, int first,
                 int last) {
    html::TextRange range = page.bodyRange();
    const bool marker = range.findText(Highlighting::reportMarker);
    if (marker) {
        range.select();
        range.pasteHTML(Highlighting::reportHeading(keyword, hits));
        // Lines are text: a passage holding markup or an entity shows as written. They go in as one
        // paste: a paste a line would walk the growing page again for each of tens of thousands.
        QString body;
        for (int i = first; i <= last; ++i)
            body += "<span style='background:'>" + html::escaped(lines[i]) + "</span></p>";
        if (!body.isEmpty())
            range.pasteHTML(body);
    }
    html::markWord(page, keyword, html::markRed);
    return marker;
}

std::shared_ptr<WholeReport> wholeReportLater(const QString& page, const QString& path, const QString& keyword,
                                              int hits, const QVector<QString>& lines, int last) {
    auto whole = std::make_shared<WholeReport>();
    QThreadPool::globalInstance()->start([whole, page, path, keyword, hits, lines, last] {
        try {
            html::Document d = html::Document::fromHtml(page, path);
            pasteReport(d, keyword, hits, lines, 1, last);
            whole->document = d;
        } catch (...) {
            logCaught();
            // An empty document: the page is shown again from it, as any page whose text changed.
        }
        whole->done.store(true, std::memory_order_release);
    });
    return whole;
}

} // namespace

struct Highlighting::ReportShow {
    QString keyword;
    int hits = 0;
    QVector<QString> lines;
    int next = 1; // the first line not on the page yet
    int last = 0; // the last line of the report
    QString page; // the report page with its marker, for the parts
    QString path;
    html::Document shown; // the page's document while it grows
    std::shared_ptr<WholeReport> whole;
    struct Find {
        QString word;
        QString openTag;
    };
    QList<Find> finds; // marked meanwhile, for the whole report
    ReportWatch watch;
};

Highlighting::Highlighting(MainWindow& w) : w_(w) {}
Highlighting::~Highlighting() = default;

bool Highlighting::headingOnlyShown() const {
    return report_ && w_.st.currentDocument.xml() == report_->shown.xml();
}

int Highlighting::markCurrentDocument(const QString& word, const QString& openTag) {
    // The word is marked again in the whole report when it comes.
    if (headingOnlyShown())
        report_->finds.append({word, openTag});
    const int count = html::markWord(w_.st.currentDocument, word, openTag);
    if (count > 0)
        renderCurrentDocument();
    return count;
}

QString Highlighting::notInPage(const QString& word) {
    return "本页中没有找到“" + word + "”。";
}

void Highlighting::findInPage(const QString& word, const QString& openTag) {
    Controls& ui = w_.ui;
    const int count = markCurrentDocument(word, openTag);
    // A report still going onto the page gets its marks as it comes: none yet is not "not found".
    if (count == 0 && reportShowing())
        return;
    if (count == 0) {
        ui.searchCountStrip->hide();
        widgets::Dialogs::message(notInPage(word), {}, widgets::Dialogs::Buttons::Ok, ui.mainWindow);
        return;
    }
    ui.searchCountLabel->setText(html::countLine(count, word));
    ui.searchCountStrip->show();
    ui.searchCountStrip->raise();
    widgets::WebBrowser* shown = browserShowing(w_.st.currentDocument);
    if (shown && shown->scrollToText(word))
        return;
    // A report still going onto the page has its marks to come: its top is shown again.
    if (ui.highlightModes[0]->isChecked()) {
        w_.viewer().scrollBy(0, 2000000);
        w_.viewer().scrollBy(0, -2000000);
    }
}

void Highlighting::renderReport(const QString& keyword, int hits, const QVector<QString>& lines) {
    beginReport(keyword, hits, lines);
}

void Highlighting::beginReport(const QString& keyword, int hits, const QVector<QString>& lines, ReportWatch watch) {
    Controls& ui = w_.ui;
    State& st = w_.st;
    abandonReport();
    // The report's lines run from entry 1 up to the first empty one, which ends them.
    int last = 0;
    while (last + 1 < lines.size()) {
        ++last;
        if (lines[last].isEmpty())
            break;
    }
    tryStep([&] {
        st.currentDocument = ui.documentBrowser->htmlDocument();
        setBrowserVisible(ui.documentBrowser, true);
    });
    const bool inParts = last > reportPartLines;
    tryStep([&] {
        if (!inParts) {
            setBrowserVisible(ui.documentBrowser, false);
            pasteReport(st.currentDocument, keyword, hits, lines, 1, last);
            renderCurrentDocument();
            return;
        }
        auto show = std::make_unique<ReportShow>();
        show->keyword = keyword;
        show->hits = hits;
        show->watch = std::move(watch);
        show->lines = lines;
        show->last = last;
        show->path = st.currentDocument.path();
        show->page = QString::fromUtf8(st.currentDocument.toHtml());
        show->shown = st.currentDocument;
        // The heading now, the lines a part at a time, and the page's whole document meanwhile on a
        // worker.
        if (!pasteReport(show->shown, keyword, hits, lines, 1, 0)) {
            renderCurrentDocument();
            return;
        }
        show->whole = wholeReportLater(show->page, show->path, keyword, hits, lines, last);
        renderCurrentDocument();
        ui.documentBrowser->beginGrowth();
        report_ = std::move(show);
        if (!reportStepper_) {
            reportStepper_ = new QTimer(ui.mainWindow);
            reportStepper_->setInterval(0);
            QObject::connect(reportStepper_, &QTimer::timeout, ui.mainWindow, guarded([this] { stepReport(); }));
        }
        reportStepper_->start();
    });
    tryStep([&] { ui.busyAnimationTimer->stop(); });
    tryStep([&] { w_.busy().formenable("no"); });
    tryStep([&] {
        ui.openKeyDataExtraction->hide();
        ui.openIntelligentRetrieval->hide();
        ui.openBatchRetrieval->hide();
    });
    setBrowserVisible(ui.documentBrowser, true);
}

bool Highlighting::reportStep(const QDeadlineTimer& deadline) {
    if (!report_)
        return true;
    ReportShow& show = *report_;
    widgets::WebBrowser* browser = w_.ui.documentBrowser;
    // Another page was opened meanwhile.
    if (!browser->growing() || browser->htmlDocument().xml() != show.shown.xml()) {
        if (const std::function<void()> ended = takeReport())
            ended();
        return true;
    }
    bool ok = true;
    while (show.next <= show.last && !deadline.hasExpired() && ok) {
        const int to = std::min(show.last, show.next + reportPartLines - 1);
        ok = tryStep([&] {
            const html::Document part = html::Document::fromHtml(show.page, show.path);
            pasteReport(part, show.keyword, show.hits, show.lines, show.next, to);
            browser->appendPart(part);
        });
        show.next = to + 1;
    }
    if (show.next <= show.last || !show.whole->done.load(std::memory_order_acquire))
        return false;
    endReport();
    return true;
}

void Highlighting::stepReport() {
    if (!report_) {
        if (reportStepper_)
            reportStepper_->stop();
        return;
    }
    if (reportStep(QDeadlineTimer(std::max<qint64>(reportSliceMilliseconds_, 1))))
        return;
    if (report_ && report_->watch.stepped)
        report_->watch.stepped();
}

std::function<void()> Highlighting::takeReport() {
    if (reportStepper_)
        reportStepper_->stop();
    if (!report_)
        return {};
    std::function<void()> ended = std::move(report_->watch.ended);
    report_.reset();
    return ended;
}

void Highlighting::endReport() {
    State& st = w_.st;
    widgets::WebBrowser* browser = w_.ui.documentBrowser;
    const html::Document whole = report_->whole->document;
    for (const ReportShow::Find& f : report_->finds)
        html::markWord(whole, f.word, f.openTag);
    const bool current = st.currentDocument.xml() == report_->shown.xml();
    // The marks of a find made meanwhile are laid over the page as the growth ends.
    if (!report_->finds.isEmpty())
        browser->render();
    const std::function<void()> ended = takeReport();
    browser->endGrowth(whole);
    if (current)
        st.currentDocument = whole;
    if (ended)
        ended();
}

bool Highlighting::truncateReport() {
    if (!report_ || report_->next > report_->last)
        return false;
    ReportShow& show = *report_;
    show.last = show.next - 1;
    show.whole = wholeReportLater(show.page, show.path, show.keyword, show.hits, show.lines, show.last);
    return true;
}

void Highlighting::abandonReport() {
    if (!report_)
        return;
    widgets::WebBrowser* browser = w_.ui.documentBrowser;
    const html::Document shown = report_->shown;
    const std::function<void()> ended = takeReport();
    // The page keeps its parts until it is rendered again from the document without them.
    if (browser->growing() && browser->htmlDocument().xml() == shown.xml())
        browser->endGrowth(shown);
    if (ended)
        ended();
}

int Highlighting::reportLinesShown() const {
    return report_ ? report_->next - 1 : 0;
}

int Highlighting::reportLinesTotal() const {
    return report_ ? report_->last : 0;
}

void Highlighting::connectControls() {
    Controls& ui = w_.ui;
    QObject::connect(ui.highlightTimer, &QTimer::timeout, ui.mainWindow, guarded([this] { tick(); }));
    for (int i = 0; i < 2; ++i)
        QObject::connect(ui.highlightModes[i], &QRadioButton::clicked, ui.mainWindow,
                         guarded([this, i] { optionClick(i); }));
    QObject::connect(ui.explainKeyword, &QPushButton::clicked, ui.mainWindow,
                     guarded([this] { keywordExplanation(); }));
}

} // namespace reader
