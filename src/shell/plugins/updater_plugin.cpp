#include "shell/plugins/updater_plugin.h"

#include "base/locked.h"
#include "shell/event_bus.h"
#include "shell/ipc.h"
#include "shell/runtime.h"

#include <atomic>
#include <map>
#include <memory>

namespace shell::plugins {
namespace {

using json = nlohmann::ordered_json;

std::shared_ptr<const UpdaterTransport> TRANSPORT;

// The updates that the pages' checks found, by the id they were answered with.
base::Locked<std::map<std::uint64_t, Update>> OFFERED;
std::atomic<std::uint64_t> NEXT_RID = 1;

json optional_text(const std::optional<std::string>& text) { return text ? json(*text) : json(nullptr); }

void check(const ipc::Invocation& call)
{
    runtime::spawn([call] {
        auto updater = build_updater();
        if (!updater)
            return call.reject(updater.error());
        auto found = updater->check();
        if (!found)
            return call.reject(found.error());
        if (!*found)
            return call.resolve(nullptr);
        const std::uint64_t rid = NEXT_RID++;
        const Update& update = **found;
        json answer = {{"rid", rid},
                       {"version", update.version},
                       {"currentVersion", update.current_version},
                       {"body", optional_text(update.body)},
                       {"date", optional_text(update.date)}};
        OFFERED.with_locked([&](auto& offered) { offered[rid] = std::move(**found); });
        call.resolve(std::move(answer));
    });
}

DownloadProgress progress_for(const std::string& window, const json& channel)
{
    auto tell = [window, channel](const char* event, json data) {
        json payload = {{"channel", channel}, {"event", event}};
        if (!data.is_null())
            payload["data"] = std::move(data);
        events::emit_to(window, "plugin:updater", payload);
    };
    return {
        [tell](std::optional<std::uint64_t> length) {
            tell("Started", {{"contentLength", length ? json(*length) : json(nullptr)}});
        },
        [tell](std::size_t chunk) { tell("Progress", {{"chunkLength", chunk}}); },
        [tell] { tell("Finished", nullptr); },
    };
}

void download_and_install(const ipc::Invocation& call)
{
    const json& rid = call.args().value("rid", json());
    if (!rid.is_number_unsigned())
        return call.reject("invalid args for download_and_install: the rid of a checked update is required");
    auto update = OFFERED.with_locked([&](auto& offered) -> std::optional<Update> {
        auto it = offered.find(rid.get<std::uint64_t>());
        if (it == offered.end())
            return std::nullopt;
        Update found = std::move(it->second);
        offered.erase(it);
        return found;
    });
    if (!update)
        return call.reject("there is no checked update with this rid");
    // Downloading and the installer's wait for the user's authorisation are long.
    runtime::spawn_blocking([call, update = std::move(*update)] {
        auto updater = build_updater();
        if (!updater)
            return call.reject(updater.error());
        auto package = updater->download(update, progress_for(call.window_label(), call.args().value("onEvent", json())));
        if (!package)
            return call.reject(package.error());
        auto installed = updater->install(*package);
        installed ? call.resolve(nullptr) : call.reject(installed.error());
    });
}

} // namespace

void register_updater_plugin(UpdaterTransport transport)
{
    TRANSPORT = std::make_shared<const UpdaterTransport>(std::move(transport));
    ipc::register_plugin_command("plugin:updater|check", check);
    ipc::register_plugin_command("plugin:updater|download_and_install", download_and_install);
}

base::Result<Updater> build_updater()
{
    if (!TRANSPORT)
        return base::make_error("the updater plug-in is not registered");
    auto settings = Updater::settings_from_app_context();
    if (!settings)
        return base::make_error(settings.error());
    return Updater::build(std::move(*settings), *TRANSPORT);
}

} // namespace shell::plugins
