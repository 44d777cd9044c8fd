// Where each application window goes: pure functions of the monitor under the
// pointer, the pointer, the window's outer size and its scale factor, so that
// every placement can be checked without a display. Positions and sizes are
// physical pixels unless a name says logical; results are signed 32-bit.
#pragma once

#include "shell/window.h"

#include <cstdint>
#include <optional>

namespace windows::placement {

// A rectangle in logical pixels: the place of the text being written, below
// which the writing indicator goes.
struct Anchor {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// Rounds halves away from zero into the signed 32-bit range, saturating;
// not-a-number gives 0.
std::int32_t round_to_i32(double value);

// The thumb window sits 7 pixels right of and below the given point.
shell::Position thumb(shell::Position point);

// The translator window at the pointer, pushed back inside the monitor's right
// and bottom edges; a pointer left of or above the monitor is kept as it is.
shell::Position translator_at_pointer(const shell::Monitor& monitor, shell::Position pointer, shell::Size window);

// As translator_at_pointer, but a pointer left of or above the monitor first
// moves to the monitor's left or top edge.
shell::Position translator_to_cursor(const shell::Monitor& monitor, shell::Position pointer, shell::Size window);

// The inline lookup popup: 8 pixels below the pointer while its bottom stays
// within the upper five sixths of the monitor, else 8 pixels above it but not
// higher than one sixth from the top; it starts at the pointer unless it would
// pass the right edge.
shell::Position inline_lookup(const shell::Monitor& monitor, shell::Position pointer, shell::Size window);

// The quick translator's distance from the bottom of its monitor: one logical
// inch (96 pixels) at the window's scale, or 96 when the scale is unknown.
std::int32_t quick_translator_margin(std::optional<double> scale);

// The quick translator at the bottom centre of its monitor, `margin` above
// the bottom edge, never left of or above the monitor.
shell::Position quick_translator(const shell::Monitor& monitor, shell::Size window, std::int32_t margin);

// The pointer as an anchor of 1 by 1 logical pixel.
Anchor pointer_anchor(shell::Position pointer, double scale);

// The writing indicator centred 8 logical pixels below the anchor, kept inside
// the monitor. `scale` must be positive and finite.
shell::Position writing_indicator(const shell::Monitor& monitor, const Anchor& anchor, shell::Size window,
                                  double scale);

// A logical window size cut down to the monitor's work area, with `frame`
// logical pixels left above it for the title bar that the window manager adds.
shell::Size fit_work_area(shell::Size logical, const shell::Monitor& monitor, std::uint32_t frame);

} // namespace windows::placement
