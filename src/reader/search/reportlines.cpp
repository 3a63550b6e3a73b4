#include "reportlines.h"

#include "html/document.h"
#include "html/escaping.h"
#include "html/marking.h"
#include "html/textrange.h"

namespace reader::reportlines {

QString groupHeading(const QString& groupText) {
    return "应用类别:" + groupText;
}

QString recordHeading(const QString& title) {
    return "---------" + title + "------------";
}

QString passage(const QString& text) {
    return "######     " + text + "     ########";
}

int collectPassages(const html::Document& document, const QString& keyword,
                    const std::function<void(const QString&)>& onPassage) {
    if (keyword.isEmpty())
        return 0;
    int count = 0;
    html::TextRange range = document.bodyRange();
    while (range.findText(keyword)) {
        const int found = range.end() - range.start();
        range.pasteHTML(html::markGreen + html::escaped(range.rawText()) + html::markClose);
        // The range now lies right after the mark; the next find starts there, not at the end of
        // the passage, so that a hit close behind this one is found and counted too.
        html::TextRange wide = range;
        wide.moveStart(-(found + passageReach));
        wide.moveEnd(passageReach);
        ++count;
        if (onPassage)
            onPassage(wide.text());
    }
    return count;
}

} // namespace reader::reportlines
