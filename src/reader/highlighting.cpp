#include "highlighting.h"

#include "browsing.h"
#include "busyindicator.h"
#include "html/marking.h"
#include "look.h"
#include "mainwindow.h"
#include "search/reportlines.h"
#include "widgets/steps.h"
#include "widgets/twipsgeometry.h"
#include "widgets/webbrowser.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace reader {

using widgets::tryStep;

const QString Highlighting::reportMarker = QStringLiteral("@@REPORT@@");

QString Highlighting::reportHeading(const QString& keyword, int hits) {
    return "<span style='background:RED'>" + QString("关于") + reportlines::escaped(keyword) + ",共找到 " +
           QString::number(hits) + "处解释和应用" + "</span></p>";
}

widgets::WebBrowser* Highlighting::browserShowing(const html::Document& document) const {
    for (widgets::WebBrowser* b : {w_.ui.WebBrowser1, w_.ui.WebBrowser2, w_.ui.WebBrowser3})
        if (b && b->htmlDocument().xml() == document.xml())
            return b;
    return nullptr;
}

void Highlighting::renderCurrentDocument() {
    if (widgets::WebBrowser* b = browserShowing(w_.st.currentDocument))
        b->render();
}

int Highlighting::markCurrentDocument(const QString& word, const QString& openTag) {
    const int count = html::markWord(w_.st.currentDocument, word, openTag);
    if (count > 0)
        renderCurrentDocument();
    return count;
}

void Highlighting::tick() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    if (look::tag(ui.Timer3) != "yes")
        return;
    const bool quick = ui.check1[0]->isChecked();
    if (!quick && !ui.check1[1]->isChecked())
        return;
    // A new document (or none begun) starts a new pass; a pass under way goes on where it stopped.
    if (pass_.isNull() || pass_.isDone() || pass_.document().xml() != st.currentDocument.xml())
        pass_ = html::MarkingPass(st.currentDocument, st.highlightWords.value(0), st.highlightWords.value(1),
                                  st.highlightWords.value(2));
    if (quick)
        setBrowserVisible(ui.WebBrowser1, false);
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
            ui.Label7->setText(*pass_.label());
            ui.Frame13->show();
            ui.Frame13->raise();
        }
        // The marks show after one render; an unmarked document need not be laid out again.
        if (pass_.count() > before) {
            QElapsedTimer rendering;
            rendering.start();
            renderCurrentDocument();
            lastRenderMilliseconds_ = rendering.elapsed();
        }
    });
    setBrowserVisible(ui.WebBrowser1, true);
    if (!done)
        return;
    pass_ = html::MarkingPass();
    ui.Timer3->stop();
    widgets::TwipsGeometry::setWidth(ui.Frame12, 0);
    ui.Frame12->hide();
    ui.frmmain->update();
}

void Highlighting::optionClick(int index) {
    // The pair is exclusive: the clicked option is the selected one.
    w_.ui.check1[index]->setChecked(true);
}

void Highlighting::keywordExplanation() {
    renderReport(w_.st.extractionKeyword, w_.st.reportHitCount, w_.st.reportLines);
}

void Highlighting::renderReport(const QString& keyword, int hits, const QVector<QString>& lines) {
    Controls& ui = w_.ui;
    State& st = w_.st;
    tryStep([&] {
        st.currentDocument = ui.WebBrowser1->htmlDocument();
        setBrowserVisible(ui.WebBrowser1, true);
    });
    tryStep([&] {
        html::TextRange range = st.currentDocument.bodyRange();
        if (!range.findText(reportMarker))
            return;
        range.select();
        range.pasteHTML(reportHeading(keyword, hits));
        // Lines are text: a passage holding markup or an entity shows as written. They go in as one
        // paste: a paste a line would walk the growing page again for each of tens of thousands.
        QString body;
        for (int i = 1; i < lines.size(); ++i) {
            const QString& line = lines[i];
            body += "<span style='background:'>" + reportlines::escaped(line) + "</span></p>";
            if (line.isEmpty())
                break;
        }
        if (!body.isEmpty())
            range.pasteHTML(body);
    });
    tryStep([&] {
        setBrowserVisible(ui.WebBrowser1, false);
        html::markWord(st.currentDocument, keyword, html::markRed);
        renderCurrentDocument();
    });
    tryStep([&] { ui.Timer6->stop(); });
    tryStep([&] { w_.busy().formenable("no"); });
    tryStep([&] {
        ui.Command15->hide();
        ui.Command27->hide();
        ui.Command14->hide();
    });
    setBrowserVisible(ui.WebBrowser1, true);
}

void Highlighting::connectControls() {
    Controls& ui = w_.ui;
    using widgets::guarded;
    QObject::connect(ui.Timer3, &QTimer::timeout, ui.frmmain, guarded([this] { tick(); }));
    for (int i = 0; i < 2; ++i)
        QObject::connect(ui.check1[i], &QRadioButton::clicked, ui.frmmain, guarded([this, i] { optionClick(i); }));
    QObject::connect(ui.Command28, &QPushButton::clicked, ui.frmmain, guarded([this] { keywordExplanation(); }));
}

} // namespace reader
