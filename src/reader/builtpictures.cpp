#include "builtpictures.h"

// The pack is linked in as it lies, on a boundary its rows can be used from in place.
asm(".pushsection .rodata.dexbuiltpictures,\"a\",@progbits\n"
    ".balign 64\n"
    "dexBuiltPictures:\n"
    ".incbin \"" DEX_PICTURE_PACK "\"\n"
    "dexBuiltPicturesEnd:\n"
    ".popsection\n");

extern "C" const char dexBuiltPictures[];
extern "C" const char dexBuiltPicturesEnd[];

namespace reader {

QByteArray builtPictures() {
    return QByteArray::fromRawData(dexBuiltPictures, dexBuiltPicturesEnd - dexBuiltPictures);
}

} // namespace reader
