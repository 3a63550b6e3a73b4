#pragma once

#include <QString>

namespace platform {

// Self-registration of component files: the file is loaded as a shared library and its exported
// DllRegisterServer is called. What registration means is up to the component.
class ComponentRegistry {
public:
    enum class Result {
        Registered,   // the entry point ran and reported success
        NotLoadable,  // missing, or not a library this host can load
        NoEntryPoint, // loaded, but it exports no DllRegisterServer
        Refused,      // the entry point ran and reported a failure code
    };

    // Registers the library at a program path (see hostPath).
    static Result registerServer(const QString& path);
};

} // namespace platform
