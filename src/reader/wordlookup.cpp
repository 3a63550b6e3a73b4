/*
 * Binds F1 in the document browser, the source-code box and the notes box to a reference look-up
 * of the word there. Each shortcut takes its word through wordOf and nameAt and hands it to
 * OutsideLookup. An empty word is dropped, and anything the look-up throws is caught and logged
 * through logCaught.
 */
#include "wordlookup.h"

#include "controls.h"
#include "failures.h"
#include "mainwindow.h"
#include "outsidelookup.h"
#include "widgets/webbrowser.h"

#include <QCursor>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextBlock>

namespace reader {

namespace {

bool nameCharacter(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}
bool joiner(QChar c) {
    return c == QLatin1Char('.') || c == QLatin1Char('`');
}

// The selection of a text cursor, else the name at its place in its block.
QString wordOf(const QTextCursor& cursor) {
    if (cursor.hasSelection())
        return cursor.selectedText().simplified();
    return WordLookup::nameAt(cursor.block().text(), cursor.positionInBlock());
}

} // namespace

// In "List<T> x" at pos 7, the '>' before pos moves it to the '<' at 4, then back to the 't' at 3;
// the walks give "List" and the bracket check makes it "List<T>". A joiner counts only with a name
// character on its far side, so "a." yields "a".
QString WordLookup::nameAt(const QString& text, int pos) {
    if (pos < 0 || pos > text.size())
        return {};
    // Just after a generic name's closing bracket: on the name itself.
    if (pos > 0 && (pos == text.size() || !nameCharacter(text[pos])) && text[pos - 1] == QLatin1Char('>')) {
        // A '<' at position 0 has no name before it, so pos then stays.
        const int open = text.lastIndexOf(QLatin1Char('<'), pos - 1);
        if (open > 0)
            pos = open;
    }
    // On the name's last character or just after it.
    if ((pos == text.size() || !nameCharacter(text[pos])) && pos > 0 && nameCharacter(text[pos - 1]))
        --pos;
    if (pos >= text.size() || !nameCharacter(text[pos]))
        return {};
    int start = pos, end = pos + 1;
    while (start > 0 &&
           (nameCharacter(text[start - 1]) || (joiner(text[start - 1]) && start > 1 && nameCharacter(text[start - 2]))))
        --start;
    while (end < text.size() &&
           (nameCharacter(text[end]) || (joiner(text[end]) && end + 1 < text.size() && nameCharacter(text[end + 1]))))
        ++end;
    // Generic arguments that close: "List<T>", "Dictionary<TKey, TValue>".
    if (end < text.size() && text[end] == QLatin1Char('<')) {
        const int close = text.indexOf(QLatin1Char('>'), end);
        // The arguments must be non-empty and hold only name characters, commas, spaces and dots,
        // so "List<List<T>>" stays "List".
        bool arguments = close > end + 1;
        for (int i = end + 1; arguments && i < close; ++i)
            arguments = nameCharacter(text[i]) || text[i] == QLatin1Char(',') || text[i] == QLatin1Char(' ') ||
                        text[i] == QLatin1Char('.');
        if (arguments)
            end = close + 1;
    }
    return text.mid(start, end - start);
}

void WordLookup::install(MainWindow& w) {
    MainWindow* window = &w;
    const auto lookUp = [window](const QString& word) {
        if (word.isEmpty())
            return;
        try {
            OutsideLookup(*window).lookUp(word);
        } catch (...) {
            logCaught();
        }
    };
    widgets::WebBrowser* browser = w.ui.documentBrowser;
    auto* onBrowser =
        new QShortcut(QKeySequence(Qt::Key_F1), browser, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    // The word under the pointer is taken only while the pointer lies inside the viewport;
    // otherwise the text cursor's place gives the word.
    QObject::connect(onBrowser, &QShortcut::activated, browser, [browser, lookUp] {
        QTextCursor cursor = browser->textCursor();
        if (!cursor.hasSelection()) {
            const QPoint at = browser->viewport()->mapFromGlobal(QCursor::pos());
            if (browser->viewport()->rect().contains(at))
                cursor = browser->cursorForPosition(at);
        }
        lookUp(wordOf(cursor));
    });
    for (QPlainTextEdit* box : {w.ui.sourceCodeBox, w.ui.noteText}) {
        // WidgetWithChildrenShortcut lets each F1 fire only while focus is in its own widget, so
        // the three do not clash.
        auto* onBox = new QShortcut(QKeySequence(Qt::Key_F1), box, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        QObject::connect(onBox, &QShortcut::activated, box, [box, lookUp] { lookUp(wordOf(box->textCursor())); });
    }
}

} // namespace reader
