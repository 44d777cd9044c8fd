#include "shell/app_indicator.h"

#include <dlfcn.h>

namespace shell::app_indicator {
namespace {

template <typename Fn>
bool bind(void* handle, const char* name, Fn& slot)
{
    slot = reinterpret_cast<Fn>(dlsym(handle, name));
    return slot != nullptr;
}

} // namespace

const Library* load(std::string& why)
{
    static Library library{};
    static std::string reason;
    static const Library* loaded = []() -> const Library* {
        void* handle = nullptr;
        for (const char* name : {"libayatana-appindicator3.so.1", "libappindicator3.so.1"}) {
            handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
            if (handle)
                break;
        }
        if (!handle) {
            reason = "no indicator library (libayatana-appindicator3.so.1 or libappindicator3.so.1) could be loaded";
            return nullptr;
        }
        if (!bind(handle, "app_indicator_new_with_path", library.new_with_path) ||
            !bind(handle, "app_indicator_set_status", library.set_status) ||
            !bind(handle, "app_indicator_set_menu", library.set_menu) ||
            !bind(handle, "app_indicator_set_title", library.set_title)) {
            reason = "the indicator library lacks a call the tray needs";
            return nullptr;
        }
        return &library;
    }();
    why = reason;
    return loaded;
}

} // namespace shell::app_indicator
