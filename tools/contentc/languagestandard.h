#pragma once

#include "referencecontext.h"

#include <QList>
#include <QString>

namespace content {

class ZipArchive;

// The language standard branch: one entry a clause ("8.2.1", root element clause with its
// number and title); clauses nest by their numbers, and each page lists its subclauses.
class LanguageStandard {
public:
    LanguageStandard(ReferenceContext& context, const QString& archiveName, const QString& number);
    void collect(const ZipArchive& archive);
    void write(const ZipArchive& archive);
    int count() const { return int(clauses_.size()); }

private:
    struct Clause {
        QString entry;
        QString number; // "8.2.1"
        QString title;
        QString xxbh;
        int parent = -1;
        QList<int> children;
    };
    ReferenceContext& c_;
    QString archiveName_;
    QString number_;
    QList<Clause> clauses_;
};

} // namespace content
