// The monitor under the mouse pointer, which every placement starts from, and
// the pointer itself. The monitors are asked of the hidden "dummy" window,
// built on first demand. When the pointer cannot be read, placement goes on
// from the centre of the primary (else the first) monitor instead of failing.
#pragma once

#include "shell/window.h"

#include <optional>
#include <vector>

namespace windows {

struct PointerOnMonitor {
    shell::Monitor monitor;
    shell::Position pointer;
};

// The first monitor containing the point, both borders inclusive.
std::optional<shell::Monitor> monitor_containing(const std::vector<shell::Monitor>& monitors,
                                                 shell::Position point);

// The choice behind pointer_on_monitor(): with a pointer, the first monitor
// that contains it, else the current, the primary, the first monitor; without
// one, the primary (else the first) monitor and its centre as the pointer.
// Nothing when there is no monitor at all.
std::optional<PointerOnMonitor> locate_pointer(std::optional<shell::Position> pointer,
                                               const std::vector<shell::Monitor>& monitors,
                                               const std::optional<shell::Monitor>& current,
                                               const std::optional<shell::Monitor>& primary);

// The pointer and the monitor under it, read now. Without any monitor this is
// an unexpected internal failure ("No current monitor found").
PointerOnMonitor pointer_on_monitor();

// The monitor of pointer_on_monitor().
shell::Monitor get_current_monitor();

} // namespace windows
