/*
 * Parses a type name into segments joined by '+', each a dotted name with an optional <...>
 * argument list parsed recursively, followed by a suffix of [..], & and * parts. definition()
 * writes segments with a `N argument count, shortName() drops the first segment's dotted prefix
 * and keeps the arguments, and crefForm() writes arguments in braces and turns parameter names
 * into `N or ``N. Example: "A.List<B.C>[]" gives "A.List`1", "List<C>[]" and "A.List{B.C}[]".
 */
#include "typename.h"

namespace content {

namespace {
// The characters that end a name; the parser decides what each one means.
bool stops(QChar ch) {
    return ch == QLatin1Char('<') || ch == QLatin1Char('>') || ch == QLatin1Char(',') || ch == QLatin1Char('[') ||
           ch == QLatin1Char(']') || ch == QLatin1Char('&') || ch == QLatin1Char('*') || ch == QLatin1Char('+');
}
} // namespace

TypeName TypeName::parse(const QString& text) {
    int at = 0;
    return parseAt(text, at);
}

// Advances "at" past everything it consumed, so a caller parsing an argument list carries on after
// it. For "A<B,C>": name "A", then "B" stops at ',', the comma is skipped, "C" stops at '>', and
// the '>' is stepped over.
TypeName TypeName::parseAt(const QString& text, int& at) {
    TypeName t;
    const int n = int(text.size());
    while (at < n) {
        Segment segment;
        const int start = at;
        while (at < n && !stops(text[at]))
            ++at;
        segment.name = text.mid(start, at - start).trimmed();
        if (at < n && text[at] == QLatin1Char('<')) {
            ++at;
            while (at < n && text[at] != QLatin1Char('>')) {
                const int before = at;
                segment.arguments.append(parseAt(text, at));
                while (at < n && (text[at] == QLatin1Char(',') || text[at] == QLatin1Char(' ')))
                    ++at;
                if (at == before)
                    ++at; // a stray character: never loop on it
            }
            // Steps over the '>', or past the end when the list is unclosed.
            ++at;
        }
        t.segments_.append(segment);
        // '+' joins nested segments: "Outer+Inner" gives two segments, "Outer" and "Inner".
        if (at < n && text[at] == QLatin1Char('+')) {
            ++at;
            continue;
        }
        break;
    }
    while (at < n) {
        const QChar ch = text[at];
        if (ch == QLatin1Char('[')) {
            // An unclosed '[' takes the rest of the text into the suffix.
            const int close = int(text.indexOf(QLatin1Char(']'), at));
            const int end = close < 0 ? n : close + 1;
            t.suffix_ += text.mid(at, end - at);
            at = end;
        } else if (ch == QLatin1Char('&') || ch == QLatin1Char('*')) {
            t.suffix_ += ch;
            ++at;
        } else {
            break;
        }
    }
    return t;
}

QString TypeName::definition() const {
    QStringList parts;
    for (const Segment& s : segments_)
        parts.append(s.arguments.isEmpty() ? s.name : s.name + QLatin1Char('`') + QString::number(s.arguments.size()));
    return parts.join(QLatin1Char('.'));
}

QString TypeName::shortName(bool withSuffix) const {
    QStringList parts;
    for (int i = 0; i < segments_.size(); ++i) {
        const Segment& s = segments_[i];
        // Only the first segment loses its dotted prefix: "N.Outer+Inner<X.Y>" gives
        // "Outer.Inner<Y>".
        QString part = i == 0 ? s.name.section(QLatin1Char('.'), -1) : s.name;
        if (!s.arguments.isEmpty()) {
            QStringList args;
            for (const TypeName& a : s.arguments)
                args.append(a.shortName());
            part += QLatin1Char('<') + args.join(QLatin1Char(',')) + QLatin1Char('>');
        }
        parts.append(part);
    }
    return parts.join(QLatin1Char('.')) + (withSuffix ? suffix_ : QString());
}

QString TypeName::crefForm(const QStringList& typeParameters, const QStringList& methodParameters) const {
    QStringList parts;
    for (const Segment& s : segments_) {
        QString part = s.name;
        // Only a lone name without arguments can be a parameter; method parameters are checked
        // first. With typeParameters ["T"], "List<T>" gives "List{`0}", and with methodParameters
        // ["U"], "U" gives "``0".
        if (segments_.size() == 1 && s.arguments.isEmpty()) {
            if (const auto m = methodParameters.indexOf(s.name); m >= 0)
                part = QStringLiteral("``") + QString::number(m);
            else if (const auto p = typeParameters.indexOf(s.name); p >= 0)
                part = QLatin1Char('`') + QString::number(p);
        }
        if (!s.arguments.isEmpty()) {
            QStringList args;
            for (const TypeName& a : s.arguments)
                args.append(a.crefForm(typeParameters, methodParameters));
            part += QLatin1Char('{') + args.join(QLatin1Char(',')) + QLatin1Char('}');
        }
        parts.append(part);
    }
    QString suffix = suffix_;
    // '&' becomes '@' while '*' and brackets stay: "T&" with T the first type parameter gives
    // "`0@".
    suffix.replace(QLatin1Char('&'), QLatin1Char('@'));
    return parts.join(QLatin1Char('.')) + suffix;
}

} // namespace content
