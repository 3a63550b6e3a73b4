/*
 * Converts between Qt strings and GB18030 bytes through iconv, replacing each unreadable input
 * unit instead of stopping at it.
 */
#include "gbk.h"

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <iconv.h>
#include <stdexcept>

namespace platform::gbk {

namespace {

// Converts with iconv; an invalid input byte becomes U+FFFD (or '?') instead of ending the text.
QByteArray convert(const char* to, const char* from, const QByteArray& input, const QByteArray& replacement) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    QByteArray out;
    // Starts at twice the input plus 16 bytes (a 3-byte input gets 22) and doubles whenever iconv
    // reports E2BIG, so no size estimate has to be right.
    out.resize(input.size() * 2 + 16);
    char* in = const_cast<char*>(input.constData());
    size_t inLeft = size_t(input.size());
    size_t used = 0;
    while (inLeft > 0) {
        char* outPtr = out.data() + used;
        size_t outLeft = size_t(out.size()) - used;
        const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        used = size_t(out.size()) - outLeft;
        if (rc != size_t(-1))
            break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
        } else if (errno == EILSEQ || errno == EINVAL) {
            // Skip one bad unit and mark the loss.
            const size_t skip = (errno == EILSEQ && std::string_view(from) == "UTF-16LE") ? 2 : 1;
            in += std::min(skip, inLeft);
            inLeft -= std::min(skip, inLeft);
            if (size_t(out.size()) - used < size_t(replacement.size()) + 16)
                out.resize(out.size() * 2);
            std::copy(replacement.cbegin(), replacement.cend(), out.data() + used);
            used += size_t(replacement.size());
        } else {
            break;
        }
    }
    iconv_close(cd);
    out.resize(qsizetype(used));
    return out;
}

} // namespace

QString decode(const QByteArray& bytes) {
    // The replacement is U+FFFD as UTF-8, since decode asks iconv for UTF-8 output.
    static const QByteArray replacement = QString(QChar(0xFFFD)).toUtf8();
    return QString::fromUtf8(convert("UTF-8", "GB18030", bytes, replacement));
}

QByteArray encode(const QString& text) {
    // Hands iconv the string's UTF-16 code units as raw bytes, two per unit.
    const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return convert("GB18030", "UTF-16LE", utf16, QByteArrayLiteral("?"));
}

} // namespace platform::gbk
