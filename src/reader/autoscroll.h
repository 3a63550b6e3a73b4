#pragma once

#include "html/document.h"

#include <QString>
#include <optional>

namespace reader {

class MainWindow;

// Automatic scrolling, the clipboard guard and the ticker line.
class AutoScroll {
public:
    explicit AutoScroll(MainWindow& w) : w_(w) {}

    void connectControls();

    // autoScrollBox (Check6, 自动滚动阅读) and its caption label.
    void checkClick();
    void labelClick();
    // autoRunTimer (Timer2) while autoRunMode is 0: one step of the growing scroll.
    void scrollTick();
    // clipboardGuardTimer (Timer4): the clipboard guard, the ticker line and the default table.
    void readingTick();

    // Text the reader itself put on the clipboard from the source-code box: the guard keeps it.
    void allowClipboardText(const QString& text) { guards_[0].allowed = text; }

    // The line the guard looks for in the document: for text of more than one line, the first
    // non-empty line but the last; none for one line.
    static std::optional<QString> probeLine(const QString& clipboardText);
    // One tick of the ticker: three characters fewer, or empty and off once 6 or fewer remain.
    static void tickerStep(QString& text, bool& tickerOn);

private:
    // What the guard knows of one clipboard: the copy (Clipboard) or the primary selection that a
    // middle click pastes (Selection).
    struct Guard {
        QString allowed; // text copied out of the source-code box
        // The text last found in no document, and that document: a foreign copy is looked for once.
        QString keptText;
        html::Document keptDocument; // held, so that its tree is not reused by another document
    };

    void clipboardGuard();
    void guard(int mode);
    // A copy or selection made in the source-code box goes through, as "复制" does.
    void noteSourceCopy(int mode);

    MainWindow& w_;
    Guard guards_[2]; // by QClipboard::Mode: Clipboard, Selection
};

} // namespace reader
