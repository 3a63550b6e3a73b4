#pragma once

#include "referencecontext.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace content {

class ZipArchive;

// The class library branch of the reference, from the ECMA XML documentation in a zip archive: one
// entry a type (root element Type), namespace texts in "xml.summary.NAMESPACE" entries. The branch
// is namespace → type → member groups → members; the overloads of a member share its page.
class ClassLibrary {
public:
    ClassLibrary(ReferenceContext& context, const QString& archiveName, const QString& number);

    // First pass: names and numbers of everything, so that every cref can become a link.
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

    enum Group { Constructors, Properties, Methods, Events, Fields, GroupCount };

private:
    struct Member {
        QString name; // without generic arguments; "#ctor" for constructors
        QString xxbh;
    };
    struct Type {
        QString entry;
        QString fullName;
        QString cref;
        QString display; // "List<T>", "Environment.SpecialFolder"
        QString kind;    // 类, 结构, 接口, 枚举, 委托
        QString summary;
        QString xxbh;
        QString folder;
        QString groupNumbers[GroupCount];
        QList<Member> members[GroupCount];
    };
    struct Namespace {
        QString name;
        QString xxbh;
        QString folder;
        QList<int> types;
        QString summaryEntry;
    };

    QString readable(const QString& signature) const;
    void writeRoot();
    void writeNamespace(const Namespace& ns, const ZipArchive& archive);
    void writeType(Type& type, const ZipArchive& archive);

    ReferenceContext& c_;
    QString archiveName_;
    QString number_;
    QList<Type> types_;
    QMap<QString, Namespace> namespaces_; // by lower-case name, for the catalogue order
    int typeCount_ = 0;
    int memberCount_ = 0;
};

} // namespace content
