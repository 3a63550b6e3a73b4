#include "componentregistry.h"

#include "fileerror.h"
#include "paths.h"

#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <dlfcn.h>

namespace platform {

namespace {

// The entry point returns a status code whose sign bit marks failure.
using RegisterEntry = std::int32_t (*)();

class LoadedLibrary {
public:
    explicit LoadedLibrary(const QByteArray& file) : handle_(dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL)) {}
    ~LoadedLibrary() {
        if (handle_ != nullptr)
            dlclose(handle_);
    }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    void* symbol(const char* name) const { return dlsym(handle_, name); }

private:
    void* handle_;
};

} // namespace

ComponentRegistry::Result ComponentRegistry::registerServer(const QString& path) {
    QString host;
    try {
        host = hostPath(path);
    } catch (const FileError&) {
        return Result::NotLoadable;
    }
    // dlopen searches the library path for a bare name; only the file that was named may be loaded.
    const QFileInfo info(host);
    if (!info.isFile())
        return Result::NotLoadable;
    LoadedLibrary library(QFile::encodeName(info.absoluteFilePath()));
    if (!library.loaded())
        return Result::NotLoadable;
    const auto entry = reinterpret_cast<RegisterEntry>(library.symbol("DllRegisterServer"));
    if (entry == nullptr)
        return Result::NoEntryPoint;
    return entry() < 0 ? Result::Refused : Result::Registered;
}

} // namespace platform
