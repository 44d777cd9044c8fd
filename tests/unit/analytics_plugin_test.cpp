// Usage analytics against a loopback collector: what arrives, when flush()
// returns, what a failing or silent collector costs, and the panic report.
#include "page_call.h"
#include "shell/app_context.h"
#include "shell/panic.h"
#include "shell/plugins/analytics_plugin.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <source_location>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using json = nlohmann::json;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr char kAppKey[] = "T-ZZ-0000000042";

struct Request {
    std::string method;
    std::string content_type;
    json body;
};

// A one-thread HTTP collector on 127.0.0.1 that records every request. It
// answers 200, answers 500, or holds each connection without a word until
// told to answer again.
class Collector {
public:
    enum class Mode { Answer, Fail, Hold };

    Collector()
    {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (bind(listener_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || listen(listener_, 16) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            std::abort();
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~Collector()
    {
        stop_ = true;
        thread_.join();
        set_mode(Mode::Answer);
        close(listener_);
    }

    int port() const { return port_; }

    void set_mode(Mode mode, std::chrono::milliseconds answer_delay = 0ms)
    {
        std::lock_guard lock(mutex_);
        mode_ = mode;
        answer_delay_ = answer_delay;
        if (mode != Mode::Hold) {
            for (int fd : held_)
                close(fd);
            held_.clear();
        }
    }

    void clear()
    {
        std::lock_guard lock(mutex_);
        requests_.clear();
    }

    std::vector<Request> requests() const
    {
        std::lock_guard lock(mutex_);
        return requests_;
    }

    // Every event of every request, in arrival order.
    std::vector<json> events() const
    {
        std::vector<json> all;
        for (const Request& r : requests())
            for (const json& e : r.body.value("events", json::array()))
                all.push_back(e);
        return all;
    }

    std::optional<json> event_named(const std::string& name) const
    {
        for (const json& e : events())
            if (e.value("name", "") == name)
                return e;
        return std::nullopt;
    }

private:
    void serve()
    {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0)
                continue;
            int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0)
                handle(fd);
        }
    }

    static std::optional<std::string> read_request(int fd)
    {
        std::string data;
        char chunk[65536];
        size_t header_end = std::string::npos;
        size_t body_length = 0;
        for (;;) {
            if (header_end != std::string::npos && data.size() >= header_end + 4 + body_length)
                return data;
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 5000) <= 0)
                return std::nullopt;
            ssize_t n = read(fd, chunk, sizeof chunk);
            if (n <= 0)
                return std::nullopt;
            data.append(chunk, static_cast<size_t>(n));
            if (header_end == std::string::npos && (header_end = data.find("\r\n\r\n")) != std::string::npos) {
                std::string head = lowercase(data.substr(0, header_end));
                if (auto at = head.find("\r\ncontent-length:"); at != std::string::npos)
                    body_length = std::stoul(head.substr(at + 17));
            }
        }
    }

    static std::string lowercase(std::string s)
    {
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }

    static Request parse(const std::string& data)
    {
        size_t header_end = data.find("\r\n\r\n");
        std::string head = data.substr(0, header_end);
        Request r;
        r.method = head.substr(0, head.find(' '));
        std::string lower = lowercase(head);
        if (auto at = lower.find("\r\ncontent-type:"); at != std::string::npos) {
            size_t start = lower.find_first_not_of(' ', at + 15);
            r.content_type = lower.substr(start, lower.find("\r\n", start) - start);
        }
        r.body = json::parse(data.substr(header_end + 4), nullptr, false);
        return r;
    }

    void handle(int fd)
    {
        std::optional<std::string> data = read_request(fd);
        if (!data) {
            close(fd);
            return;
        }
        Mode mode;
        std::chrono::milliseconds delay;
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(parse(*data));
            mode = mode_;
            delay = answer_delay_;
            if (mode == Mode::Hold) {
                held_.push_back(fd);
                return;
            }
        }
        std::this_thread::sleep_for(delay);
        const char* answer = mode == Mode::Answer
                                 ? "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"
                                 : "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        (void)!write(fd, answer, std::strlen(answer));
        close(fd);
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    Mode mode_ = Mode::Answer;
    std::chrono::milliseconds answer_delay_{0};
    std::vector<Request> requests_;
    std::vector<int> held_;
};

// One collector and one analytics sender per test process, pointed at each other.
Collector& collector()
{
    static Collector* instance = [] {
        auto* c = new Collector();
        std::string file = testing::TempDir() + "analytics-endpoints-" + std::to_string(getpid()) + ".json";
        std::ofstream(file) << json{{"analytics", "http://127.0.0.1:" + std::to_string(c->port()) + "/"}}.dump();
        setenv("QUOLVA_ENDPOINTS_FILE", file.c_str(), 1);
        shell::build_app_context();
        std::remove(file.c_str());
        shell::plugins::register_analytics_plugin(kAppKey, true);
        return c;
    }();
    return *instance;
}

std::int64_t now_ms()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

class Analytics : public testing::Test {
protected:
    void SetUp() override
    {
        collector().set_mode(Collector::Mode::Answer);
        collector().clear();
    }
    // Whatever a test left in flight settles before the next one looks.
    void TearDown() override
    {
        collector().set_mode(Collector::Mode::Answer);
        shell::plugins::flush_analytics();
    }
};

TEST_F(Analytics, TrackedEventsArriveAsOneJsonPostWithTheAppKey)
{
    const std::int64_t before = now_ms();
    shell::plugins::track_event("app_started");
    shell::plugins::track_event("writing", json{{"mode", "translate"}, {"chars", 12}});
    shell::plugins::flush_analytics();
    const std::int64_t after = now_ms();

    const auto requests = collector().requests();
    ASSERT_FALSE(requests.empty());
    for (const Request& r : requests) {
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.content_type, "application/json");
        EXPECT_EQ(r.body.value("appKey", ""), kAppKey);
    }
    const auto events = collector().events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["name"], "app_started");
    EXPECT_EQ(events[0]["properties"], json::object());
    EXPECT_EQ(events[1]["name"], "writing");
    EXPECT_EQ(events[1]["properties"], (json{{"mode", "translate"}, {"chars", 12}}));
    for (const json& e : events) {
        ASSERT_TRUE(e["timestamp"].is_number_integer());
        EXPECT_GE(e["timestamp"].get<std::int64_t>(), before);
        EXPECT_LE(e["timestamp"].get<std::int64_t>(), after);
    }
}

// A collector that answers late is waited for; one that never answers holds
// flush() only up to its limit, so exit ends within 3 s.
TEST_F(Analytics, FlushWaitsForTheCollectorUpToItsLimit)
{
    struct Case {
        const char* what;
        Collector::Mode mode;
        std::chrono::milliseconds answer_delay, at_least, below;
    };
    const Case cases[] = {
        {"answering after 300 ms", Collector::Mode::Answer, 300ms, 300ms, 2000ms},
        {"never answering", Collector::Mode::Hold, 0ms, 2000ms, 3000ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        collector().set_mode(c.mode, c.answer_delay);
        collector().clear();
        shell::plugins::track_event("app_exited");
        const auto start = Clock::now();
        shell::plugins::flush_analytics();
        const auto took = Clock::now() - start;
        EXPECT_GE(took, c.at_least);
        EXPECT_LT(took, c.below);
        EXPECT_TRUE(collector().event_named("app_exited"));
    }
}

TEST_F(Analytics, AFailedBatchIsRetriedOnceThenDropped)
{
    collector().set_mode(Collector::Mode::Fail);
    shell::plugins::track_event("doomed");
    shell::plugins::flush_analytics();
    EXPECT_EQ(collector().requests().size(), 2u);

    collector().set_mode(Collector::Mode::Answer);
    collector().clear();
    shell::plugins::track_event("after");
    shell::plugins::flush_analytics();
    const auto events = collector().events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "after");
}

TEST_F(Analytics, AStuckSenderKeepsOnlyTheNewestThousandEvents)
{
    collector().set_mode(Collector::Mode::Hold);
    shell::plugins::track_event("first");
    const auto deadline = Clock::now() + 5s;
    while (collector().requests().empty() && Clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    ASSERT_FALSE(collector().requests().empty()) << "the sender never reached the collector";

    for (int i = 0; i < 1500; ++i)
        shell::plugins::track_event("queued-" + std::to_string(i));
    collector().set_mode(Collector::Mode::Answer);
    shell::plugins::flush_analytics();

    std::vector<std::string> queued;
    for (const json& e : collector().events()) {
        std::string name = e["name"];
        if (name.starts_with("queued-"))
            queued.push_back(name);
    }
    ASSERT_EQ(queued.size(), 1000u);
    EXPECT_EQ(queued.front(), "queued-500");
    EXPECT_EQ(queued.back(), "queued-1499");
}

TEST_F(Analytics, APanicIsSentWithItsLocationBeforeTheReportEnds)
{
    struct Case {
        const char* what;
        std::function<void()> raise;
        std::string info;
    };
    const std::source_location here = std::source_location::current();
    const std::string at_here = shell::Location::from(here).to_string();
    const Case cases[] = {
        {"reported directly", [] { shell::report_panic("index out of range", {"src/main/startup.cpp", 42, 9}); },
         "index out of range (src/main/startup.cpp:42:9)"},
        {"a panic in a guarded task", [here] { shell::run_guarded([here] { shell::panic("boom", here); }); },
         "boom (" + at_here + ")"},
        {"another exception in a guarded task",
         [here] { shell::run_guarded([] { throw std::runtime_error("bad state"); }, here); },
         "bad state (" + at_here + ")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        collector().clear();
        c.raise();
        // No flush here: the hook itself must have waited for delivery.
        const auto sent = collector().event_named("panic");
        ASSERT_TRUE(sent);
        EXPECT_EQ((*sent)["properties"], (json{{"info", c.info}}));
    }
}

TEST_F(Analytics, PagesTrackEventsAndBadArgumentsAreRefused)
{
    struct Case {
        json args;
        json envelope;
    };
    const json ok{{"ok", nullptr}};
    const json bad_name{{"err", "invalid args for track_event: the event name must be a text"}};
    const Case cases[] = {
        {json{{"event", "settings_opened"}, {"props", {{"tab", "general"}}}}, ok},
        {json{{"event", "history_opened"}}, ok},
        {json{{"event", "history_closed"}, {"props", nullptr}}, ok},
        {json::object(), bad_name},
        {json{{"event", 7}}, bad_name},
        {json::array({"settings_opened"}), bad_name},
        {json{{"event", "x"}, {"props", json::array({1})}},
         json{{"err", "invalid args for track_event: the event properties must be an object"}}},
    };
    collector();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.dump());
        EXPECT_EQ(call_from_page("plugin:analytics|track_event", c.args), c.envelope);
    }
    shell::plugins::flush_analytics();
    const auto events = collector().events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], (json{{"name", "settings_opened"},
                               {"properties", {{"tab", "general"}}},
                               {"timestamp", events[0]["timestamp"]}}));
    EXPECT_EQ(events[1]["properties"], json::object());
    EXPECT_EQ(events[2]["properties"], json::object());
}

} // namespace
