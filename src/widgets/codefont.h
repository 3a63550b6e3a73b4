#pragma once

#include <QFont>
#include <QString>

namespace widgets {

// The monospaced face for code, in the document view and the source box alike: a fixed-pitch face
// for the code's columns, then one with Chinese letters for comments and strings.
class CodeFont {
public:
    // A CSS font-family value.
    static QString cssFamilies();
    static QFont font(qreal pointSize);
};

} // namespace widgets
