#include "browsing.h"

#if __has_include("widgets/webbrowser.h")
#include "widgets/webbrowser.h"
#define DEX_HAVE_WEBBROWSER 1
#endif

namespace reader {

bool browse(widgets::WebBrowser* browser, const QString& path) {
#ifdef DEX_HAVE_WEBBROWSER
    if (!browser)
        return false;
    return browser->navigate(path);
#else
    Q_UNUSED(browser)
    Q_UNUSED(path)
    return false;
#endif
}

void setBrowserVisible(widgets::WebBrowser* browser, bool visible) {
#ifdef DEX_HAVE_WEBBROWSER
    if (browser)
        browser->setVisible(visible);
#else
    Q_UNUSED(browser)
    Q_UNUSED(visible)
#endif
}

} // namespace reader
