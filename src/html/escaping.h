#pragma once

#include <QString>

namespace html {

// Text as it must go into markup to show as written: "&", "<", ">" and both quotes as entities, and
// the no-break space as "&nbsp;".
QString escaped(const QString& text);

} // namespace html
