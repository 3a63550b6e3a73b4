/*
 * Turns a typed term into a lookup key in one left-to-right pass. Bracketed generic arguments
 * collapse into a backtick and their count, spare blanks are dropped, and "+" becomes ".". A final
 * replace merges doubled backticks.
 */
#include "termkey.h"

namespace store {

namespace {
// The characters next to which a blank carries no meaning.
bool tight(QChar ch) {
    return ch == QLatin1Char('<') || ch == QLatin1Char('>') || ch == QLatin1Char(',') || ch == QLatin1Char('.') ||
           ch == QLatin1Char('(') || ch == QLatin1Char(')') || ch == QLatin1Char('`') || ch == QLatin1Char('{') ||
           ch == QLatin1Char('}') || ch == QLatin1Char('[') || ch == QLatin1Char(']');
}
} // namespace

QString termKey(const QString& term) {
    // simplified trims the ends and collapses each whitespace run into one blank, so the loop only
    // ever sees single spaces.
    const QString in = term.simplified().toLower();
    QString out;
    out.reserve(in.size());
    int depth = 0;
    int arguments = 0;
    for (int i = 0; i < in.size(); ++i) {
        const QChar ch = in[i];
        const bool open = ch == QLatin1Char('<') || ch == QLatin1Char('{');
        const bool close = ch == QLatin1Char('>') || ch == QLatin1Char('}');
        if (open) {
            // Only the outermost bracket starts a new count; inner brackets just raise the depth,
            // so their commas are ignored.
            if (depth++ == 0)
                arguments = 1;
            continue;
        }
        // A closing bracket with no open one falls through and is kept as an ordinary character.
        if (close && depth > 0) {
            if (--depth == 0)
                out += QLatin1Char('`') + QString::number(arguments);
            continue;
        }
        if (depth > 0) {
            if (ch == QLatin1Char(',') && depth == 1)
                ++arguments;
            continue;
        }
        if (ch == QLatin1Char(' ')) {
            // A blank only separates words: "operator -" keeps one, "List <T>" none.
            const QChar before = out.isEmpty() ? QChar() : out.back();
            const QChar after = i + 1 < in.size() ? in[i + 1] : QChar();
            if (before.isNull() || after.isNull() || tight(before) || tight(after))
                continue;
        }
        out += ch == QLatin1Char('+') ? QLatin1Char('.') : ch;
    }
    // "List`1" as typed and "List<T>" meet; "Where``1" (a method's own arity) as well.
    out.replace(QStringLiteral("``"), QStringLiteral("`"));
    return out;
}

} // namespace store
