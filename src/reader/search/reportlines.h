#pragma once

#include <QString>
#include <functional>

namespace html {
class Document;
}

// The lines of a key-data report: one heading or passage a line, rendered into the report page.
namespace reader::reportlines {

// "应用类别:" + the group node's text.
QString groupHeading(const QString& groupText);
// "---------" + title + "------------".
QString recordHeading(const QString& title);
// "######     " + text + "     ########".
QString passage(const QString& text);

// Characters per side of a passage around the keyword.
constexpr int passageReach = 100;

// Marks every occurrence of the keyword in the document green (the text as found) and hands each
// passage to the callback: the keyword with up to passageReach characters on either side. Every
// occurrence counts, also one inside the passage of the one before. Returns the count.
int collectPassages(const html::Document& document, const QString& keyword,
                    const std::function<void(const QString&)>& onPassage);

} // namespace reader::reportlines
