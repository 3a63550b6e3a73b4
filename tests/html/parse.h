#pragma once

#include "html/document.h"

#include <QString>

// A document parsed from the HTML text a test writes out.
inline html::Document doc(const char* html) {
    return html::Document::fromHtml(QString::fromUtf8(html));
}
