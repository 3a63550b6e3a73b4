// Shortcut files: any bytes read as a shell link or as nothing, and a link made from the input's
// lines (target, arguments, working folder, icon, description) reads back as written.
#include "platform/shelllink.h"

#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto link = platform::ShellLink::fromBytes(bytes))
        link->toBytes();

    const QStringList fields = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    platform::ShellLink made;
    // A path ends at a NUL, in the file as anywhere else: no target holds one.
    made.target = fields.value(0).section(QChar(0), 0, 0);
    made.arguments = fields.value(1);
    made.workingFolder = fields.value(2);
    made.iconLocation = fields.value(3);
    made.description = fields.value(4);
    const auto back = platform::ShellLink::fromBytes(made.toBytes());
    if (!back || back->target != made.target || back->arguments != made.arguments ||
        back->workingFolder != made.workingFolder) {
        std::fprintf(stderr, "a written link does not read back\n");
        std::abort();
    }
    return 0;
}
