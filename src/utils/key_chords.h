// The simulated key chords sent to the window holding the keyboard focus
// (select all, copy, a Right-arrow click) and the process-wide locks that keep
// simulated input of one kind from overlapping. Each chord first releases
// Control, Alt, Shift, Space and Tab, so keys still held from a hotkey do not
// change its meaning. A refused key event ends the chord with its error; the
// simulator releases the keys it still holds when it is closed.
#pragma once

#include "base/result.h"
#include "utils/key_simulator.h"

#include <mutex>
#include <string_view>

namespace utils {

// Guard no data; each serialises the key events of its own kind only.
extern std::mutex COPY_PASTE;
extern std::mutex SELECT_ALL;
extern std::mutex INPUT_LOCK;

// Release Control_L, Alt_L, Shift_L, space and Tab, in that order. Takes no lock.
base::Result<void> up_control_keys(KeySimulator& keys);

// Under `lock`: up_control_keys, press Control_L, click `letter`, release Control_L.
base::Result<void> control_chord(KeySimulator& keys, std::mutex& lock, std::string_view letter);

// control_chord with "a" under SELECT_ALL.
base::Result<void> select_all(KeySimulator& keys);

// control_chord with "c" under COPY_PASTE.
base::Result<void> copy(KeySimulator& keys);

// One Right-arrow click under INPUT_LOCK.
base::Result<void> right_arrow_click(KeySimulator& keys);

} // namespace utils
