#pragma once

#include "document.h"

#include <QDeadlineTimer>
#include <QString>
#include <optional>

namespace html {

// The highlighting pass over one document, resumable: it marks the first word red, the second
// blue and the third green, and keeps the count line as it stands. A pass run in slices lets the
// shown document take its marks step by step.
class MarkingPass {
public:
    MarkingPass() = default;
    MarkingPass(const Document& document, const QString& first, const QString& second, const QString& third);

    // Marks until the deadline has passed (at least one match per call, so that every call makes
    // progress); true once every word is done.
    bool run(QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));

    bool isDone() const { return word_ >= 3; }
    bool isNull() const { return document_.xml() == nullptr || !started_; }
    const Document& document() const { return document_; }
    int count() const { return count_; }
    // The count line ("   共找到 " + n + " 个" + the words joined by "或"); none until a word gave one.
    const std::optional<QString>& label() const { return label_; }

private:
    void finishWord();
    void matched();
    QString wordsSoFar() const;

    Document document_;
    QString words_[3];
    int word_ = 0; // the word being marked; 3 when done
    TextRange range_;
    bool inWord_ = false;
    int count_ = 0;
    std::optional<QString> label_;
    bool started_ = false;
};

} // namespace html
