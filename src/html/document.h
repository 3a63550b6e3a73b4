#pragma once

#include "textrange.h"

#include <QByteArray>
#include <QString>
#include <memory>

struct _xmlDoc;

namespace html {

class DocumentData;

// A document loaded into a libxml2 tree, with the body's text, text ranges over it, the
// selection, the count of elements and serialisation. Documents are GBK files: they are decoded
// as GB18030 whatever their meta says (a gb2312 label would cut the text at the first character
// outside that set), or as UTF-8 when the file starts with a UTF-8 byte-order mark or declares
// utf-8. Copies of a Document share one tree.
class Document {
public:
    // An empty document (an empty body).
    Document();

    // Loads a document file at a program path; FileError when it cannot be read.
    static Document load(const QString& path);
    // Parses file bytes, decoded as above; path is kept for resolving relative references.
    static Document fromBytes(const QByteArray& bytes, const QString& path = {});
    // Parses decoded text.
    static Document fromHtml(const QString& html, const QString& path = {});

    QString path() const;
    // "GB18030" or "UTF-8": how the bytes were decoded.
    QString encoding() const;

    // The body's plain text: white space collapsed, CR LF between blocks and lines.
    QString bodyText() const;
    // A range over the whole body.
    TextRange bodyRange() const;
    // The range last selected (a null range when there is none).
    TextRange selection() const;
    void clearSelection();

    // The number of elements in the whole document (html, head and body included).
    int elementCount() const;

    // The document as UTF-8 HTML; a charset in its meta is rewritten to utf-8.
    QByteArray toHtml() const;

    // The tree, for callers that walk or change it themselves; call reindex() after a change.
    _xmlDoc* xml() const;
    void reindex();

private:
    explicit Document(std::shared_ptr<DocumentData> data);
    std::shared_ptr<DocumentData> data_;
};

} // namespace html
