#pragma once

#include <QString>

namespace widgets {
class WebBrowser;
}

namespace reader {

// Sends a browser to a document or picture; false when it cannot be shown.
bool browse(widgets::WebBrowser* browser, const QString& path);
void setBrowserVisible(widgets::WebBrowser* browser, bool visible);

} // namespace reader
