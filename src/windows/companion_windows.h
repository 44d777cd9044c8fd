// The inline lookup and quick translator popups: built hidden on their first
// show, then only placed, shown and hidden. The inline lookup opens next to
// the pointer; the quick translator at the bottom centre of the monitor under
// the pointer, always on top, announced with "quick-translator-shown".
#pragma once

#include "shell/window.h"

#include <memory>

namespace windows {

// Shows the inline lookup, next to the pointer when `to_pointer` is on.
std::shared_ptr<shell::Window> show_inline_lookup_window(bool to_pointer);

// Always-on-top off and hidden, when the window exists.
void close_inline_lookup_window();

std::shared_ptr<shell::Window> show_quick_translator_window();

// Always-on-top off and hidden, when the window exists.
void hide_quick_translator_window();

// Always-on-top off and hidden, when the window of `label` exists; failures change nothing.
void lower_and_hide(const char* label);

} // namespace windows
