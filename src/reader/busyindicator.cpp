/*
 * Handles the ways of cancelling the busy indicator, the lock of the window's content while busy,
 * and the hover state of the search centre's three big buttons and the reader toolbar. The
 * learning frame's tag names the lit button. lightButton first resets the previously lit one
 * through setcommandchange and then lights and tags the new one. Moving over the frame or the
 * panes only resets.
 */
#include "busyindicator.h"

#include "browsing.h"
#include "failures.h"
#include "highlighting.h"
#include "look.h"
#include "mainwindow.h"
#include "moduleswitch.h"
#include "search/keydata.h"
#include "widgets/pictures.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace reader {

namespace {
// The tags are the numbers in these buttons' object names (Command27, Command14, Command15). Any
// other tag, the empty one included, has no button.
QPushButton* buttonForTag(Controls& ui, const QString& tag) {
    if (tag == "27")
        return ui.openIntelligentRetrieval;
    if (tag == "14")
        return ui.openBatchRetrieval;
    if (tag == "15")
        return ui.openKeyDataExtraction;
    return nullptr;
}
} // namespace

// Stops both timers, brings the document browser back and marks the extraction finished before
// keyData().cancelled() is called.
void BusyIndicator::cancel() {
    Controls& ui = w_.ui;
    ui.keyDataTimer->stop();
    ui.busyFrame->hide();
    formenable("no");
    ui.busyAnimationTimer->stop();
    setBrowserVisible(ui.documentBrowser, true);
    ui.busyFrame->hide();
    w_.st.extractionRunning = false;
    // The placeholder over the browser goes too, and the report shows what was found so far.
    w_.keyData().cancelled();
}

// Each step is guarded on its own, so one failing does not keep the key-data cancel from running.
// Unlike cancel, it leaves the browser and extractionRunning as they are.
void BusyIndicator::barDoubleClick() {
    Controls& ui = w_.ui;
    tryStep([&] { ui.keyDataTimer->stop(); });
    tryStep([&] { ui.busyFrame->hide(); });
    tryStep([&] { formenable("no"); });
    tryStep([&] { ui.busyAnimationTimer->stop(); });
    tryStep([&] { w_.keyData().cancelled(); });
}

// Any mode but "ok" enables. "ok" locks the content frame and the module entries, and "no" unlocks
// them.
void BusyIndicator::formenable(const char* mode) {
    Controls& ui = w_.ui;
    const bool enable = QString(mode) != "ok";
    ui.contentFrame->setEnabled(enable);
    for (QLabel* entry : ui.moduleEntries)
        entry->setEnabled(enable);
}

// Puts picture 102 back on the button the tag names and clears the tag, so calls after the first
// do nothing until lightButton tags a button again.
void BusyIndicator::setcommandchange() {
    Controls& ui = w_.ui;
    QString tag;
    tryStep([&] { tag = look::tag(ui.learningFrame); });
    if (QPushButton* b = buttonForTag(ui, tag)) {
        tryStep([&] { b->setIcon(QIcon(widgets::Pictures::get(102))); });
        tryStep([&] { look::setTag(ui.learningFrame, QString()); });
    }
}

void BusyIndicator::lightButton(int number) {
    Controls& ui = w_.ui;
    setcommandchange();
    if (QPushButton* b = buttonForTag(ui, QString::number(number))) {
        b->setIcon(QIcon(widgets::Pictures::get(101)));
        look::setTag(ui.learningFrame, QString::number(number));
    }
}

void BusyIndicator::learningFrameMove() {
    setcommandchange();
}
void BusyIndicator::leftPaneMove() {
    setcommandchange();
}

void BusyIndicator::rightPaneMove() {
    setcommandchange();
    w_.modules().restoreTile();
}

// Resets all nine toolbar entries and hides the pressed frame. hoverChanged is set even when a
// step failed.
void BusyIndicator::toolbarHoverReset() {
    Controls& ui = w_.ui;
    for (int i = 0; i < 9; ++i) {
        tryStep([&] { look::setForeColour(ui.toolbarCaptions[i], Qt::white); });
        tryStep([&] { ui.toolbarIcons[i]->hide(); });
    }
    tryStep([&] { ui.toolbarPressedFrame->hide(); });
    w_.st.hoverChanged = true;
}

void BusyIndicator::highlightLabelClick(int index) {
    // A caption selects its option, as a click on the option itself does.
    if (index == 0 || index == 1)
        tryStep([&] { w_.highlighting().optionClick(index); });
}

} // namespace reader
