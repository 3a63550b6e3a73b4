#pragma once

#include "html/document.h"

#include <QObject>
#include <QString>

namespace reader {

// The browser the key-data extraction reads each record with. It is never shown, so it keeps the
// document model only: navigate() loads the document (a picture gives an empty body) and
// documentComplete follows on the next turn of the event loop, as with the shown browsers. The
// main browser keeps the report page all the while.
class ReadingBrowser : public QObject {
    Q_OBJECT
public:
    explicit ReadingBrowser(QObject* parent = nullptr) : QObject(parent) {}

    // False, with an empty document, when the file cannot be read or is of another kind.
    bool navigate(const QString& path);
    // Drops the document and any completion still to come.
    void stop();

    html::Document& htmlDocument() { return document_; }
    QString locationPath() const { return path_; }

signals:
    void documentComplete(const QString& path);

private:
    html::Document document_;
    QString path_;
    int generation_ = 0;
};

} // namespace reader
