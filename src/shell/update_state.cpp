/*
 * Keeps the latest check outcome under a mutex and announces each new one as a JSON event.
 */
#include "shell/update_state.h"

#include "shell/event_bus.h"

#include <mutex>

namespace shell::update_state {
namespace {

struct {
    std::mutex mutex;
    UpdateStatus status;
} UPDATE_RESULT;

} // namespace

nlohmann::ordered_json to_json(const UpdateResult& result)
{
    nlohmann::ordered_json j;
    j["version"] = result.version;
    j["currentVersion"] = result.current_version;
    j["body"] = result.body ? nlohmann::ordered_json(*result.body) : nlohmann::ordered_json(nullptr);
    return j;
}

UpdateStatus get_update_result()
{
    std::lock_guard lock(UPDATE_RESULT.mutex);
    return UPDATE_RESULT.status;
}

void set_update_result(std::optional<UpdateResult> result)
{
    // Built before the move below, which leaves `result` without its strings.
    nlohmann::ordered_json payload = result ? to_json(*result) : nlohmann::ordered_json(nullptr);
    {
        std::lock_guard lock(UPDATE_RESULT.mutex);
        // {true, empty} means that a check found no update, {false, empty} that none has finished
        // yet.
        UPDATE_RESULT.status = UpdateStatus{true, std::move(result)};
    }
    // Emitted with the lock released, so that a listener may call get_update_result(), which takes
    // the same mutex.
    events::emit("update-status-changed", payload);
}

} // namespace shell::update_state
