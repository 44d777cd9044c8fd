#include "shell/plugins/app_plugin.h"

#include "shell/app_context.h"
#include "shell/ipc.h"

namespace shell::plugins {

void register_app_plugin()
{
    auto constant = [](const std::string& key, auto value_of) {
        ipc::register_plugin_command(key, [value_of](const ipc::Invocation& call) { call.resolve(value_of()); });
    };
    constant("plugin:app|name", [] { return app_context().product_name; });
    constant("plugin:app|version", [] { return app_context().version; });
    constant("plugin:app|identifier", [] { return app_context().identifier; });
    constant("plugin:app|bundle_type", [] { return app_context().package_format; });
}

} // namespace shell::plugins
