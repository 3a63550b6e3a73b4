/*
 * Saves key-data reports and shows saved ones again. The list widget's entries go to
 * reportcache::save, and the widget is rebuilt from them after a successful save. entryClick and
 * currentClick take a report from st.reportCache, show it through keyData and mark it complete.
 * None of them act while a key-data run is going.
 */
#include "savedreports.h"

#include "../failures.h"
#include "../look.h"
#include "../mainwindow.h"
#include "keydata.h"
#include "reportcache.h"
#include "widgets/dialogs.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace reader {

using widgets::Dialogs;

QStringList SavedReports::entries() const {
    QStringList out;
    for (int i = 0; i < w_.ui.savedReportsList->count(); ++i)
        out << w_.ui.savedReportsList->item(i)->text();
    return out;
}

void SavedReports::save() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    // Saving is refused while a run goes on, while the report is incomplete, or while no report is
    // shown.
    if (w_.keyData().running() || !st.reportComplete || w_.keyData().shownReport().isEmpty()) {
        Dialogs::message("没有完整的查询报表可以保存！", {}, Dialogs::Buttons::Ok, &w_);
        return;
    }
    QStringList list = entries();
    // On failure the list widget and the hint keep their current state.
    if (!reportcache::save(list, st.reportCache, w_.keyData().shownReport()))
        return;
    ui.savedReportsList->clear();
    ui.savedReportsList->addItems(list);
    tryStep([&] { ui.savedReportsHint->hide(); });
}

void SavedReports::entryClick() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    const int row = ui.savedReportsList->currentRow();
    // A run that is building keeps its report lines.
    if (row < 0 || w_.keyData().running())
        return;
    tryStep([&] {
        ui.currentReportOption->setChecked(false);
        ui.currentReportOption->show();
    });
    // The clicked row is the cache key; answering No falls back to latestRow.
    int shown = row;
    if (Dialogs::message("查看该记录内容吗?", {}, Dialogs::Buttons::YesNo, &w_) != Dialogs::Answer::Yes)
        shown = reportcache::latestRow;
    const Report report = st.reportCache.value(shown);
    // With an empty report nothing is shown and reportComplete keeps its value.
    if (report.isEmpty())
        return;
    w_.keyData().showReport(report, true, shown);
    st.reportComplete = true;
}

void SavedReports::currentClick() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    const Report latest = st.reportCache.value(reportcache::latestRow);
    if (w_.keyData().running() || latest.isEmpty()) {
        // The option is unticked so it does not look chosen when the report shown stays the same.
        ui.currentReportOption->setChecked(false);
        return;
    }
    // Asked first: answering No leaves the report that is shown as it is.
    if (Dialogs::message("返回当前查询内容吗?", {}, Dialogs::Buttons::YesNo, &w_) != Dialogs::Answer::Yes) {
        ui.currentReportOption->setChecked(false);
        return;
    }
    ui.currentReportOption->setChecked(true);
    w_.keyData().showReport(latest, true, reportcache::latestRow);
    st.reportComplete = true;
}

void SavedReports::hintClick() {
    w_.ui.savedReportsHint->hide();
}

void SavedReports::connectControls() {
    Controls& ui = w_.ui;
    // Each handler runs through guarded, with the main window as context, so the connections last
    // only as long as the window.
    QObject::connect(ui.saveReport, &QPushButton::clicked, ui.mainWindow, guarded([this] { save(); }));
    QObject::connect(ui.savedReportsList, &QListWidget::itemClicked, ui.mainWindow, guarded([this] { entryClick(); }));
    QObject::connect(ui.currentReportOption, &QRadioButton::clicked, ui.mainWindow,
                     guarded([this] { currentClick(); }));
}

} // namespace reader
