#pragma once

#include "referencecontext.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace content {

class ZipArchive;

// The class library branch of the reference, from the ECMA XML documentation in a zip archive: one
// entry a type (root element Type), namespace texts in "xml.summary.NAMESPACE" entries. The branch
// is namespace → type → member groups → members; the overloads of a member share its page, each
// with an anchor of its own.
class ClassLibrary {
public:
    ClassLibrary(ReferenceContext& context, const QString& archiveName, const QString& number);

    // First pass: names and numbers of everything, so that every cref can become a link, and what
    // the types say of each other (bases, interfaces, nesting, extension methods).
    void collect(const ZipArchive& archive);
    // Second pass: the pages.
    void write(const ZipArchive& archive);

    int typeCount() const { return typeCount_; }
    int memberCount() const { return memberCount_; }
    int namespaceCount() const { return int(namespaces_.size()); }

    // "System.Collections.Generic.List<T>+Enumerator" → "System.Collections.Generic.List`1.Enumerator"
    static QString crefTypeName(const QString& fullName);
    // The link key of a cref ("M:A.B.C(System.Int32)" → "M:A.B.C"), as pages register themselves.
    static QString crefKey(const QString& cref);
    // "op_Subtraction" → "-", "op_Implicit" → "implicit"; empty for other names.
    static QString operatorSymbol(const QString& memberName);

    enum Group { Constructors, Properties, Methods, Events, Fields, GroupCount };

private:
    struct Member {
        QString name;    // without generic arguments; "#ctor" for constructors
        QString display; // as titles show it: an explicit interface keeps its arguments
        QString xxbh;
        QString value;         // an enumeration member's value
        bool obsolete = false; // every overload is
        // The overloads in page order: their cref keys with parameters, and their labels.
        QStringList overloadKeys;
        QStringList overloadLabels;
    };
    struct Type {
        QString entry;
        QString fullName;
        QString cref;
        QString display; // "List<T>", "Environment.SpecialFolder"
        QString kind;    // 类, 结构, 接口, 枚举, 委托
        QByteArray summaryXml;
        QString xxbh;
        QString folder;
        QString baseCref;
        QStringList interfaceCrefs;
        QString outerCref; // the declaring type of a nested type
        bool obsolete = false;
        QString groupNumbers[GroupCount];
        QList<Member> members[GroupCount];
        QList<int> derived, implementers, nested;
    };
    struct Namespace {
        QString name;
        QString xxbh;
        QString folder;
        QList<int> types;
        QString summaryEntry;
        QByteArray summaryXml;
    };
    // A method that extends another type (its first parameter is "this").
    struct Extension {
        int type;
        QString member;
    };

    QString readable(const QString& signature) const;
    void relate();
    void writeRoot();
    void writeNamespace(const Namespace& ns);
    void writeType(Type& type, const ZipArchive& archive);
    void addTerms(const Type& type);
    const Type* typeOf(const QString& cref) const;
    QList<const Type*> baseChain(const Type& type) const;
    QStringList everythingItIs(const Type& type) const; // its own cref, its bases and all interfaces

    ReferenceContext& c_;
    QString archiveName_;
    QString number_;
    QList<Type> types_;
    QHash<QString, int> byCref_;
    QMap<QString, Namespace> namespaces_;         // by lower-case name, for the catalogue order
    QHash<QString, QList<Extension>> extensions_; // by the definition they extend
    int typeCount_ = 0;
    int memberCount_ = 0;
};

} // namespace content
