// The writing indicator: the small pill shown just below the place where the
// user writes while the writing assistant types a translation. It is placed
// from the anchor of the text being written, or from the pointer when there is
// none, and announces the run's target language, which also stays pending for
// a page that starts listening only after the announcement.
#pragma once

#include "base/locked.h"
#include "shell/window.h"
#include "windows/placement.h"

#include <cstdint>
#include <optional>
#include <string>

namespace windows {

// The target language of the writing run that the indicator announces.
extern base::Locked<std::optional<std::string>> WRITING_INDICATOR_PENDING_LANG;

// The place of the text being written, in logical pixels. The writing session
// empties it at the start of every run; nothing on this desktop sets it.
extern base::Locked<std::optional<placement::Anchor>> CACHED_ANCHOR;

// Places the indicator centred below the anchor, inside the monitor under the
// pointer. A scale factor that is not positive and finite is an unexpected
// internal failure.
void position_writing_indicator_window_at_anchor(shell::Window& window, const placement::Anchor& anchor);

// Places and shows the indicator always on top, records the pending language
// and emits "writing-indicator-start" with it. Each call starts a new showing
// (see writing_indicator_showing). Call it off the GUI thread.
void show_writing_indicator(const std::string& target_language);

// Counts the calls of show_writing_indicator so far; waits for one under way.
std::uint64_t writing_indicator_showing();

// hide_writing_indicator, unless show_writing_indicator was called since
// writing_indicator_showing() answered `showing`: the delayed end of one
// writing run never takes down the indicator of the next. Call these off the
// GUI thread: they wait for a show under way, which waits for that thread.
void hide_writing_indicator_of(std::uint64_t showing);

// Empties the pending language; always-on-top off and hidden when the window exists.
void hide_writing_indicator();

std::optional<std::string> get_writing_indicator_pending_lang();

} // namespace windows
