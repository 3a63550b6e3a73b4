#pragma once

#include "referencecontext.h"

#include <QList>
#include <QString>

namespace content {

class ZipArchive;

// The compiler error branch: one entry an error ("CS0165", root element ErrorDocumentation with
// example programs), grouped by hundreds.
class CompilerErrors {
public:
    CompilerErrors(ReferenceContext& context, const QString& archiveName, const QString& number);
    void collect(const ZipArchive& archive);
    void write();
    int count() const { return int(errors_.size()); }

private:
    struct Error {
        QString code;
        QString message;
        QStringList examples;
        QString xxbh;
        QString folder;
    };
    ReferenceContext& c_;
    QString archiveName_;
    QString number_;
    QList<Error> errors_;
};

} // namespace content
