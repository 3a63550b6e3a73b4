/*
 * A null browser makes browse return false and setBrowserVisible do nothing.
 */
#include "browsing.h"

#include "widgets/webbrowser.h"

namespace reader {

bool browse(widgets::WebBrowser* browser, const QString& path) {
    return browser && browser->navigate(path);
}

void setBrowserVisible(widgets::WebBrowser* browser, bool visible) {
    if (browser)
        browser->setVisible(visible);
}

} // namespace reader
