// A component for registration tests: DllRegisterServer appends the module's name to the file
// named by DEX_REGISTER_MARKER and returns DEX_REGISTER_RESULT (0 when unset).
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#ifndef MODULE_NAME
#define MODULE_NAME "module"
#endif

#ifndef WITHOUT_ENTRY_POINT
extern "C" __attribute__((visibility("default"))) std::int32_t DllRegisterServer() {
    if (const char* marker = std::getenv("DEX_REGISTER_MARKER")) {
        if (std::FILE* out = std::fopen(marker, "a")) {
            std::fputs(MODULE_NAME "\n", out);
            std::fclose(out);
        }
    }
    const char* result = std::getenv("DEX_REGISTER_RESULT");
    return result != nullptr ? std::int32_t(std::strtol(result, nullptr, 10)) : 0;
}
#else
extern "C" __attribute__((visibility("default"))) int NotARegistrationEntry() {
    return 1;
}
#endif
