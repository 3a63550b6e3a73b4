#pragma once

#include <QString>
#include <QStringList>

namespace reader {

// A look-up asked of the reader from outside: "dexview --search TEXT" or "dexview://search/TEXT" (what
// an editor's key or the desktop's URL opener starts). The text is outside input: it is only ever
// searched for, and a request that is empty, too long, holds control characters or names anything but
// a search is refused with the reason to show.
struct LookupRequest {
    enum class Kind { None, Search, Refused };
    Kind kind = Kind::None;
    QString text;   // the words to look up
    QString reason; // why a request was refused

    static constexpr int longestText = 200;

    // From the program's arguments (without the program itself); None when they ask no look-up.
    static LookupRequest fromArguments(const QStringList& arguments);
    // From one URL ("dexview://search/GridView", percent-encoded).
    static LookupRequest fromUrl(const QString& url);
    // The form a second start hands to the running reader, read back by fromUrl.
    QString toUrl() const;
};

} // namespace reader
