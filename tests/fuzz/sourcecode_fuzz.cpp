// The viewer's source-code extraction over any document text.
#include "html/sourcecode.h"
#include "platform/gbk.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    html::extractSourceCode(platform::gbk::decode(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))));
    return 0;
}
