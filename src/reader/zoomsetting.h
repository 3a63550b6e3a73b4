#pragma once

#include <QString>

namespace reader {

// The document view's zoom, kept for the user across runs in "reader.conf" of the settings folder
// that also holds drives.conf and passwords.conf (one "zoom=PERCENT" line; other lines are kept).
class ZoomSetting {
public:
    static QString path();
    // The stored zoom as a factor; 1 when there is none or it cannot be read.
    static double read();
    // Stores the factor; a failure to write is reported as false and changes nothing else.
    static bool write(double factor);
};

} // namespace reader
