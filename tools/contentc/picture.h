#pragma once

#include "markup.h"
#include "sourceerror.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

namespace content {

// A picture described in text: a mock-up of a web page (the interface centre's pictures) or a
// plain card (the welcome picture), one element a line, drawn top to bottom.
//   window TITLE | heading TEXT | text TEXT | note TEXT | image CAPTION
//   field LABEL [| VALUE] | password LABEL | dropdown LABEL [| VALUE] | textarea LABEL [| VALUE]
//   check TEXT | radio A | B ... | buttons A | B ... | menu A | B ... | tabs A | B ...
//   sidebar A | B ... (a navigation column; the following elements go right of it)
//   grid H1 | H2 ... followed by row A | B ... lines
class Picture {
public:
    struct Element {
        int line = 0;
        QString kind;
        QStringList parts;
    };

    // Parses a description; problems go to diagnostics with their line.
    static Picture parse(const QString& title, const QList<SourceLine>& body, const QString& file,
                         Diagnostics& diagnostics);

    QSize size{800, 560};
    bool framed = true; // drawn as a browser window with a title bar
    QString title;
    QList<Element> elements;

    // Draws the picture; an element that does not fit is reported with its line.
    QImage draw(const QString& file, Diagnostics& diagnostics) const;
    // Every text on the picture, for the searched keyword column.
    QString plainText() const;

    static QByteArray toJpeg(const QImage& image);
    // A plain picture of one colour (the blank picture between documents).
    static QImage blank(QSize size);
};

} // namespace content
