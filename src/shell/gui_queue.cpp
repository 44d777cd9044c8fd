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

// The shortest time between two runs of texts alone: a stream that sends a
// page a piece every few hundred microseconds gets one evaluation per
// millisecond, not one per piece, each of which costs the GUI thread and
// WebKit's IPC thread a wake-up and a round trip to the web process.
constexpr gint64 kTextPaceUs = 1000;

enum Wake { kAtOnce, kAfterPace };

std::mutex queue_mutex;
std::deque<Job> queue;
std::size_t posts_queued = 0;   // post() jobs in `queue`; they never wait
bool at_once_scheduled = false;
bool paced_scheduled = false;
gint64 last_texts_run = G_MININT64 / 2;  // when a batch with texts last began
std::thread::id gui_thread_id;

gboolean drain(gpointer wake);

// A source with nothing but a time to run at.
gboolean dispatch_ready(GSource*, GSourceFunc callback, gpointer data) { return callback(data); }
GSourceFuncs ready_time_funcs = {nullptr, nullptr, dispatch_ready, nullptr, nullptr, nullptr};

// Called with the queue's lock held.
void schedule(Wake wake)
{
    if (wake == kAtOnce) {
        at_once_scheduled = true;
        g_idle_add_full(G_PRIORITY_DEFAULT, drain, GINT_TO_POINTER(kAtOnce), nullptr);
        return;
    }
    paced_scheduled = true;
    GSource* source = g_source_new(&ready_time_funcs, sizeof(GSource));
    g_source_set_ready_time(source, last_texts_run + kTextPaceUs);
    g_source_set_callback(source, drain, GINT_TO_POINTER(kAfterPace), nullptr);
    g_source_attach(source, nullptr);
    g_source_unref(source);
}

// Called with the queue's lock held, after a job joined the queue.
void schedule_drain(bool is_post)
{
    if (at_once_scheduled)
        return;
    if (is_post)
        schedule(kAtOnce);
    else if (!paced_scheduled)
        schedule(g_get_monotonic_time() < last_texts_run + kTextPaceUs ? kAfterPace : kAtOnce);
}

// Runs the queue in order. Texts with no post() behind them wait until the
// pace has passed since the last batch of texts; a post() sends them on at
// once, in their place before it.
gboolean drain(gpointer wake)
{
    std::unique_lock lock(queue_mutex);
    if (GPOINTER_TO_INT(wake) == kAtOnce)
        at_once_scheduled = false;
    else
        paced_scheduled = false;
    for (;;) {
        const gint64 now = g_get_monotonic_time();
        const bool within_pace = now < last_texts_run + kTextPaceUs;
        if (queue.empty() || (posts_queued == 0 && within_pace)) {
            // Armed from here, the next run of texts is waiting for them
            // already: a text posted before it wakes nobody.
            if (within_pace && !paced_scheduled)
                schedule(kAfterPace);
            return G_SOURCE_REMOVE;
        }
        std::deque<Job> batch;
        batch.swap(queue);
        if (posts_queued < batch.size())
            last_texts_run = now;
        posts_queued = 0;
        lock.unlock();
        for (auto& job : batch)
            job.run();
        lock.lock();
    }
}

} // namespace

void mark_gui_thread() { gui_thread_id = std::this_thread::get_id(); }

bool on_gui_thread() { return std::this_thread::get_id() == gui_thread_id; }

void post(std::function<void()> fn)
{
    std::lock_guard lock(queue_mutex);
    queue.push_back(Job{std::move(fn)});
    ++posts_queued;
    schedule_drain(true);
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
    schedule_drain(false);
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
