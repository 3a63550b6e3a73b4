/*
 * Turns an HTML fragment into unlinked libxml2 nodes with one forward scan. parse finds tags,
 * comments and declarations, and hands the text between them and each tag to a Builder. The
 * Builder keeps a stack of open elements above a scratch root. Text and attribute values go
 * through decodeText, while raw-text elements take their content up to the matching end tag.
 * Builder::take detaches the scratch root's children for the caller, and it must run while the
 * Builder, which owns that root, still exists.
 */
#include "fragmentparser.h"

#include "domtools.h"

#include <QString>
#include <cctype>
#include <cstring>
#include <libxml/HTMLparser.h>
#include <string_view>
#include <unordered_set>

namespace html {

namespace {

// Elements that are never pushed as open, so content after them becomes their sibling.
const std::unordered_set<std::string_view> voidNames = {"area",  "base", "br",   "col",   "embed",  "hr",    "img",
                                                        "input", "link", "meta", "param", "source", "track", "wbr"};
// Elements whose content is not scanned for tags.
const std::unordered_set<std::string_view> rawTextNames = {"script", "style", "textarea", "title", "xmp"};

bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':';
}
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// NUL, surrogates and values past U+10FFFF become U+FFFD, so &#0; or &#xD800; never put NUL or a
// lone surrogate into the UTF-8.
void appendCodePoint(QByteArray& out, uint cp) {
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = 0xFFFD;
    const char32_t c = cp;
    out += QString::fromUcs4(&c, 1).toUtf8();
}

// Decodes character references; an unknown one stays as written.
QByteArray decodeText(std::string_view s) {
    QByteArray out;
    out.reserve(qsizetype(s.size()));
    size_t i = 0;
    while (i < s.size()) {
        const size_t amp = s.find('&', i);
        if (amp == std::string_view::npos) {
            out.append(s.data() + i, qsizetype(s.size() - i));
            break;
        }
        out.append(s.data() + i, qsizetype(amp - i));
        const size_t semi = s.find(';', amp);
        // Only a ';' within 32 bytes of the '&' can end a reference. Otherwise the '&' is copied
        // and the scan resumes right after it.
        if (semi == std::string_view::npos || semi - amp > 32) {
            out += '&';
            i = amp + 1;
            continue;
        }
        const std::string ref(s.substr(amp + 1, semi - amp - 1));
        bool ok = false;
        if (!ref.empty() && ref[0] == '#') {
            const bool hex = ref.size() > 1 && (ref[1] == 'x' || ref[1] == 'X');
            // Digits after '#' are decimal and after '#x' hex. toUInt fails on empty digits or any
            // other character, so &#12a; stays as written, while &#x20AC; gives U+20AC.
            const uint cp = QByteArray(ref.c_str() + (hex ? 2 : 1)).toUInt(&ok, hex ? 16 : 10);
            if (ok)
                appendCodePoint(out, cp);
        } else if (const htmlEntityDesc* e = htmlEntityLookup(reinterpret_cast<const xmlChar*>(ref.c_str()))) {
            appendCodePoint(out, e->value);
            ok = true;
        }
        if (ok) {
            i = semi + 1;
        } else {
            // An unrecognised reference keeps its '&' and rescans from the next byte, so its name
            // and ';' are copied as ordinary text.
            out += '&';
            i = amp + 1;
        }
    }
    return out;
}

// stack_ holds the open elements with the scratch root at index 0. A copy would leave root_
// pointing into the original's rootNode_.
class Builder {
public:
    // The root only collects the top-level nodes; it never enters the tree.
    Builder(xmlDoc* doc) : doc_(doc) {
        // The root is a zeroed member, not a libxml2 node. appendChild touches only its children
        // and last links, and its empty name never equals a tag name, which always starts with a
        // letter.
        root_ = &rootNode_;
        root_->type = XML_ELEMENT_NODE;
        root_->name = reinterpret_cast<const xmlChar*>("");
        stack_.reserve(8);
        stack_.push_back(root_);
    }

    void text(std::string_view raw) {
        if (raw.empty())
            return;
        // Each call makes a separate text node. Text split by a comment gives two adjacent nodes
        // that are not merged.
        const QByteArray decoded = decodeText(raw);
        addText(decoded.constData(), int(decoded.size()));
    }

    void addText(const char* bytes, int length) {
        if (length == 0)
            return;
        xmlNode* t = xmlNewDocTextLen(doc_, reinterpret_cast<const xmlChar*>(bytes), length);
        dom::appendChild(stack_.back(), t);
    }

    xmlNode* start(const std::string& name, const std::vector<std::pair<std::string, QByteArray>>& attributes,
                   bool selfClosing) {
        // An opening p or li first closes an open element of the same name, unless a td, th, ul,
        // ol or div lies between them. Example: '<p>a<p>b' gives sibling paragraphs, but
        // '<p><div><p>' nests the second p.
        if (name == "p" || name == "li")
            closeUpTo(name, true);
        xmlNode* e = xmlNewDocNode(doc_, nullptr, reinterpret_cast<const xmlChar*>(name.c_str()), nullptr);
        // With repeated attribute names the first wins, because xmlHasProp then skips the later
        // ones.
        for (const auto& [attrName, value] : attributes)
            if (!xmlHasProp(e, reinterpret_cast<const xmlChar*>(attrName.c_str())))
                xmlNewProp(e, reinterpret_cast<const xmlChar*>(attrName.c_str()),
                           reinterpret_cast<const xmlChar*>(value.constData()));
        dom::appendChild(stack_.back(), e);
        // Void and self-closed elements are appended but not pushed, so nothing nests inside them.
        if (!selfClosing && !voidNames.count(name))
            stack_.push_back(e);
        return e;
    }

    void end(const std::string& name) {
        // A closing tag pops through its innermost open match, even across cells and lists. With
        // no match, </p> adds an empty p, </br> adds a br, and anything else is dropped.
        if (closeUpTo(name, false))
            return;
        if (name == "p")
            dom::appendChild(stack_.back(),
                             xmlNewDocNode(doc_, nullptr, reinterpret_cast<const xmlChar*>("p"), nullptr));
        else if (name == "br")
            dom::appendChild(stack_.back(),
                             xmlNewDocNode(doc_, nullptr, reinterpret_cast<const xmlChar*>("br"), nullptr));
    }

    // Clears each top-level node's parent and sibling links so none refers to the scratch root.
    // Nested nodes keep their links to their own parents.
    std::vector<xmlNode*> take() {
        std::vector<xmlNode*> nodes;
        for (xmlNode* n = root_->children; n;) {
            xmlNode* next = n->next;
            n->parent = nullptr;
            n->prev = n->next = nullptr;
            nodes.push_back(n);
            n = next;
        }
        root_->children = root_->last = nullptr;
        return nodes;
    }

private:
    // Pops the open elements down to and including the innermost one named `name`.
    // implicit: an implied close for a new p or li, which a table or list item in between stops.
    bool closeUpTo(const std::string& name, bool implicit) {
        for (size_t i = stack_.size(); i-- > 1;) {
            const char* open = reinterpret_cast<const char*>(stack_[i]->name);
            if (name == open) {
                stack_.resize(i);
                return true;
            }
            // Only implied closes stop at these containers; an explicit end tag closes through
            // them.
            if (implicit &&
                (std::strcmp(open, "td") == 0 || std::strcmp(open, "th") == 0 || std::strcmp(open, "ul") == 0 ||
                 std::strcmp(open, "ol") == 0 || std::strcmp(open, "div") == 0))
                return false;
        }
        return false;
    }

    xmlDoc* doc_;
    xmlNode rootNode_{};
    xmlNode* root_;
    std::vector<xmlNode*> stack_;
};

// Lower-cases byte by byte, so tag and attribute names match without regard to ASCII case.
std::string lowerName(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

std::vector<xmlNode*> FragmentParser::parse(xmlDoc* doc, const QByteArray& utf8) {
    const std::string_view s(utf8.constData(), size_t(utf8.size()));
    Builder builder(doc);
    size_t i = 0;
    size_t textStart = 0;
    // textStart marks where the pending text began. Each tag, comment or declaration flushes the
    // text before it, and textStart moves past the construct.
    auto flushText = [&](size_t upTo) { builder.text(s.substr(textStart, upTo - textStart)); };
    while (i < s.size()) {
        // Plain text is skipped in bulk to the next '<' and is emitted only at the next flush.
        if (s[i] != '<') {
            const size_t lt = s.find('<', i);
            i = lt == std::string_view::npos ? s.size() : lt;
            continue;
        }
        if (s.compare(i, 4, "<!--") == 0) {
            flushText(i);
            const size_t close = s.find("-->", i + 4);
            // An unterminated comment swallows the rest of the input.
            i = close == std::string_view::npos ? s.size() : close + 3;
            textStart = i;
            continue;
        }
        // Anything opening with '<!' or '<?' is dropped up to the first '>'.
        if (i + 1 < s.size() && (s[i + 1] == '!' || s[i + 1] == '?')) {
            flushText(i);
            const size_t close = s.find('>', i);
            i = close == std::string_view::npos ? s.size() : close + 1;
            textStart = i;
            continue;
        }
        const bool closing = i + 1 < s.size() && s[i + 1] == '/';
        size_t p = i + (closing ? 2 : 1);
        // Only a letter after '<' or '</' starts a tag, so '<3' or '< b' stay in the pending text.
        if (p >= s.size() || !std::isalpha(static_cast<unsigned char>(s[p]))) {
            ++i; // a lone '<' is text
            continue;
        }
        flushText(i);
        const size_t nameStart = p;
        while (p < s.size() && isNameChar(s[p]))
            ++p;
        const std::string name = lowerName(s.substr(nameStart, p - nameStart));
        std::vector<std::pair<std::string, QByteArray>> attributes;
        bool selfClosing = false;
        // A '>' inside a quoted value is skipped along with the value, but an unquoted one ends
        // the tag.
        while (p < s.size() && s[p] != '>') {
            if (isSpace(s[p])) {
                ++p;
                continue;
            }
            if (s[p] == '/') {
                selfClosing = true;
                ++p;
                continue;
            }
            const size_t an = p;
            while (p < s.size() && !isSpace(s[p]) && s[p] != '=' && s[p] != '>' && s[p] != '/')
                ++p;
            // A character that cannot start a name, such as a stray '=', is skipped.
            if (p == an) {
                ++p;
                continue;
            }
            const std::string attrName = lowerName(s.substr(an, p - an));
            while (p < s.size() && isSpace(s[p]))
                ++p;
            QByteArray value;
            // An attribute without '=' gets an empty value.
            if (p < s.size() && s[p] == '=') {
                ++p;
                while (p < s.size() && isSpace(s[p]))
                    ++p;
                if (p < s.size() && (s[p] == '"' || s[p] == '\'')) {
                    const char quote = s[p++];
                    const size_t end = s.find(quote, p);
                    const size_t stop = end == std::string_view::npos ? s.size() : end;
                    value = decodeText(s.substr(p, stop - p));
                    // An unclosed quote takes the rest of the input as the value.
                    p = stop == s.size() ? stop : stop + 1;
                } else {
                    const size_t vs = p;
                    while (p < s.size() && !isSpace(s[p]) && s[p] != '>')
                        ++p;
                    value = decodeText(s.substr(vs, p - vs));
                }
            }
            // A '/' before this attribute no longer counts. Only a slash after the last attribute
            // leaves the tag self-closing, so '<br/ class=x>' is not.
            selfClosing = false;
            attributes.emplace_back(attrName, value);
        }
        // Input that ends inside a tag still yields the tag.
        i = p < s.size() ? p + 1 : s.size();
        if (closing) {
            builder.end(name);
        } else {
            builder.start(name, attributes, selfClosing);
            if (rawTextNames.count(name) && !selfClosing) {
                // Raw text up to the matching end tag.
                size_t close = i;
                while (true) {
                    close = s.find("</", close);
                    if (close == std::string_view::npos || lowerName(s.substr(close + 2, name.size())) == name)
                        break;
                    close += 2;
                }
                const size_t stop = close == std::string_view::npos ? s.size() : close;
                // textarea and title content has its references decoded, while script, style and
                // xmp keep their bytes as written.
                if (name == "textarea" || name == "title")
                    builder.text(s.substr(i, stop - i));
                else
                    builder.addText(s.data() + i, int(stop - i));
                // The end tag is left in place, so the next round reads it as an ordinary closing
                // tag that pops the element. With none found, the raw text runs to the end of the
                // input.
                i = stop;
            }
        }
        textStart = i;
    }
    // Trailing text is flushed. Elements still open simply stay nested as built.
    flushText(s.size());
    return builder.take();
}

} // namespace html
