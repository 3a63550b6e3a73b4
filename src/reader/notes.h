#pragma once

#include <QString>

namespace reader {

class MainWindow;

// The development notes panel (Frame24): one plain-text note per catalogue record, kept in the
// record's own bz column, and the view-notes option with its "查看心得" button.
class Notes {
public:
    explicit Notes(MainWindow& w) : w_(w) {}

    void connectControls();

    // The toolbar's "心得": fills the notes list once, then places and shows the panel.
    void showPanel();
    // Appends the notes that query finds on the database of connectionString to the list.
    void shoucang(const QString& connectionString, const QString& query);
    // A choice in notesList (Combo7): shows the note and opens its record.
    void choose(int index);
    // Enter in notesList (Combo7).
    void enterInList();
    // "添加开发心得": saves the editor's text as the note of the record on screen; true when saved.
    bool save();
    // "删除": deletes the selected note.
    void remove();
    // "关闭".
    void close();

    // The view-notes option (Option7) was clicked.
    void viewOptionClick();
    // The router has shown record number; hasNote tells whether it carries a note.
    void recordShown(const QString& number, bool hasNote);
    // "查看心得" (Command45): the notes panel on the note of the record on screen.
    void viewNote();

    // The panel names record number (empty: none) with its title and note, and the list stands on
    // its entry, so that a save goes where the title box says.
    void present(const QString& number, const QString& title, const QString& note);
    // Before another record is opened while the panel is up: a note typed and not yet saved is
    // saved, dropped or kept on the user's answer. False when the record on screen is to stay.
    bool mayLeave(const QString& number);
    // The router has opened record number: the panel, when up, turns to it (a note being typed
    // for that same record stays).
    void opened(const QString& number, const QString& title, const QString& note);
    // Before the panel goes away (a toolbar entry, 关闭, the window closing): a note typed and not yet
    // saved is saved, dropped or kept on the user's answer. False when the panel is to stay.
    bool mayHide();
    // Hides the panel unless the user keeps it for a typed note; true when hidden.
    bool hidePanel();
    // After a page change the user was asked about: the panel goes, unless it keeps a typed note.
    void hideUnlessDraft();

private:
    // Fills the list the first time; false, with the user told, when the notes cannot be read.
    bool load();
    // Reads the note of number into the editor and its title into the title box; false when the
    // record holds no note. Database errors pass to the caller.
    bool showNote(const QString& number, QString* title = nullptr);
    // present() for the record on screen, read from its row.
    void presentShown();
    bool hasDraft() const;
    // The question about a typed note, for the record the panel names: true when the text was saved
    // or dropped (the editor then holds the stored note), false when the user keeps it.
    bool settleDraft();
    void hideViewButton();
    void databaseFailed();

    MainWindow& w_;
    bool loaded_ = false;
    QString viewCode_;  // the record "查看心得" stands for
    QString panelCode_; // the record the title box names
    QString panelNote_; // its stored note, as the editor was given it
};

} // namespace reader
