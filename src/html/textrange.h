#pragma once

#include <QString>
#include <memory>

namespace html {

class DocumentData;

// A stretch of a document's body text, like a browser's text range: positions count UTF-16
// characters of the body's plain text, where a line break counts as one character. Ranges stay
// valid across pastes through other ranges (they move with the text). A range keeps its
// document's tree alive.
class TextRange {
public:
    TextRange() = default;
    TextRange(const TextRange& other);
    TextRange& operator=(const TextRange& other);
    ~TextRange();

    bool isNull() const { return !data_; }
    int start() const { return start_; }
    int end() const { return end_; }
    bool isCollapsed() const { return start_ == end_; }

    // Finds word, not case-sensitive, from the range's start: within the range, or to the end of
    // the body when the range is collapsed. On success the range covers the text as found.
    bool findText(const QString& word);
    // Makes the range the document's selection.
    void select();
    // Replaces the range's content with an HTML fragment; the range then lies collapsed right
    // after the new content.
    void pasteHTML(const QString& html);
    // Collapses to the start (true) or to the end (false).
    void collapse(bool toStart);
    // Move an end by count characters (negative: backwards), held at the body's ends; returns how
    // far it moved. An end that passes the other one takes it along.
    int moveStart(int count);
    int moveEnd(int count);
    // Whether the range covers a line or cell break made by the markup: pasting over it joins the
    // blocks on either side.
    bool coversBreak() const;
    // The range's plain text, with CR LF between lines (and no-break spaces as spaces).
    QString text() const;
    // The characters as the document has them: '\n' between lines, no-break spaces kept.
    QString rawText() const;

private:
    friend class DocumentData;
    friend class Document;
    TextRange(std::shared_ptr<DocumentData> data, int start, int end);
    void attach();
    void detach();

    std::shared_ptr<DocumentData> data_;
    int start_ = 0;
    int end_ = 0;
};

} // namespace html
