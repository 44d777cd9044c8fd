/*
 * Keeps one process-wide update status behind a mutex and announces each change as an event. The
 * setter stores the status first and then emits the same result as JSON, so code that asks later
 * and code that listens get the same fields.
 */
#include "main/update_state.h"

#include "shell/event_bus.h"

#include <mutex>

namespace update_state {
namespace {

using type_description::DataType;
using type_description::NamedType;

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

std::shared_ptr<const type_description::NamedType> update_result_type()
{
    static const auto definition = std::make_shared<const NamedType>(NamedType{
        "UpdateResult",
        DataType::record({
            {"version", DataType::string()},
            {"currentVersion", DataType::string()},
            {"body", DataType::nullable(DataType::string())},
        }),
    });
    return definition;
}

UpdateStatus get_update_result()
{
    std::lock_guard lock(UPDATE_RESULT.mutex);
    return UPDATE_RESULT.status;
}

void set_update_result(std::optional<UpdateResult> result)
{
    // Built before the move below, which leaves the strings of the result unspecified.
    nlohmann::ordered_json payload = result ? to_json(*result) : nlohmann::ordered_json(nullptr);
    {
        // The block releases the lock before the event goes out; the mutex is not recursive, so a
        // listener calling get_update_result() on this thread would otherwise block.
        std::lock_guard lock(UPDATE_RESULT.mutex);
        UPDATE_RESULT.status = UpdateStatus{true, std::move(result)};
    }
    shell::events::emit("update-status-changed", payload);
}

} // namespace update_state
