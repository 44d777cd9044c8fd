// The one hand-off to the GUI thread: post() queues a function from any thread
// and the GTK main loop runs queued functions strictly in the order they were
// posted, so the events and the answer of one request reach a page in order.
#pragma once

#include <functional>

namespace shell::gui {

// Queues fn to run on the GTK main loop. Safe from any thread.
void post(std::function<void()> fn);

// Runs fn on the GUI thread and waits for it; runs it at once when already there.
void run_sync(const std::function<void()>& fn);

// True on the thread that runs the GTK main loop.
bool on_gui_thread();

// Marks the calling thread as the GUI thread; main calls it once before gtk_init.
void mark_gui_thread();

} // namespace shell::gui
