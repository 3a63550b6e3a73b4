/*
 * Marks the three words in resumable slices. Each run call marks through one TextRange over the
 * body and keeps the count and count line between calls, so a later call resumes right after the
 * last mark.
 */
#include "markingpass.h"

#include "marking.h"

namespace html {

namespace {
const QString* const openTags[3] = {&markRed, &markBlue, &markGreen};
}

// Only this constructor sets started_, so a default-built pass is null and run returns true at
// once.
MarkingPass::MarkingPass(const Document& document, const QString& first, const QString& second, const QString& third)
    : document_(document), words_{first, second, third}, started_(true) {}

QString MarkingPass::wordsSoFar() const {
    QString words = words_[0];
    // The bound on i keeps the join inside the array once word_ has reached 3 after the last word.
    for (int i = 1; i <= word_ && i < 3; ++i)
        words += QStringLiteral("或") + words_[i];
    return words;
}

void MarkingPass::matched() {
    ++count_;
    label_ = countLine(count_, wordsSoFar());
}

void MarkingPass::finishWord() {
    // The first and the third word always leave their line, found or not; the second only by
    // its matches.
    if (word_ != 1)
        label_ = countLine(count_, wordsSoFar());
    inWord_ = false;
    ++word_;
}

bool MarkingPass::run(QDeadlineTimer deadline) {
    if (!started_)
        return true;
    bool progressed = false;
    while (word_ < 3) {
        if (words_[word_].isEmpty()) {
            ++word_;
            continue;
        }
        if (!inWord_) {
            range_ = document_.bodyRange();
            inWord_ = true;
        }
        // The deadline is checked only after a match, so a call whose deadline has already passed
        // still marks one.
        if (progressed && deadline.hasExpired())
            return false;
        const NextMark next = markNext(range_, words_[word_], *openTags[word_]);
        if (next == NextMark::None) {
            finishWord();
            continue;
        }
        matched();
        progressed = true;
        if (next == NextMark::Last)
            finishWord();
    }
    // Clearing the range drops its document reference and its registration once the pass is done.
    range_ = TextRange();
    return true;
}

} // namespace html
