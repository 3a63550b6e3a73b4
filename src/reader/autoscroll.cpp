/*
 * Drives three reading aids of the main window: the growing automatic scroll of the document, the
 * clipboard guard and the ticker line. A click on the check box or its caption sets autoRunMode
 * and starts or stops autoRunTimer, and each tick of that timer scrolls the source browser further
 * only while the mode is 0. clipboardGuardTimer runs readingTick, which checks the copy and the
 * primary selection against the shown document and shortens the ticker text. The clipboard's
 * changed signal records copies made in the source-code box in the Guard for that mode, so later
 * guard passes let them through.
 */
#include "autoscroll.h"

#include "autorun.h"
#include "failures.h"
#include "mainwindow.h"
#include "viewer.h"
#include "widgets/webbrowser.h"

#include <QCheckBox>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTimer>

namespace reader {

namespace {

// Clicks of the caption label.
class LabelClickFilter : public QObject {
public:
    LabelClickFilter(AutoScroll& scroll, QObject* parent) : QObject(parent), scroll_(scroll) {}
    // Acts only on a left-button release inside the label's own rectangle, so a press dragged off
    // the label does not toggle. It returns false, so the label still receives every event it
    // filters.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease) {
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() == Qt::LeftButton && static_cast<QWidget*>(o)->rect().contains(m->position().toPoint()))
                tryStep([&] { scroll_.labelClick(); });
        }
        return false;
    }

private:
    AutoScroll& scroll_;
};

// QTextCursor::selectedText marks line breaks with U+2029, while clipboard text may carry CRLF.
// Both become a single line feed, so a selection and its copy compare equal.
QString withLineFeeds(QString text) {
    text.replace(QChar::ParagraphSeparator, '\n');
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

} // namespace

// The timer is shared: checked sets mode 0, so the timeout handler in connectControls runs
// scrollTick; unchecked sets mode 1 and stops the timer.
void AutoScroll::checkClick() {
    Controls& ui = w_.ui;
    if (ui.autoScrollBox->isChecked()) {
        w_.st.autoRunMode = 0;
        ui.autoRunTimer->start();
    } else {
        w_.st.autoRunMode = 1;
        ui.autoRunTimer->stop();
    }
}

// setChecked does not emit clicked, so checkClick is called directly after each change to keep
// autoRunMode and the timer in step with the box.
void AutoScroll::labelClick() {
    Controls& ui = w_.ui;
    if (!ui.autoScrollBox->isChecked()) {
        ui.autoScrollBox->setChecked(true);
        checkClick();
    } else {
        ui.autoScrollBox->setChecked(false);
        checkClick();
        ui.autoRunTimer->stop();
    }
}

// Each tick adds 30 to scrollStep and scrolls by the new step, so the movement speeds up: from 0
// the moves are 30, 60, 90 and so on. The browser is picked by workBrowserIsSource, as in guard. A
// document of 100 elements or fewer stops the timer at once.
void AutoScroll::scrollTick() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    try {
        widgets::WebBrowser* source = !st.workBrowserIsSource ? ui.documentBrowser : ui.workBrowser;
        const int elements = source->htmlDocument().elementCount();
        if (elements <= 100) {
            ui.autoRunTimer->stop();
            return;
        }
        // The step is a 16-bit count: it stops growing before it would overflow.
        if (st.scrollStep > 32767 - 30) {
            ui.autoRunTimer->stop();
            return;
        }
        // At 32737 the test above does not stop (32737 > 32737 is false), and 32737 + 30 = 32767
        // still fits in qint16.
        st.scrollStep = qint16(st.scrollStep + 30);
        w_.viewer().scrollBy(0, st.scrollStep);
        // If the step starts at 0, a document of 500 elements stops after the 34th tick, when the
        // step reaches 1020 and first exceeds 1000.
        if (st.scrollStep > 2 * elements)
            ui.autoRunTimer->stop();
    } catch (...) {
        logCaught();
        // As a failed step of the automatic run: climb to the next node above.
        QString result = "yes";
        // autoParenttreeview answers "yes" when it could not select a sibling, so n climbs one
        // more level each try. The loop ends on any other answer or after 5001 tries.
        for (int n = 0; result == "yes" && n <= 5000; ++n)
            result = w_.autoRun().autoParenttreeview(n);
    }
}

// The text is split on LF or CRLF, and a single piece means no line break. The last piece is never
// used. "a\n\nb" gives "a", "\nb\n" gives "b", and "\n\n" gives an empty string, which guard
// searches for in no document.
std::optional<QString> AutoScroll::probeLine(const QString& clipboardText) {
    static const QRegularExpression lineEnd(QStringLiteral("\r?\n"));
    const QStringList pieces = clipboardText.split(lineEnd);
    if (pieces.size() <= 1)
        return std::nullopt;
    for (int i = 0; i + 1 < pieces.size(); ++i)
        if (!pieces[i].isEmpty())
            return pieces[i];
    return QString();
}

void AutoScroll::clipboardGuard() {
    guard(QClipboard::Clipboard);
    // The primary selection carries a selection to a middle click: it is guarded as the copy is.
    if (QGuiApplication::clipboard()->supportsSelection())
        guard(QClipboard::Selection);
}

// Text that is empty, the literal "Clipboard.GetText", the recorded source-box copy, the box's
// current selection, single-line text, or a pair of text and document already checked passes
// untouched. Otherwise the probe line is searched in the body of the current document; if it is
// found, that clipboard is cleared. If not, the text and document are kept so the same pair is not
// searched again on every 300 ms tick.
void AutoScroll::guard(int modeNumber) {
    Controls& ui = w_.ui;
    State& st = w_.st;
    // QClipboard::Clipboard is 0 and Selection is 1, so the mode number indexes the two-entry
    // guards_ array directly.
    const auto mode = QClipboard::Mode(modeNumber);
    Guard& g = guards_[modeNumber];
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text = clipboard->text(mode);
    if (text.isEmpty() || text == "Clipboard.GetText")
        return;
    // Code copied from the source-code box is the copy the guard exists to steer the user to.
    if (text == g.allowed)
        return;
    if (!ui.sourceCodeBox->isHidden() &&
        withLineFeeds(ui.sourceCodeBox->textCursor().selectedText()) == withLineFeeds(text))
        return;
    const auto probe = probeLine(text);
    if (!probe)
        return;
    widgets::WebBrowser* source = !st.workBrowserIsSource ? ui.documentBrowser : ui.workBrowser;
    st.currentDocument = source->htmlDocument();
    // The documents are compared by their XML rather than as objects, so an unchanged reload still
    // counts as the same document.
    if (text == g.keptText && st.currentDocument.xml() == g.keptDocument.xml())
        return;
    if (!probe->isEmpty() && !st.currentDocument.bodyText().isEmpty() &&
        st.currentDocument.bodyRange().findText(*probe)) {
        clipboard->clear(mode);
        return;
    }
    g.keptText = text;
    g.keptDocument = st.currentDocument;
}

// Runs on QClipboard::changed. Modes other than Clipboard and Selection are ignored. The new text
// is recorded as allowed for that mode only when it equals the box's selection after line-feed
// normalisation.
void AutoScroll::noteSourceCopy(int modeNumber) {
    if (modeNumber != QClipboard::Clipboard && modeNumber != QClipboard::Selection)
        return;
    QPlainTextEdit* box = w_.ui.sourceCodeBox;
    if (box->isHidden())
        return;
    // The clipboard tells of the change while the box still holds the selection it came from.
    const QString selected = withLineFeeds(box->textCursor().selectedText());
    const QString text = QGuiApplication::clipboard()->text(QClipboard::Mode(modeNumber));
    if (!selected.isEmpty() && withLineFeeds(text) == selected)
        guards_[modeNumber].allowed = text;
}

// "abcdefgh" (8 characters) becomes "defgh" (5). The next tick finds 5, which is 6 or fewer, so it
// clears the text and turns the ticker off.
void AutoScroll::tickerStep(QString& text, bool& tickerOn) {
    if (!tickerOn)
        return;
    if (text.size() > 6) {
        text.remove(0, 3);
    } else {
        text.clear();
        tickerOn = false;
    }
}

// Each step is guarded on its own, so a failing clipboard check still lets the ticker advance. The
// label is set only when its text changed, so the ticker does not trigger a new setText every tick
// once it is off.
void AutoScroll::readingTick() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    tryStep([&] { clipboardGuard(); });
    tryStep([&] {
        QString text = ui.tickerLabel->text();
        tickerStep(text, st.tickerOn);
        if (text != ui.tickerLabel->text())
            ui.tickerLabel->setText(text);
    });
    if (st.currentTable.isEmpty())
        st.currentTable = "jszx";
}

// Every connection uses the main window as its context, so it is dropped when the window is
// destroyed. The autoRunTimer handler acts only in mode 0.
void AutoScroll::connectControls() {
    Controls& ui = w_.ui;
    QObject::connect(ui.autoScrollBox, &QCheckBox::clicked, ui.mainWindow, guarded([this] { checkClick(); }));
    // The filter is parented to the label it watches, so it is deleted along with the label.
    ui.autoScrollLabel->installEventFilter(new LabelClickFilter(*this, ui.autoScrollLabel));
    ui.autoScrollLabel->setCursor(Qt::PointingHandCursor);
    QObject::connect(ui.autoRunTimer, &QTimer::timeout, ui.mainWindow, guarded([this] {
                         if (w_.st.autoRunMode == 0)
                             scrollTick();
                     }));
    QObject::connect(ui.clipboardGuardTimer, &QTimer::timeout, ui.mainWindow, guarded([this] { readingTick(); }));
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::changed, ui.mainWindow,
                     [this](QClipboard::Mode mode) { tryStep([&] { noteSourceCopy(int(mode)); }); });
}

} // namespace reader
