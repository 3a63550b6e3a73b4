#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <libxml/tree.h>

class QTextDocument;

namespace widgets {

class SearchMarks;

// The HTML Qt is given for a document, and the code colours Qt is not given. Qt's import of a
// styled run costs about as much as a whole line of text, and a page of coloured code holds tens of
// thousands of them; so the colour runs of code paragraphs are left out of the HTML and painted
// onto the imported document with one character format each.
class DisplayHtml {
public:
    // The document as Qt is given it: code paragraphs in a box of their own, inline runs straight
    // under <body> in a <div> each (so Qt lays each run out as one paragraph). With marks, search
    // marks are written as their text and collected there.
    QString write(xmlDoc* doc, SearchMarks* marks = nullptr);
    // Colours the code paragraphs of the document Qt made from the last write().
    void paint(QTextDocument* document) const;

    struct Run {
        qsizetype start = 0;
        qsizetype end = 0;
        QString colour;
    };
    // A code paragraph's text as written, its colour runs and its search marks (offsets in text).
    struct Paragraph {
        QString text;
        QList<Run> runs;
        QList<Run> marks;
    };

private:
    void writeNode(xmlNode* node);
    void writeCodeParagraph(xmlNode* node);
    void writeCodeContent(xmlNode* node, Paragraph* paragraph);
    void writeMark(xmlNode* node);
    bool isSearchMark(const xmlNode* node) const;

    xmlDoc* doc_ = nullptr;
    xmlOutputBuffer* out_ = nullptr;
    SearchMarks* marks_ = nullptr;
    // Elements written tag by tag rather than dumped whole: those holding a code paragraph, or
    // (when marks are collected) a search mark.
    QSet<const xmlNode*> codeAncestors_;
    QList<Paragraph> paragraphs_;
};

} // namespace widgets
