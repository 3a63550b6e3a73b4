#pragma once

namespace platform {

// Hands the pages of memory the program has freed back to the system. The C library keeps them
// for later allocations, so a moment of heavy use (Qt's reading of a large page) would otherwise
// stay in the program's resident size.
void releaseFreeMemory();

} // namespace platform
