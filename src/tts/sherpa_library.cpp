/*
 * Loads the speech library at run time and turns its exported symbols into a table of typed
 * function pointers. sherpa_onnx() guards a process-wide copy of that table; open_sherpa_onnx()
 * does the loading, and read_entry_points() resolves the symbols and then compares the version, in
 * that order, because the version call is itself a resolved symbol.
 */
#include "tts/sherpa_library.h"

#include <dlfcn.h>

#include <cstring>
#include <mutex>
#include <optional>
#include <string>

namespace tts {
namespace {

template <typename Fn>
bool bind(void* library, const char* symbol, Fn& out, std::string& missing)
{
    // A failed lookup leaves `out` null, and `missing` keeps only the first absent name, so later
    // binds may go on without overwriting it.
    out = reinterpret_cast<Fn>(::dlsym(library, symbol));
    if (!out && missing.empty())
        missing = symbol;
    return out != nullptr;
}

base::Result<SherpaOnnx> read_entry_points(void* library)
{
    std::string missing;
    decltype(&SherpaOnnxGetVersionStr) version = nullptr;
    SherpaOnnx api;
    bind(library, "SherpaOnnxGetVersionStr", version, missing);
    bind(library, "SherpaOnnxCreateOfflineTts", api.create_offline_tts, missing);
    bind(library, "SherpaOnnxDestroyOfflineTts", api.destroy_offline_tts, missing);
    bind(library, "SherpaOnnxOfflineTtsGenerateWithConfig", api.generate_with_config, missing);
    bind(library, "SherpaOnnxDestroyOfflineTtsGeneratedAudio", api.destroy_generated_audio, missing);
    // Returning here also keeps a null `version` from being called below.
    if (!missing.empty())
        return base::make_error("the speech library lacks " + missing);
    // Before any record of ours reaches the library: another release reads
    // them wrongly rather than refusing them.
    if (auto checked = check_library_version(version()); !checked)
        return base::make_error(checked.error());
    return api;
}

} // namespace

base::Result<void> check_library_version(const char* reported)
{
    // The match is exact: "1.13.40" is refused just as a null report is.
    if (reported && std::strcmp(reported, kSherpaOnnxVersion) == 0)
        return {};
    return base::make_error(std::string("the speech library is version ") + (reported ? reported : "unknown") +
                             ", this build needs " + kSherpaOnnxVersion);
}

base::Result<SherpaOnnx> open_sherpa_onnx(const char* file)
{
    void* library = ::dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* reason = ::dlerror();
        return base::make_error(std::string("the speech library could not be loaded: ") +
                                 (reason ? reason : file));
    }
    auto api = read_entry_points(library);
    // The error texts are std::string copies by now, so unloading the library cannot leave them
    // pointing into it.
    if (!api)
        ::dlclose(library);
    return api;
}

base::Result<const SherpaOnnx*> sherpa_onnx()
{
    static std::mutex lock;
    static std::optional<SherpaOnnx> opened;
    std::lock_guard hold(lock);
    if (!opened) {
        auto api = open_sherpa_onnx(kSherpaOnnxLibrary);
        if (!api)
            return base::make_error(api.error());
        opened = *api;
    }
    // `opened` is static and is not reset once filled, so the pointer stays good after the lock is
    // released.
    return &*opened;
}

} // namespace tts
