/*
 * Builds Documents over shared DocumentData. The bytes are decoded to UTF-8 text, using a
 * byte-order mark, else a utf-8 charset in the first 4096 bytes, else GB18030. libxml2's
 * recovering HTML parser then turns the text into a tree, which is stored with the path and the
 * encoding name. toHtml() and xml() call compact() first. reindex() rebuilds the text index after
 * outside changes to the tree.
 */
#include "document.h"

#include "documentdata.h"
#include "domtools.h"

#include "platform/fileerror.h"
#include "platform/files.h"
#include "platform/gbk.h"
#include "platform/paths.h"

#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>
#include <libxml/xmlsave.h>

namespace html {

namespace {

bool declaresUtf8(const QByteArray& bytes) {
    // Only the head can declare it; look at the start of the file.
    static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*[\"']?\\s*utf-?8"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Latin-1 maps each byte to one character, so the ASCII pattern matches whatever the real
    // encoding is; a declaration after the first 4096 bytes is missed.
    return charset.match(QString::fromLatin1(bytes.left(4096))).hasMatch();
}

// Never returns null: when parsing fails, an empty document without a DTD takes its place.
xmlDoc* parse(const QByteArray& utf8, const QString& path) {
    const QByteArray url = path.toUtf8();
    // The text is UTF-8 already: a meta charset must not switch the decoder.
    const int options = HTML_PARSE_RECOVER | HTML_PARSE_NODEFDTD | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                        HTML_PARSE_NONET | HTML_PARSE_IGNORE_ENC;
    xmlDoc* doc =
        htmlReadMemory(utf8.constData(), int(utf8.size()), url.isEmpty() ? nullptr : url.constData(), "UTF-8", options);
    if (!doc)
        doc = htmlNewDocNoDtD(nullptr, nullptr);
    // With an encoding set the serialiser writes characters as they are, not as references.
    if (doc->encoding)
        xmlFree(const_cast<xmlChar*>(doc->encoding));
    // The old string belongs to libxml2 and is freed before the copy replaces it; the document
    // frees the copy.
    doc->encoding = xmlStrdup(reinterpret_cast<const xmlChar*>("UTF-8"));
    return doc;
}

// Walks siblings and recurses into every element except body, so only metas outside the body
// change. For example, "text/html; charset=gb2312" becomes "text/html; charset=utf-8", because the
// pattern stops at a semicolon, quote or blank.
void markUtf8(xmlNode* node) {
    static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*[^;\"'\\s]*"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (; node; node = node->next) {
        if (dom::isElement(node, "meta")) {
            if (!dom::attribute(node, "charset").isEmpty())
                xmlSetProp(node, reinterpret_cast<const xmlChar*>("charset"),
                           reinterpret_cast<const xmlChar*>("utf-8"));
            const QByteArray content = dom::attribute(node, "content");
            if (content.toLower().contains("charset")) {
                const QString replaced = QString::fromUtf8(content).replace(charset, QStringLiteral("charset=utf-8"));
                xmlSetProp(node, reinterpret_cast<const xmlChar*>("content"),
                           reinterpret_cast<const xmlChar*>(replaced.toUtf8().constData()));
            }
        }
        if (node->type == XML_ELEMENT_NODE && !dom::isElement(node, "body"))
            markUtf8(node->children);
    }
}

// Counts only element nodes, recursively; text and comment nodes add nothing.
int countElements(const xmlNode* node) {
    int n = 0;
    for (; node; node = node->next)
        if (node->type == XML_ELEMENT_NODE)
            n += 1 + countElements(node->children);
    return n;
}

} // namespace

// Parses an empty string, giving a tree with a body but no text, and the encoding UTF-8.
Document::Document() : Document(fromHtml(QString()).data_) {}

Document::Document(std::shared_ptr<DocumentData> data) : data_(std::move(data)) {}

Document Document::load(const QString& path) {
    return fromBytes(platform::files::readAll(path), path);
}

Document Document::fromBytes(const QByteArray& bytes, const QString& path) {
    QByteArray utf8;
    QString encoding;
    // A file that says UTF-8 may still hold bytes that are not: libxml2 copies them into the tree
    // as they are, so they become replacement characters first.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        // The mark is cut off first; the decode and re-encode round trip turns invalid sequences
        // into U+FFFD.
        utf8 = QString::fromUtf8(bytes.mid(3)).toUtf8();
        encoding = QStringLiteral("UTF-8");
    } else if (declaresUtf8(bytes)) {
        utf8 = QString::fromUtf8(bytes).toUtf8();
        encoding = QStringLiteral("UTF-8");
    } else {
        utf8 = platform::gbk::decode(bytes).toUtf8();
        encoding = QStringLiteral("GB18030");
    }
    // DocumentData takes the tree and frees it in its destructor.
    auto data = std::make_shared<DocumentData>(parse(utf8, path));
    data->path = path;
    data->encoding = encoding;
    return Document(data);
}

Document Document::fromHtml(const QString& html, const QString& path) {
    auto data = std::make_shared<DocumentData>(parse(html.toUtf8(), path));
    data->path = path;
    data->encoding = QStringLiteral("UTF-8");
    return Document(data);
}

QString Document::path() const {
    return data_->path;
}

QString Document::encoding() const {
    return data_->encoding;
}

QString Document::bodyText() const {
    return bodyRange().text();
}

TextRange Document::bodyRange() const {
    return TextRange(data_, 0, data_->size());
}

TextRange Document::selection() const {
    // A negative start means there is no selection.
    if (data_->selectionStart < 0)
        return {};
    return TextRange(data_, data_->selectionStart, data_->selectionEnd);
}

void Document::clearSelection() {
    data_->selectionStart = data_->selectionEnd = -1;
}

int Document::elementCount() const {
    return countElements(data_->doc()->children);
}

QByteArray Document::toHtml() const {
    // Writes pending skipped prefixes back into their text nodes, so the dump sees the text as it
    // stands.
    data_->compact();
    xmlDoc* doc = data_->doc();
    // Changes the tree itself, so the rewritten charset remains after the call.
    markUtf8(doc->children);
    xmlOutputBuffer* out = xmlAllocOutputBuffer(nullptr);
    // No encoder and no formatting, so the bytes are the UTF-8 as written, with no added
    // whitespace.
    htmlDocContentDumpFormatOutput(out, doc, nullptr, 0);
    xmlOutputBufferFlush(out);
    // The content is copied before closing, which frees the buffer.
    const QByteArray bytes(reinterpret_cast<const char*>(xmlOutputBufferGetContent(out)),
                           qsizetype(xmlOutputBufferGetSize(out)));
    xmlOutputBufferClose(out);
    return bytes;
}

_xmlDoc* Document::xml() const {
    data_->compact();
    return data_->doc();
}

// Old positions no longer fit the new text, so the selection is cleared and every registered range
// collapses to 0.
void Document::reindex() {
    data_->rebuild();
    data_->selectionStart = data_->selectionEnd = -1;
    for (TextRange* r : data_->ranges)
        r->start_ = r->end_ = 0;
}

} // namespace html
