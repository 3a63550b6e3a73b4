#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace content {

// A type as the ECMA documentation writes it in signatures, parameters and base lists
// ("System.Func<TSource,System.Boolean>", "System.Collections.Generic.Dictionary<TKey,TValue>+KeyCollection[]",
// "System.Int32&"): the constructed type exactly as given, parsed so that each part can link to its
// definition.
class TypeName {
public:
    struct Segment {
        QString name; // the first segment with its namespace
        QList<TypeName> arguments;
    };

    static TypeName parse(const QString& text);

    const QList<Segment>& segments() const { return segments_; }
    const QString& suffix() const { return suffix_; } // "[]", "[,]", "&", "*"
    bool isEmpty() const { return segments_.isEmpty(); }

    // The definition's cref name: "System.Collections.Generic.Dictionary`2.KeyCollection".
    QString definition() const;
    // How a page shows it: namespaces gone, arguments as given ("Func<TSource,Boolean>").
    QString shortName(bool withSuffix = true) const;
    // The form a cref's parameter list uses: "System.Func{``0,System.Boolean}", type parameters of
    // the type as `n and of the method as ``n, by-reference as @.
    QString crefForm(const QStringList& typeParameters, const QStringList& methodParameters) const;

private:
    static TypeName parseAt(const QString& text, int& at);
    QList<Segment> segments_;
    QString suffix_;
};

} // namespace content
