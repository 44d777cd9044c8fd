// The result of the background update checks: UPDATE_RESULT says whether a
// check has finished and holds the update it found, if any. The checks store
// their outcome with set_update_result(), which also tells every page;
// get_update_result() answers a copy. It sits in the shell, below the tray
// (whose menu shows whether an update was found) and the commands that answer
// it, and beside the updater plug-in that will fill it.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace shell::update_state {

// A check that found an update.
struct UpdateResult {
    std::string version;
    std::string current_version;
    std::optional<std::string> body;  // release notes; null when the manifest has none

    bool operator==(const UpdateResult&) const = default;
};

// {"version", "currentVersion", "body"} in this order; `body` is always written.
nlohmann::ordered_json to_json(const UpdateResult& result);

struct UpdateStatus {
    bool checked = false;                // a background check has finished
    std::optional<UpdateResult> result;  // what it found
};

UpdateStatus get_update_result();

// Stores the outcome of a finished background check (absent: no update) and
// emits "update-status-changed" with it, or with null, to every window.
void set_update_result(std::optional<UpdateResult> result);

} // namespace shell::update_state
