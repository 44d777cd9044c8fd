#include "main/update_checks.h"

#include "config/config.h"
#include "main/typed_events.h"
#include "shell/event_bus.h"
#include "shell/gui_queue.h"
#include "shell/panic.h"
#include "shell/plugins/updater_plugin.h"
#include "shell/runtime.h"
#include "tray/tray.h"
#include "windows/window_accessors.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace quolva {
namespace {

using shell::update_state::UpdateResult;
using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kPeriod = 600s;
constexpr std::chrono::milliseconds kWindowDelay = 3s;

std::chrono::milliseconds period()
{
#ifdef QUOLVA_TEST_BUILD
    // Tests watch several periodic checks without waiting ten minutes for each.
    if (const char* ms = std::getenv("QUOLVA_UPDATE_PERIOD_MS"); ms && std::strtoll(ms, nullptr, 10) > 0)
        return std::chrono::milliseconds(std::strtoll(ms, nullptr, 10));
#endif
    return kPeriod;
}

void rebuild_tray()
{
    if (auto rebuilt = tray::create_tray(); !rebuilt)
        shell::panic("the tray menu could not be rebuilt: " + rebuilt.error());
}

void schedule_periodic_check(std::chrono::milliseconds wait)
{
    // The next wait starts when this check has ended.
    shell::runtime::spawn_after(wait, [wait] {
        run_background_check(look_for_update, rebuild_tray);
        schedule_periodic_check(wait);
    });
}

// An unreadable configuration counts as one that leaves the setting unset.
bool opens_updater_window()
{
    auto config = config::get_config_by_app();
    return !config || config->automatic_check_for_updates != false;
}

} // namespace

CheckOutcome run_background_check(const UpdateLookup& lookup, const std::function<void()>& rebuild_tray)
{
    auto found = lookup();
    if (!found)
        return CheckOutcome::failed;
    if (!*found) {
        const bool announced = shell::update_state::get_update_result().result.has_value();
        shell::update_state::set_update_result(std::nullopt);
        if (announced)
            rebuild_tray();
        return CheckOutcome::no_update;
    }
    shell::update_state::set_update_result(**found);
    rebuild_tray();
    return CheckOutcome::update_found;
}

base::Result<std::optional<UpdateResult>> look_for_update()
{
    auto updater = shell::plugins::build_updater();
    if (!updater)
        shell::panic("the updater could not be built: " + updater.error());
    auto found = updater->check();
    if (!found)
        return base::make_error(found.error());
    if (!*found)
        return std::optional<UpdateResult>();
    return std::optional<UpdateResult>(UpdateResult{(*found)->version, (*found)->current_version, (*found)->body});
}

void start_periodic_update_check() { schedule_periodic_check(period()); }

void start_first_update_check()
{
    shell::runtime::spawn([] {
        if (run_background_check(look_for_update, rebuild_tray) != CheckOutcome::update_found)
            return;
        if (!opens_updater_window())
            return;
        shell::runtime::spawn_after(kWindowDelay, [] { shell::gui::post(windows::show_updater_window); });
    });
}

void listen_for_updater_window_check()
{
    // The listener removes itself by the id that listen() answers.
    auto id = std::make_shared<std::atomic<shell::events::ListenerId>>(0);
    id->store(shell::events::listen(std::string(event_name<CheckUpdateEvent>()), [id](const std::string& payload) {
        if (auto event = decode_payload<CheckUpdateEvent>(payload); !event) {
            std::fprintf(stderr, "ignoring an update request that does not decode: %s\n", event.error().c_str());
            return;
        }
        shell::runtime::spawn([id] {
            auto found = look_for_update();
            if (found && *found)
                shell::events::emit(std::string(event_name<CheckUpdateResultEvent>()),
                                    payload_json(CheckUpdateResultEvent{**found}));
            else if (found)
                shell::events::emit("update_result", {{"result", nullptr}});
            shell::events::unlisten(id->load());
        });
    }));
}

} // namespace quolva
