/*
 * Keeps positions in a document's flattened body text and works on them through the shared
 * DocumentData; every live range registers itself in the document's list, so DocumentData, a
 * friend, can reach each one.
 */
#include "textrange.h"

#include "documentdata.h"

#include <algorithm>

namespace html {

TextRange::TextRange(std::shared_ptr<DocumentData> data, int start, int end)
    : data_(std::move(data)), start_(start), end_(end) {
    attach();
}

TextRange::TextRange(const TextRange& other) : data_(other.data_), start_(other.start_), end_(other.end_) {
    attach();
}

TextRange& TextRange::operator=(const TextRange& other) {
    // Without this check detach would clear data_ before it is copied back from the same object,
    // leaving the range null.
    if (this == &other)
        return *this;
    detach();
    data_ = other.data_;
    start_ = other.start_;
    end_ = other.end_;
    attach();
    return *this;
}

TextRange::~TextRange() {
    detach();
}

void TextRange::attach() {
    if (data_)
        data_->ranges.push_back(this);
}

void TextRange::detach() {
    if (!data_)
        return;
    auto& list = data_->ranges;
    const auto it = std::find(list.begin(), list.end(), this);
    // The last entry is swapped into the gap, so the list's order is not kept.
    if (it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
    // Drop the reference last: it may be the one that keeps the document alive.
    std::shared_ptr<DocumentData> keep = std::move(data_);
}

bool TextRange::findText(const QString& word) {
    if (!data_)
        return false;
    // A collapsed range has no end of its own to search within, so the search runs to the body's
    // end.
    const int limit = isCollapsed() ? data_->size() : end_;
    const int at = data_->find(word, start_, limit);
    if (at < 0)
        return false;
    start_ = at;
    // The length counts CR LF as one character, as the body text does: "a\r\nb" covers 3
    // positions, not 4.
    end_ = at + int(QString(word).replace(QLatin1String("\r\n"), QLatin1String("\n")).size());
    return true;
}

void TextRange::select() {
    if (!data_)
        return;
    data_->selectionStart = start_;
    data_->selectionEnd = end_;
}

void TextRange::pasteHTML(const QString& html) {
    if (!data_)
        return;
    const int after = data_->paste(start_, end_, html.toUtf8());
    start_ = end_ = after;
}

void TextRange::collapse(bool toStart) {
    if (toStart)
        end_ = start_;
    else
        start_ = end_;
}

int TextRange::moveStart(int count) {
    if (!data_)
        return 0;
    const int target = std::clamp(start_ + count, 0, data_->size());
    const int moved = target - start_;
    start_ = target;
    // Example: start 5, end 7, body size 8; moveStart(4) clamps to 8, returns 3 and drags the end
    // to 8.
    end_ = std::max(end_, start_);
    return moved;
}

int TextRange::moveEnd(int count) {
    if (!data_)
        return 0;
    const int target = std::clamp(end_ + count, 0, data_->size());
    const int moved = target - end_;
    end_ = target;
    start_ = std::min(start_, end_);
    return moved;
}

bool TextRange::coversBreak() const {
    return data_ && data_->coversBreak(start_, end_);
}

QString TextRange::rawText() const {
    return data_ ? data_->text(start_, end_) : QString();
}

QString TextRange::text() const {
    if (!data_)
        return {};
    QString t = data_->text(start_, end_);
    t.replace(QChar(0xA0), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t;
}

} // namespace html
