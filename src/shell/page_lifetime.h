// The moment a page lets go: its document goes away because the view starts
// loading another one (a reload, a navigation) or because its window closes.
// What is kept on a page's behalf (its event listeners, its plug-in
// resources) is released then; modules that keep such things register a hook.
#pragma once

#include <functional>
#include <string>

namespace shell {

using PageLeftHook = std::function<void(const std::string& page_label)>;

// Hooks are registered at start-up and kept for the life of the process.
void on_page_left(PageLeftHook hook);

// Drops the page's event listeners and runs every hook, on the calling thread.
void page_left(const std::string& page_label);

} // namespace shell
