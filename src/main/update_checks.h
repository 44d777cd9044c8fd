// When the program looks for updates and what it does with what it finds.
// Three checkers: the first check, once the event loop is ready; the
// periodic check, every 600 s for the life of the process; and the updater
// window's check, one for each "check-update-event" that one of its
// listeners hears (show_updater_window() adds a listener each time).
//
// The first two are background checks: they keep their outcome in
// UPDATE_RESULT (shell/update_state.h) and rebuild the tray when its first
// item changes; the first also opens the updater window 3 s after finding an
// update, unless `automaticCheckForUpdates` is false. The updater window's
// check only answers the pages: "check-update-result-event" with the update,
// or "update_result" {result: null}. A check that fails does nothing at all.
#pragma once

#include "base/result.h"
#include "shell/update_state.h"

#include <functional>
#include <optional>

namespace quolva {

using UpdateLookup = std::function<base::Result<std::optional<shell::update_state::UpdateResult>>()>;

enum class CheckOutcome { failed, no_update, update_found };

// The core of the background checks: stores what `lookup` found and calls
// `rebuild_tray` when an update was found, or when none was found after one
// had been; a failed lookup changes nothing.
CheckOutcome run_background_check(const UpdateLookup& lookup, const std::function<void()>& rebuild_tray);

// Asks the shell's updater, built from the built-in configuration.
base::Result<std::optional<shell::update_state::UpdateResult>> look_for_update();

// During setup: the first periodic check comes one period after it.
void start_periodic_update_check();

// When the event loop is ready.
void start_first_update_check();

// Registers one more listener of "check-update-event"; each check it starts
// removes it when done.
void listen_for_updater_window_check();

} // namespace quolva
