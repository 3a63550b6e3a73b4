#pragma once

#include "contentc/storemodel.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace scalegen {

// Makes a large synthetic store's content: catalogue rows with realistic titles, keyword marks of
// about 2 KB and GBK documents of 3 to 9 KB, the same every time for the same arguments, without
// holding the rows in memory.
class Synthesizer {
public:
    // `records` centre rows in all, spread over the routed centre tables, or all in `onlyTable`.
    explicit Synthesizer(qint64 records, const QString& onlyTable = {});

    QStringList tables() const { return tables_; }
    // The rows of a table in number order: chapters, sections and their documents.
    void rows(const QString& table, const std::function<void(const content::CentreRow&)>& add) const;
    // The document file of a row with a link (a picture for the interface centre).
    QByteArray document(const content::CentreRow& row) const;
    QStringList indexTerms(int count) const;

private:
    qint64 rowsOf(const QString& table) const;

    qint64 records_;
    QStringList tables_;
    QByteArray picture_;
};

} // namespace scalegen
