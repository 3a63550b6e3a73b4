/*
 * Keeps the notes panel, its list of noted records and the view-notes button in step with the
 * record on screen. load fills notesList and st.noteCodes together, and the two must keep matching
 * indices. present sets panelCode_, panelNote_ and the editor. settleDraft stands before every
 * change of record or hiding so a typed draft is not lost. Every database step uses the shared
 * w_.mainRecords: each step closes it before opening and after use, and failures end in
 * databaseFailed. save and remove write bz in the notecoding form inside a transaction.
 */
#include "notes.h"

#include "failures.h"
#include "jet/connection.h"
#include "jet/recordset.h"
#include "mainwindow.h"
#include "notecoding.h"
#include "popuppanel.h"
#include "program.h"
#include "router.h"
#include "transaction.h"
#include "usersql.h"
#include "widgets/dialogs.h"
#include "widgets/webbrowser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace reader {

using widgets::Dialogs;

namespace {

// Shown by databaseFailed after any failed read or write.
const char* const unavailable = "心得数据无法读取或写入,心得没有改变!!";

// Enter in the notes list.
class EnterFilter : public QObject {
public:
    // Parented to the list, so the filter is destroyed with it.
    EnterFilter(Notes& notes, QObject* parent) : QObject(parent), notes_(notes) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        guarded([this] { notes_.enterInList(); })();
        // Returning true keeps the key from reaching the list itself.
        return true;
    }

private:
    Notes& notes_;
};

// The first row of an open record set whose bz holds a note for it, or false.
bool seekNote(jet::Recordset& rs) {
    for (; !rs.eof(); rs.moveNext())
        if (notecoding::decode(rs.field("bz"), rs.field("xxbh")))
            return true;
    return false;
}

} // namespace

void Notes::connectControls() {
    Controls& ui = w_.ui;
    // activated comes only from the user, so the setCurrentIndex calls in present and choose do
    // not run choose again.
    QObject::connect(ui.notesList, &QComboBox::activated, ui.mainWindow,
                     [this](int index) { guarded([this, index] { choose(index); })(); });
    ui.notesList->installEventFilter(new EnterFilter(*this, ui.notesList));
    QObject::connect(ui.addNote, &QPushButton::clicked, ui.mainWindow, guarded([this] { save(); }));
    QObject::connect(ui.deleteNote, &QPushButton::clicked, ui.mainWindow, guarded([this] { remove(); }));
    QObject::connect(ui.closeNotes, &QPushButton::clicked, ui.mainWindow, guarded([this] { close(); }));
    QObject::connect(ui.notesButtonOption, &QCheckBox::clicked, ui.mainWindow, guarded([this] { viewOptionClick(); }));
    QObject::connect(ui.viewNotesButton, &QPushButton::clicked, ui.mainWindow, guarded([this] { viewNote(); }));
    // Anything else the browser goes to takes the button's record off the screen.
    QObject::connect(ui.documentBrowser, &widgets::WebBrowser::documentComplete, ui.mainWindow, guarded([this] {
                         const QString shown = w_.router().shownRecord();
                         // An empty viewCode_ means the button is already hidden.
                         if (!viewCode_.isEmpty() && shown != viewCode_)
                             hideViewButton();
                         // A page reached without the router (a link, a failed routing) still
                         // has the panel name what is on screen.
                         if (w_.ui.notesPanel->isVisible() && shown != panelCode_)
                             presentShown();
                     }));
}

void Notes::databaseFailed() {
    tryStep([&] { w_.mainRecords->close(); });
    Dialogs::message(unavailable, {}, Dialogs::Buttons::Ok, w_.ui.mainWindow);
}

// Each decoded row adds its name and its number in the same step, keeping list and noteCodes
// aligned. Database errors pass to the caller; load catches them.
void Notes::shoucang(const QString& connectionString, const QString& query) {
    State& st = w_.st;
    jet::Recordset& rs = *w_.mainRecords;
    rs.close();
    rs.open(query, Program::instance().connectionOn(connectionString));
    for (; !rs.eof(); rs.moveNext()) {
        const QString number = rs.field("xxbh");
        if (!notecoding::decode(rs.field("bz"), number))
            continue;
        w_.ui.notesList->addItem(rs.field("name"));
        st.noteCodes << number;
    }
    rs.close();
}

bool Notes::load() {
    // loaded_ is set only after a full read, so a failed read is tried again next time.
    if (loaded_)
        return true;
    Controls& ui = w_.ui;
    ui.notesList->clear();
    w_.st.noteCodes.clear();
    try {
        for (const QString& table : usersql::noteTables())
            shoucang(Program::instance().mainConnectionString(), usersql::notesOf(table));
    } catch (...) {
        logCaught();
        // A partial fill is thrown away from both lists, keeping them aligned.
        ui.notesList->clear();
        w_.st.noteCodes.clear();
        databaseFailed();
        return false;
    }
    // No entry is chosen until a record is presented.
    ui.notesList->setCurrentIndex(-1);
    loaded_ = true;
    return true;
}

void Notes::showPanel() {
    if (!load())
        return;
    // A note typed for the record still on screen stays; anything else gives way to that record.
    if (panelCode_ != w_.router().shownRecord() || !hasDraft())
        presentShown();
    showOverDocument(w_.ui, w_.ui.notesPanel);
}

bool Notes::hasDraft() const {
    const QPlainTextEdit* editor = w_.ui.noteText;
    // Whitespace-only text is no draft, and text placed by present is not modified, so it is none
    // either.
    return editor->document()->isModified() && !editor->toPlainText().trimmed().isEmpty();
}

void Notes::present(const QString& number, const QString& title, const QString& note) {
    Controls& ui = w_.ui;
    panelCode_ = number;
    panelNote_ = note;
    ui.noteTitle->setText(title);
    ui.noteText->setPlainText(notecoding::editorForm(note));
    // The note just placed is not a draft.
    ui.noteText->document()->setModified(false);
    // indexOf gives -1 for a number with no entry, so the list then shows no choice.
    ui.notesList->setCurrentIndex(number.isEmpty() ? -1 : int(w_.st.noteCodes.indexOf(number)));
}

void Notes::presentShown() {
    const QString number = w_.router().shownRecord();
    // Without a table the panel still names the number, with empty title and note.
    const QString table = usersql::centreTable(number);
    QString title, note;
    if (!table.isEmpty()) {
        jet::Recordset& rs = *w_.mainRecords;
        try {
            rs.close();
            rs.open(usersql::noteRow(table, number), Program::instance().mainConnection());
            if (!rs.eof()) {
                title = rs.field("name").trimmed();
                note = notecoding::decode(rs.field("bz"), rs.field("xxbh")).value_or(QString());
            }
            rs.close();
        } catch (...) {
            logCaught();
            // After a failed read the panel turns to the record with an empty title and note.
            tryStep([&] { rs.close(); });
        }
    }
    // Typed text belongs to the record it was typed for: it goes nowhere else without a question, and
    // a kept one keeps the panel on that record.
    if (number != panelCode_ && !settleDraft())
        return;
    present(number, title, note);
}

void Notes::opened(const QString& number, const QString& title, const QString& note) {
    // A hidden panel ignores the router; it is brought up to date by showPanel.
    if (!w_.ui.notesPanel->isVisible() || (number == panelCode_ && hasDraft()))
        return;
    present(number, title, note);
}

bool Notes::mayLeave(const QString& number) {
    if (!w_.ui.notesPanel->isVisible() || number == panelCode_)
        return true;
    return settleDraft();
}

bool Notes::settleDraft() {
    Controls& ui = w_.ui;
    if (!hasDraft())
        return true;
    const QString title = ui.noteTitle->text();
    const QString question = title.isEmpty() ? QStringLiteral("输入的心得还没有保存,要保存吗?")
                                             : "“" + title + "”的心得还没有保存,要保存吗?";
    switch (Dialogs::message(question, {}, Dialogs::Buttons::YesNoCancel, ui.mainWindow)) {
    case Dialogs::Answer::Yes:
        // A failed save, such as a rejected length, also refuses the change, so the text stays.
        return save();
    case Dialogs::Answer::No:
        // Putting back the stored note clears the draft, since present resets the modified flag.
        present(panelCode_, title, panelNote_);
        return true;
    // Cancel, or the dialog closed without an answer, keeps the draft.
    default:
        return false;
    }
}

bool Notes::mayHide() {
    return !w_.ui.notesPanel->isVisible() || settleDraft();
}

bool Notes::hidePanel() {
    if (!mayHide())
        return false;
    w_.ui.notesPanel->hide();
    return true;
}

void Notes::hideUnlessDraft() {
    // No question is asked here; a draft simply keeps the panel up.
    if (!hasDraft())
        w_.ui.notesPanel->hide();
}

bool Notes::showNote(const QString& number, QString* title) {
    const QString table = usersql::centreTable(number);
    if (table.isEmpty())
        return false;
    jet::Recordset& rs = *w_.mainRecords;
    rs.close();
    rs.open(usersql::noteRow(table, number), Program::instance().mainConnection());
    if (!seekNote(rs)) {
        rs.close();
        return false;
    }
    // The dereference relies on seekNote having stopped on a row whose bz decodes. The name is
    // read before the record set is closed.
    present(number, rs.field("name"), *notecoding::decode(rs.field("bz"), rs.field("xxbh")));
    if (title)
        *title = rs.field("name");
    rs.close();
    return true;
}

void Notes::choose(int index) {
    State& st = w_.st;
    // An index outside noteCodes, including -1, is ignored.
    if (index < 0 || index >= st.noteCodes.size())
        return;
    const QString number = st.noteCodes[index];
    if (!mayLeave(number)) {
        // The list goes back to the panel's entry, or to no choice when that record is not listed.
        w_.ui.notesList->setCurrentIndex(st.noteCodes.indexOf(panelCode_));
        return;
    }
    try {
        // The listed record no longer holds a note, so the user is told and the panel turns back
        // to the record on screen.
        if (!showNote(number)) {
            Dialogs::message("心得不存在,请重新设置心得!!!", {}, Dialogs::Buttons::Ok, w_.ui.mainWindow);
            presentShown();
            return;
        }
    } catch (...) {
        logCaught();
        databaseFailed();
        presentShown();
        return;
    }
    w_.router().route(number);
    // A record that could not be shown leaves the panel on the one that is.
    if (w_.router().shownRecord() != number)
        presentShown();
}

void Notes::enterInList() {
    // The editor is emptied without a question about its text.
    w_.ui.noteText->setFocus();
    w_.ui.noteText->clear();
}

bool Notes::save() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    // The length is judged on the stored form: "ab\ncd" becomes "ab\r\ncd", 7 characters, and
    // fails the minimum of 9.
    const QString text = notecoding::storedForm(ui.noteText->toPlainText());
    const QString problem = notecoding::lengthProblem(text);
    if (!problem.isEmpty()) {
        Dialogs::message(problem, {}, Dialogs::Buttons::Ok, ui.mainWindow);
        return false;
    }
    tryStep([&] { ui.documentBrowser->clearSelection(); });
    // The note goes to the record the panel names, which a page reached meanwhile does not change.
    const QString code = panelCode_.isEmpty() ? w_.router().shownRecord() : panelCode_;
    if (code.isEmpty()) {
        Dialogs::message("请选择要收藏的内容!!", {}, Dialogs::Buttons::Ok, ui.mainWindow);
        return false;
    }
    const QString table = usersql::centreTable(code);
    // A number with no table is refused without a message.
    if (table.isEmpty())
        return false;
    // A note saved before the list was read would be listed twice.
    if (!load())
        return false;

    jet::Recordset& rs = *w_.mainRecords;
    QString name, number;
    try {
        rs.close();
        jet::Connection& connection = Program::instance().mainConnection();
        rs.open(usersql::keptRecord(table, code), connection);
        // Name and number come from the first row only; the update below writes that row.
        if (rs.recordCount() >= 1) {
            name = rs.field("name").trimmed();
            number = rs.field("xxbh");
        }
        // Nothing is written unless the row has a title and its number is exactly code.
        if (name.isEmpty() || number != code) {
            rs.close();
            return false;
        }
        // A note the editor was not given would be lost without a word.
        const QString stored = notecoding::decode(rs.field("bz"), number).value_or(QString());
        // The question comes only when bz already holds a different note that the editor was not
        // given for this record. Example: the editor was given A for X and the user typed B, so
        // stored A equals panelNote_ and no question is asked.
        if (!stored.isEmpty() && stored != text && (number != panelCode_ || stored != panelNote_) &&
            Dialogs::message("“" + name + "”已有心得,要用输入的内容替换它吗?", {}, Dialogs::Buttons::YesNo,
                             ui.mainWindow) != Dialogs::Answer::Yes) {
            rs.close();
            return false;
        }
        inTransaction(connection, [&] {
            rs.setField("bz", notecoding::encode(text, number));
            rs.update();
        });
        rs.close();
    } catch (...) {
        logCaught();
        databaseFailed();
        return false;
    }
    // A record has one note: saving again replaces it, and its entry stays the one entry.
    const int existing = int(st.noteCodes.indexOf(number));
    if (existing >= 0) {
        ui.notesList->setItemText(existing, name);
    } else {
        st.noteCodes << number;
        ui.notesList->addItem(name);
    }
    // The panel keeps naming the record, with the editor emptied and panelNote_ empty.
    present(number, name, {});
    // true here shows the view button for this record when the option is on.
    recordShown(number, true);
    Dialogs::message("已添加成功!!", {}, Dialogs::Buttons::Ok, ui.mainWindow);
    return true;
}

void Notes::remove() {
    Controls& ui = w_.ui;
    State& st = w_.st;
    // Removal follows the list's selection, not the record the panel names.
    const int index = ui.notesList->currentIndex();
    if (index < 0 || index >= st.noteCodes.size()) {
        Dialogs::message("请选择要删除的心得!", {}, Dialogs::Buttons::Ok, ui.mainWindow);
        return;
    }
    const QString title = ui.notesList->itemText(index);
    if (Dialogs::message("确实要删除心得吗 “" + title + "” ?", {}, Dialogs::Buttons::OkCancel, ui.mainWindow) !=
        Dialogs::Answer::Ok)
        return;
    const QString number = st.noteCodes[index];
    const QString table = usersql::centreTable(number);
    if (table.isEmpty())
        return;
    jet::Recordset& rs = *w_.mainRecords;
    try {
        rs.close();
        jet::Connection& connection = Program::instance().mainConnection();
        rs.open(usersql::noteRow(table, number), connection);
        // The row is the one whose bz decodes to this number, whatever its title.
        if (!seekNote(rs)) {
            rs.close();
            return;
        }
        inTransaction(connection, [&] {
            // "e" is too short for decode, so the row then holds no note.
            rs.setField("bz", notecoding::deleted);
            rs.update();
        });
        rs.close();
    } catch (...) {
        logCaught();
        databaseFailed();
        return;
    }
    // The same index is removed from both lists, keeping them aligned.
    ui.notesList->removeItem(index);
    st.noteCodes.removeAt(index);
    ui.notesList->setCurrentIndex(-1);
    ui.noteText->clear();
    ui.noteTitle->clear();
    // With panelCode_ cleared and the editor empty, presentShown turns to the record on screen
    // without asking about the removed text.
    panelCode_.clear();
    presentShown();
    // The button no longer stands for a note once that note is gone.
    if (number == viewCode_)
        hideViewButton();
}

void Notes::close() {
    // The result is dropped: a kept draft just leaves the panel up.
    hidePanel();
}

void Notes::hideViewButton() {
    w_.ui.viewNotesButton->hide();
    viewCode_.clear();
}

void Notes::recordShown(const QString& number, bool hasNote) {
    Controls& ui = w_.ui;
    // The option off or a record without a note both take the button away.
    if (!ui.notesButtonOption->isChecked() || !hasNote) {
        hideViewButton();
        return;
    }
    viewCode_ = number;
    keepInsidePane(ui.viewNotesButton);
    ui.viewNotesButton->show();
    ui.viewNotesButton->raise();
}

void Notes::viewOptionClick() {
    const QString number = w_.router().shownRecord();
    // With nothing on screen, the button goes.
    if (!w_.ui.notesButtonOption->isChecked() || number.isEmpty()) {
        hideViewButton();
        return;
    }
    const QString table = usersql::centreTable(number);
    jet::Recordset& rs = *w_.mainRecords;
    bool hasNote = false;
    try {
        rs.close();
        if (!table.isEmpty()) {
            rs.open(usersql::noteRow(table, number), Program::instance().mainConnection());
            // Without a table hasNote stays false.
            hasNote = seekNote(rs);
        }
        rs.close();
    } catch (...) {
        logCaught();
        // A failed read counts as no note.
        tryStep([&] { rs.close(); });
    }
    recordShown(number, hasNote);
}

void Notes::viewNote() {
    Controls& ui = w_.ui;
    const QString number = viewCode_;
    // A failed load has already told the user.
    if (number.isEmpty() || !load())
        return;
    // The panel comes up before the read, so when the note is missing it stays up with its earlier
    // content.
    showOverDocument(ui, ui.notesPanel);
    try {
        if (!showNote(number)) {
            Dialogs::message("心得不存在,请重新设置心得!!!", {}, Dialogs::Buttons::Ok, ui.mainWindow);
            return;
        }
    } catch (...) {
        logCaught();
        databaseFailed();
        return;
    }
    ui.notesList->setCurrentIndex(int(w_.st.noteCodes.indexOf(number)));
}

} // namespace reader
