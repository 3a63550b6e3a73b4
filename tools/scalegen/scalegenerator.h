#pragma once

#include "jet/passwords.h"

#include <QString>

namespace scalegen {

struct Options {
    qint64 records = 100000;
    QString onlyTable;     // put every record into this centre table
    bool documents = true; // write the document files
    int indexTerms = -1;   // -1: half the number of records
};

// Writes a complete synthetic store into outDir, replacing the store there the way the content
// compiler does. Needs (or creates) a QGuiApplication for the pictures.
void generate(const Options& options, const QString& outDir,
              const jet::Passwords& passwords = jet::Passwords::instance());

} // namespace scalegen
