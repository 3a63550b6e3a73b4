// The GBK decoder: any bytes decode, and what it decodes encodes back to bytes that decode the same.
#include "platform/gbk.h"

#include <QString>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = platform::gbk::decode(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QString again = platform::gbk::decode(platform::gbk::encode(text));
    if (again != text)
        std::abort();
    return 0;
}
