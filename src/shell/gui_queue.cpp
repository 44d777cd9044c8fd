#include "shell/gui_queue.h"

#include "shell/panic.h"

#include <glib.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace shell::gui {
namespace {

std::mutex queue_mutex;
std::deque<std::function<void()>> queue;
bool drain_scheduled = false;
std::thread::id gui_thread_id;

gboolean drain(gpointer)
{
    for (;;) {
        std::deque<std::function<void()>> batch;
        {
            std::lock_guard lock(queue_mutex);
            if (queue.empty()) {
                drain_scheduled = false;
                return G_SOURCE_REMOVE;
            }
            batch.swap(queue);
        }
        for (auto& fn : batch)
            run_guarded_on_main(fn);
    }
}

} // namespace

void mark_gui_thread() { gui_thread_id = std::this_thread::get_id(); }

bool on_gui_thread() { return std::this_thread::get_id() == gui_thread_id; }

void post(std::function<void()> fn)
{
    std::lock_guard lock(queue_mutex);
    queue.push_back(std::move(fn));
    if (!drain_scheduled) {
        drain_scheduled = true;
        g_idle_add_full(G_PRIORITY_DEFAULT, drain, nullptr, nullptr);
    }
}

void run_sync(const std::function<void()>& fn)
{
    if (on_gui_thread()) {
        fn();
        return;
    }
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    post([&] {
        fn();
        std::lock_guard lock(m);
        done = true;
        cv.notify_one();
    });
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return done; });
}

} // namespace shell::gui
