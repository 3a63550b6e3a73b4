#pragma once

#include <QString>

namespace platform {

// The system folder as a program path. Host folder from DEXLORE_SYSTEM_DIR, else
// $XDG_DATA_HOME/dexlore/system32; created when missing.
QString systemFolder();

// The system-directory query: copies the path and a terminating zero into buffer and returns its
// length without the zero; when size is too small, copies nothing and returns the size needed,
// zero included.
unsigned getSystemDirectory(char* buffer, unsigned size);

} // namespace platform
