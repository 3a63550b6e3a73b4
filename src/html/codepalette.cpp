/*
 * Maps a one-letter code class to its colour by a linear search of one fixed table, and builds the
 * page's style rules from that same table, so the two always agree.
 */
#include "codepalette.h"

namespace html {

namespace {

struct Entry {
    char16_t name;
    const char* colour;
};

const Entry palette[] = {
    {u'k', "#1f5fa6"}, {u't', "#1d7a6c"}, {u's', "#a3521f"}, {u'c', "#6b7580"}, {u'n', "#8a4aa8"}, {u'p', "#8a6a00"},
};

} // namespace

// A class that is not exactly one character long, such as "kw" or "", returns an empty string
// without searching.
QString CodePalette::colour(QStringView codeClass) {
    if (codeClass.size() != 1)
        return {};
    for (const Entry& e : palette)
        if (codeClass[0] == QChar(e.name))
            return QLatin1String(e.colour);
    return {};
}

QString CodePalette::styleRules(const QString& lineEnd) {
    QString rules;
    for (const Entry& e : palette)
        rules += QStringLiteral("span.") + QChar(e.name) + QStringLiteral(" { color: ") + QLatin1String(e.colour) +
                 QStringLiteral("; }") + lineEnd;
    return rules;
}

} // namespace html
