#pragma once

#include <QList>
#include <QString>
#include <utility>

// Reads every page of the class library in a store (and the archive it came from) and counts what a
// developer would find wrong: dropped crefs in tables, generic types that are not the source's,
// elided overload headings, raw cref text, merged table headers, missing summaries, banners and
// values, stubs; and what a type page shows. Each figure is a name and a number.
struct ReferenceFigure {
    QString name;
    long long value;
    QString note;       // where it was seen first, or the page a typed name leads to
    bool fault = false; // a count the pages should bring to zero
};

QList<ReferenceFigure> checkReferenceStore(const QString& storeFolder, const QString& archiveFolder);
