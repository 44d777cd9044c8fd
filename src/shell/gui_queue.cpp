#include "shell/gui_queue.h"

#include "shell/panic.h"

#include <glib.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace shell::gui {
namespace {

// A post(), or the texts of post_text() calls for one consumer.
struct Job {
    std::function<void()> fn;
    TextConsumer consumer = nullptr;
    std::vector<std::pair<std::string, std::string>> texts;  // per key, keys in the order first posted

    // A job that fails is reported and ends nothing: the jobs after it still run.
    void run()
    {
        if (fn) {
            run_guarded(fn);
            return;
        }
        for (auto& [key, text] : texts)
            run_guarded([&] { consumer(key, std::move(text)); });
    }
};

std::mutex queue_mutex;
std::deque<Job> queue;
bool drain_scheduled = false;
std::thread::id gui_thread_id;

gboolean drain(gpointer)
{
    for (;;) {
        std::deque<Job> batch;
        {
            std::lock_guard lock(queue_mutex);
            if (queue.empty()) {
                drain_scheduled = false;
                return G_SOURCE_REMOVE;
            }
            batch.swap(queue);
        }
        for (auto& job : batch)
            job.run();
    }
}

// Called with the queue's lock held.
void schedule_drain()
{
    if (!drain_scheduled) {
        drain_scheduled = true;
        g_idle_add_full(G_PRIORITY_DEFAULT, drain, nullptr, nullptr);
    }
}

} // namespace

void mark_gui_thread() { gui_thread_id = std::this_thread::get_id(); }

bool on_gui_thread() { return std::this_thread::get_id() == gui_thread_id; }

void post(std::function<void()> fn)
{
    std::lock_guard lock(queue_mutex);
    queue.push_back(Job{std::move(fn)});
    schedule_drain();
}

void post_text(TextConsumer consumer, std::string key, std::string text)
{
    std::lock_guard lock(queue_mutex);
    if (queue.empty() || queue.back().consumer != consumer)
        queue.push_back(Job{{}, consumer, {}});
    auto& texts = queue.back().texts;
    auto same = std::find_if(texts.begin(), texts.end(), [&](const auto& entry) { return entry.first == key; });
    if (same == texts.end())
        texts.emplace_back(std::move(key), std::move(text));
    else
        same->second += text;
    schedule_drain();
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
    std::exception_ptr failure;
    post([&] {
        try {
            fn();
        } catch (...) {
            failure = std::current_exception();
        }
        std::lock_guard lock(m);
        done = true;
        cv.notify_one();
    });
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return done; });
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace shell::gui
