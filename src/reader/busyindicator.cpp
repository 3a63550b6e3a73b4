#include "busyindicator.h"

#include "browsing.h"
#include "highlighting.h"
#include "look.h"
#include "mainwindow.h"
#include "moduleswitch.h"
#include "search/keydata.h"
#include "widgets/pictures.h"
#include "widgets/steps.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace reader {

using widgets::tryStep;

namespace {
QPushButton* buttonForTag(Controls& ui, const QString& tag) {
    if (tag == "27")
        return ui.Command27;
    if (tag == "14")
        return ui.Command14;
    if (tag == "15")
        return ui.Command15;
    return nullptr;
}
} // namespace

void BusyIndicator::cancel() {
    Controls& ui = w_.ui;
    ui.Timer5->stop();
    ui.Frame21->hide();
    formenable("no");
    ui.Timer6->stop();
    setBrowserVisible(ui.WebBrowser1, true);
    ui.Frame21->hide();
    w_.st.batchState = "11";
    // The placeholder over the browser goes too, and the report shows what was found so far.
    w_.keyData().cancelled();
}

void BusyIndicator::barDoubleClick() {
    Controls& ui = w_.ui;
    tryStep([&] { ui.Timer5->stop(); });
    tryStep([&] { ui.Frame21->hide(); });
    tryStep([&] { formenable("no"); });
    tryStep([&] { ui.Timer6->stop(); });
    tryStep([&] { w_.keyData().cancelled(); });
}

void BusyIndicator::formenable(const char* mode) {
    Controls& ui = w_.ui;
    const bool enable = QString(mode) != "ok";
    ui.usekz->setEnabled(enable);
    for (QLabel* entry : ui.Label1)
        entry->setEnabled(enable);
}

void BusyIndicator::setcommandchange() {
    Controls& ui = w_.ui;
    QString tag;
    tryStep([&] { tag = look::tag(ui.Frame5); });
    if (QPushButton* b = buttonForTag(ui, tag)) {
        tryStep([&] { b->setIcon(QIcon(widgets::Pictures::get(102))); });
        tryStep([&] { look::setTag(ui.Frame5, QString()); });
    }
}

void BusyIndicator::lightButton(int number) {
    Controls& ui = w_.ui;
    setcommandchange();
    if (QPushButton* b = buttonForTag(ui, QString::number(number))) {
        b->setIcon(QIcon(widgets::Pictures::get(101)));
        look::setTag(ui.Frame5, QString::number(number));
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

void BusyIndicator::toolbarHoverReset() {
    Controls& ui = w_.ui;
    for (int i = 0; i < 9; ++i) {
        tryStep([&] { look::setForeColour(ui.Label30[i], Qt::white); });
        tryStep([&] { ui.Image6[i]->hide(); });
    }
    tryStep([&] { ui.Shape9->hide(); });
    w_.st.hoverChanged = "ok";
}

void BusyIndicator::highlightLabelClick(int index) {
    // A caption selects its option, as a click on the option itself does.
    if (index == 0 || index == 1)
        tryStep([&] { w_.highlighting().optionClick(index); });
}

} // namespace reader
