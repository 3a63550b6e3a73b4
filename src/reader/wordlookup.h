#pragma once

#include <QString>

class QPlainTextEdit;
class QTextEdit;

namespace reader {

class MainWindow;

// F1 on a word: in the document view (the selection, else the word under the pointer), in the
// source-code box and in the notes box (the selection, else the word at the text cursor) looks the
// word up in the reference as a look-up from outside does.
class WordLookup {
public:
    // Puts the F1 key on the three places of the window.
    static void install(MainWindow& w);

    // The name at position pos of text: letters, digits, "_", and the "." and generic brackets that join
    // a name's parts ("GridView.DataBind", "List<T>"); empty when pos is on none.
    static QString nameAt(const QString& text, int pos);
};

} // namespace reader
