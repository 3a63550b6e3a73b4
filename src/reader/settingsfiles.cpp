#include "settingsfiles.h"

#include "bookmarkfile.h"
#include "failures.h"
#include "mainwindow.h"
#include "platform/fileerror.h"
#include "platform/files.h"
#include "platform/gbk.h"
#include "platform/gbktextfile.h"
#include "platform/paths.h"
#include "program.h"
#include "search/keydata.h"
#include "store/layout.h"
#include "viewer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>

namespace reader {

using platform::GbkTextFile;

namespace {
QString optionFlagPath() {
    return store::layout::programPath(Program::instance().documentRoot, store::layout::optionFlagFile);
}

QString searchHistoryPath() {
    return store::layout::programPath(Program::instance().documentRoot, store::layout::searchBoxHistoryFile);
}
} // namespace

void SettingsFiles::datalistviewhow() {
    QStringList lines;
    // The index suggestions are on unless the file says otherwise (older files have no fourth line).
    w_.st.indexSuggestions = true;
    try {
        lines = GbkTextFile::readLines(searchOptionsFile);
    } catch (...) {
        logCaught();
        return;
    }
    State& st = w_.st;
    Controls& ui = w_.ui;
    for (int n = 1; n <= std::min<qsizetype>(optionLines, lines.size()); ++n) {
        const QString line = lines[n - 1];
        if (n == 1) {
            st.rangeMode = applyRange(line);
            (st.rangeMode == "a" ? ui.allCentresOption : ui.techCentreOption)->setChecked(true);
        } else if (n == 2) {
            st.locationMode = applyLocation(line);
            const bool show = st.locationMode == "v";
            (show ? ui.showLocationOption : ui.hideLocationOption)->setChecked(true);
            ui.showRecordPlaceBox->setChecked(show);
        } else if (n == 4) {
            st.indexSuggestions = applySuggestions(line);
            ui.suggestionsOption->setChecked(st.indexSuggestions);
        } else {
            st.fieldMode = applyFields(line);
            const bool titles = st.fieldMode == "m";
            ui.fieldOptions[titles ? 0 : 1]->setChecked(true);
            ui.titlesOnlyBox->setChecked(titles);
        }
    }
}

void SettingsFiles::setdatalistviewhow(int line, int value) {
    QStringList lines;
    try {
        lines = GbkTextFile::readLines(searchOptionsFile);
    } catch (...) {
        logCaught();
    }
    while (lines.size() < optionLines)
        lines << QString();
    lines = lines.mid(0, optionLines);
    if (line >= 0 && line < optionLines)
        lines[line] = QString::number(value);
    try {
        GbkTextFile::writeLines(searchOptionsFile, lines);
    } catch (...) {
        logCaught();
        // A read-only drive root: the choice holds for this run only.
    }
}

void SettingsFiles::writeOptionFlag() {
    const QString path = optionFlagPath();
    // Replaced whole rather than deleted and written again: a kill between the two lost the flag.
    tryStep([&] { GbkTextFile::writeLines(path, {w_.ui.notesButtonOption->isChecked() ? "1" : "0"}); });
}

void SettingsFiles::readOptionFlag() {
    const QString text = GbkTextFile::readAll(optionFlagPath());
    if (text.trimmed().isEmpty())
        throw std::runtime_error("option flag file is empty");
    // Anything but 0 or 1 leaves the box as it is.
    const std::optional<int> value = firstNumber(text);
    if (!value)
        return;
    if (*value == 0)
        w_.ui.notesButtonOption->setChecked(false);
    else if (*value == 1)
        w_.ui.notesButtonOption->setChecked(true);
}

std::optional<int> SettingsFiles::readStartModule() const {
    const QString text = GbkTextFile::readAll(Program::instance().dataRoot + startModuleFile);
    if (text.trimmed().isEmpty())
        throw std::runtime_error("start-module file is empty");
    const std::optional<int> value = firstNumber(text);
    if (value && *value >= 1 && *value <= 7)
        return value;
    return std::nullopt;
}

std::optional<int> SettingsFiles::firstNumber(const QString& text) {
    // The first field: up to a comma or the end of the first line, blanks around it ignored.
    QString field = text.section(QRegularExpression("[\r\n]"), 0, 0).section(',', 0, 0).trimmed();
    static const QRegularExpression whole("^[+-]?\\d{1,9}$");
    if (!whole.match(field).hasMatch())
        return std::nullopt;
    return field.toInt();
}

QByteArray SettingsFiles::historyBytes(const QStringList& items) {
    QString text;
    for (const QString& item : items)
        if (!item.isEmpty())
            text += "\r\n" + item;
    return platform::gbk::encode(text + "\r\n");
}

void SettingsFiles::writeSearchHistory() {
    try {
        QStringList items;
        for (int i = 0; i < w_.ui.searchBox->count(); ++i)
            items << w_.ui.searchBox->itemText(i);
        // Replaced whole, never deleted first: a failed or killed write keeps the old history.
        platform::files::writeAll(searchHistoryPath(), historyBytes(items));
    } catch (...) {
        logCaught();
        // Saving the history never keeps the program from ending.
    }
}

void SettingsFiles::readSearchHistory() {
    QStringList lines;
    try {
        lines = GbkTextFile::readLines(searchHistoryPath());
    } catch (...) {
        logCaught();
        return;
    }
    // One look-up per line in a set, one insertion for all: a find in the box per line made a
    // long history hold up the main window for seconds.
    QComboBox* box = w_.ui.searchBox;
    QSet<QString> seen;
    for (int i = 0; i < box->count(); ++i)
        seen.insert(box->itemText(i));
    QStringList items;
    for (const QString& line : lines)
        if (!line.isEmpty() && !seen.contains(line)) {
            seen.insert(line);
            items << line;
        }
    box->addItems(items);
}

void SettingsFiles::removeStaleTemporaries() {
    for (const QString& file : {QString(searchOptionsFile), optionFlagPath(), searchHistoryPath(), BookmarkFile::path(),
                                Viewer::scratchPath(), KeyData::reportPage()})
        tryStep([&] { platform::files::removeStaleTemporaries(file); });
}

} // namespace reader
