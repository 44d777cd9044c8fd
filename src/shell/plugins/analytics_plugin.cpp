#include "shell/plugins/analytics_plugin.h"

#include "base/gobject_ptr.h"
#include "shell/app_context.h"
#include "shell/ipc.h"
#include "shell/panic.h"

#include <curl/curl.h>
#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace shell::plugins {
namespace {

using json = nlohmann::json;
using namespace std::chrono_literals;

// A dead endpoint must not keep events in memory without bound.
constexpr size_t kQueueCap = 1000;
constexpr size_t kBatchSize = 100;
// One attempt and its retry may each take this long; flush() gives up sooner,
// so an exit or a panic is never held longer than kFlushLimit.
constexpr long kRequestTimeoutMs = 2000;
constexpr auto kFlushLimit = 2500ms;

struct QueuedEvent {
    std::uint64_t seq;
    json body;
};

// Lives until the process ends: the sender thread is never joined, and may
// still be inside a request when exit runs the static destructors.
struct Sender {
    std::string address;
    std::string app_key;

    std::mutex mutex;
    std::thread::id thread_id;
    std::condition_variable wake;      // the sender waits for events
    std::condition_variable progress;  // flush() waits for `settled`
    std::deque<QueuedEvent> queue;
    std::uint64_t queued = 0;   // sequence number of the last event queued
    std::uint64_t settled = 0;  // every event up to here was sent or dropped
};

Sender* sender = nullptr;

using CurlEasy = base::UniqueC<CURL, curl_easy_cleanup>;
using CurlHeaders = base::UniqueC<curl_slist, curl_slist_free_all>;

size_t discard_body(char*, size_t size, size_t count, void*) { return size * count; }

// One POST; true when the collector answered 2xx.
bool post_batch(CURL* curl, const std::string& address, const std::string& body)
{
    CurlHeaders headers(curl_slist_append(nullptr, "Content-Type: application/json"));
    // Without this libcurl waits a second for "100 Continue" before a large body.
    headers.reset(curl_slist_append(headers.release(), "Expect:"));
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, kRequestTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard_body);
    if (curl_easy_perform(curl) != CURLE_OK)
        return false;
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    return status >= 200 && status < 300;
}

std::string batch_body(const std::string& app_key, const std::vector<QueuedEvent>& batch)
{
    json events = json::array();
    for (const QueuedEvent& e : batch)
        events.push_back(e.body);
    // Page texts may carry invalid UTF-8; replace it rather than fail the batch.
    return json{{"appKey", app_key}, {"events", std::move(events)}}.dump(-1, ' ', false,
                                                                       json::error_handler_t::replace);
}

std::vector<QueuedEvent> take_batch(Sender& s)
{
    std::unique_lock lock(s.mutex);
    s.wake.wait(lock, [&] { return !s.queue.empty(); });
    std::vector<QueuedEvent> batch;
    while (!s.queue.empty() && batch.size() < kBatchSize) {
        batch.push_back(std::move(s.queue.front()));
        s.queue.pop_front();
    }
    return batch;
}

void mark_settled(Sender& s, std::uint64_t seq)
{
    std::lock_guard lock(s.mutex);
    if (seq > s.settled)
        s.settled = seq;
    s.progress.notify_all();
}

void send_forever(Sender& s)
{
    pthread_setname_np(pthread_self(), "analytics");
    {
        std::lock_guard lock(s.mutex);
        s.thread_id = std::this_thread::get_id();
    }
    CurlEasy curl(curl_easy_init());
    for (;;) {
        std::vector<QueuedEvent> batch = take_batch(s);
        const std::uint64_t last = batch.back().seq;
        run_guarded([&] {
            const std::string body = batch_body(s.app_key, batch);
            // A batch that fails twice is dropped.
            if (curl && !post_batch(curl.get(), s.address, body))
                post_batch(curl.get(), s.address, body);
        });
        mark_settled(s, last);
    }
}

void install_panic_hook()
{
    set_panic_hook([](const std::string& message, const Location& where) {
        track_event("panic", json{{"info", message + " (" + where.to_string() + ")"}});
        flush_analytics();
    });
}

void track_from_page(const ipc::Invocation& call)
{
    const json& args = call.args();
    if (!args.is_object() || !args.contains("event") || !args["event"].is_string()) {
        call.reject("invalid args for track_event: the event name must be a text");
        return;
    }
    json props = args.value("props", json());
    if (props.is_null())
        props = json::object();
    if (!props.is_object()) {
        call.reject("invalid args for track_event: the event properties must be an object");
        return;
    }
    track_event(args["event"].get<std::string>(), std::move(props));
    call.resolve(nullptr);
}

} // namespace

void register_analytics_plugin(std::string app_key, bool panic_hook)
{
    ipc::register_plugin_command("plugin:analytics|track_event", track_from_page);
    if (panic_hook)
        install_panic_hook();
    std::string address = endpoint_address("analytics");
    if (address.empty() || sender)
        return;
    curl_global_init(CURL_GLOBAL_DEFAULT);
    sender = new Sender{};
    sender->address = std::move(address);
    sender->app_key = std::move(app_key);
    std::thread([s = sender] { send_forever(*s); }).detach();
}

void track_event(const std::string& name, nlohmann::json properties)
{
    if (!sender)
        return;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    json body{{"name", name},
              {"properties", std::move(properties)},
              {"timestamp", std::chrono::duration_cast<std::chrono::milliseconds>(now).count()}};
    std::lock_guard lock(sender->mutex);
    // The oldest event gives way; the sender still reaches the newest, so
    // flush() ends all the same.
    if (sender->queue.size() >= kQueueCap)
        sender->queue.pop_front();
    sender->queue.push_back(QueuedEvent{++sender->queued, std::move(body)});
    sender->wake.notify_one();
}

void flush_analytics()
{
    if (!sender)
        return;
    std::unique_lock lock(sender->mutex);
    // A panic on the sender thread itself cannot wait for that thread.
    if (std::this_thread::get_id() == sender->thread_id)
        return;
    const std::uint64_t target = sender->queued;
    sender->progress.wait_for(lock, kFlushLimit, [&] { return sender->settled >= target; });
}

} // namespace shell::plugins
