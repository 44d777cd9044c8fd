// The one hand-off to the GUI thread: post() queues a function from any thread
// and the GTK main loop runs queued functions strictly in the order they were
// posted, so the events and the answer of one request reach a page in order.
#pragma once

#include <functional>
#include <string>

namespace shell::gui {

// Queues fn to run on the GTK main loop. Safe from any thread. What escapes
// fn is reported as a panic of that job alone; the program goes on.
void post(std::function<void()> fn);

// Where post_text() hands its texts, on the GTK main loop.
using TextConsumer = void (*)(const std::string& key, std::string text);

// Queues `text` for `consumer` under `key`, in the same order as post().
// Texts for one consumer that wait back to back at the end of the queue, with
// no post() between them, travel together: the consumer gets each key once,
// with that key's texts joined in the order they were posted. So a burst of
// small hand-offs to one receiver (the events for a page) costs it one call.
// Texts that come within a millisecond of the last run of texts wait for that
// millisecond to pass and then travel together, unless a post() comes behind
// them: it sends them on at once, still ahead of it.
void post_text(TextConsumer consumer, std::string key, std::string text);

// Runs fn on the GUI thread and waits for it; runs it at once when already
// there. What escapes fn is thrown again on the calling thread.
void run_sync(const std::function<void()>& fn);

// True on the thread that runs the GTK main loop.
bool on_gui_thread();

// Marks the calling thread as the GUI thread; main calls it once before gtk_init.
void mark_gui_thread();

} // namespace shell::gui
