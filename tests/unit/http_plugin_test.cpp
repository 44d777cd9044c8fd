// The HTTP plug-in's hold on requests: a response whose body the page leaves
// unread is ended once the idle bound has passed, one that is being read is
// not, and a page that lets go ends all of its own requests and no others.
#include "page_call.h"
#include "shell/app_context.h"
#include "shell/page_lifetime.h"
#include "shell/plugins/http_plugin.h"
#include "shell/runtime.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using json = nlohmann::json;
using namespace std::chrono_literals;
using shell::plugins::HttpExchange;
using shell::plugins::HttpPluginHead;

// The idle bound given to the plug-in in place of its own. The tests wait in fractions of it: half
// of it, 200 ms, must leave a request alone, and 600 ms without a read must end it.
constexpr auto kBound = 400ms;

// What became of one request's exchange.
struct Fate {
    // Both flags are atomic, so the test thread can read them whichever thread the plug-in cancels
    // or destroys the exchange on.
    std::atomic<bool> cancelled{false};
    std::atomic<bool> released{false};
};

// Answers 200 at once and hands out another piece on each read, so the body never comes to an end
// by itself. A request on it can only end by a cancel, by the idle bound or by its page letting
// go.
class EndlessExchange : public HttpExchange {
public:
    explicit EndlessExchange(std::shared_ptr<Fate> fate) : fate_(std::move(fate)) {}
    ~EndlessExchange() override { fate_->released = true; }

    base::Result<HttpPluginHead> send() override { return HttpPluginHead{200, "OK", "http://service.test/", {}}; }
    base::Result<std::optional<std::string>> read() override { return std::optional<std::string>("piece"); }
    void cancel() override { fate_->cancelled = true; }

private:
    // Shared with `fates`, because the destructor writes to it and the test reads it after the
    // exchange is gone.
    std::shared_ptr<Fate> fate_;
};

std::mutex fates_mutex;
// One entry for each opened exchange, in the order of opening, guarded by `fates_mutex`. Entries
// stay for the whole suite, so a test finds its own at the back.
std::vector<std::shared_ptr<Fate>> fates;

class HttpPlugin : public testing::Test {
protected:
    // Runs once for the whole suite, so the tests share one registered plug-in and each has to end
    // the requests it leaves open.
    static void SetUpTestSuite()
    {
        shell::build_app_context();
        ASSERT_TRUE(shell::runtime::init());
        shell::plugins::HttpBackend backend;
        backend.open = [](shell::plugins::HttpPluginRequest, const shell::plugins::HttpScope&)
            -> base::Result<std::unique_ptr<HttpExchange>> {
            auto fate = std::make_shared<Fate>();
            std::lock_guard lock(fates_mutex);
            fates.push_back(fate);
            return std::unique_ptr<HttpExchange>(std::make_unique<EndlessExchange>(fate));
        };
        shell::plugins::register_http_plugin(std::move(backend), kBound);
    }

    // A sent request of `window`: its id and what becomes of it.
    static std::pair<std::uint64_t, std::shared_ptr<Fate>> sent(const std::string& window = "translator")
    {
        const json prepared = call_from_page("plugin:http|fetch", {{"url", "http://service.test/"}}, window);
        EXPECT_TRUE(prepared.contains("ok")) << prepared.dump();
        // Falls back to the id 0 when the call was refused, so the failure is recorded above and
        // the helper still returns.
        const auto rid = prepared.value("ok", json(0)).get<std::uint64_t>();
        const json head = call_from_page("plugin:http|fetch_send", {{"rid", rid}}, window);
        EXPECT_EQ(head.value("ok", json::object()).value("status", 0), 200) << head.dump();
        // The head has arrived, so the exchange is open and its fate recorded. The last entry is
        // this request's as long as requests are sent one after another.
        std::lock_guard lock(fates_mutex);
        return {rid, fates.back()};
    }

    // Waits with the GLib main loop running, where a plain sleep would keep sources on the default
    // context from firing. It sleeps 1 ms only when nothing was ready.
    static void pump_for(std::chrono::milliseconds span)
    {
        const auto until = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < until)
            if (!g_main_context_iteration(nullptr, FALSE))
                std::this_thread::sleep_for(1ms);
    }
};

TEST_F(HttpPlugin, AResponseLeftUnreadIsEndedOnceTheBoundHasPassed)
{
    const auto [rid, fate] = sent();
    EXPECT_TRUE(call_from_page("plugin:http|fetch_read_body", {{"rid", rid}}).contains("ok"));
    pump_for(kBound / 2);
    EXPECT_FALSE(fate->released);
    // Together with the half before it, 600 ms have now passed since the only read, against a
    // bound of 400 ms.
    pump_for(kBound);
    EXPECT_TRUE(fate->cancelled);
    EXPECT_TRUE(fate->released);
    EXPECT_EQ(call_from_page("plugin:http|fetch_read_body", {{"rid", rid}}),
              json({{"err", "no request with the id " + std::to_string(rid)}}));
}

TEST_F(HttpPlugin, ABodyReadWithPausesShorterThanTheBoundIsKept)
{
    const auto [rid, fate] = sent();
    // Six pauses of 200 ms make 1200 ms, three times the bound. The request survives only if each
    // read starts the idle time afresh.
    for (int n = 0; n < 6; ++n) {
        pump_for(kBound / 2);
        EXPECT_TRUE(call_from_page("plugin:http|fetch_read_body", {{"rid", rid}}).contains("ok")) << n;
    }
    EXPECT_FALSE(fate->cancelled);
    EXPECT_TRUE(call_from_page("plugin:http|fetch_cancel", {{"rid", rid}}).contains("ok"));
}

TEST_F(HttpPlugin, APageThatLetsGoEndsItsOwnRequestsOnly)
{
    const auto [own, own_fate] = sent("translator");
    const auto [other, other_fate] = sent("settings");
    shell::page_left("translator");
    EXPECT_TRUE(own_fate->cancelled);
    EXPECT_TRUE(own_fate->released);
    EXPECT_FALSE(other_fate->cancelled);
    EXPECT_TRUE(call_from_page("plugin:http|fetch_read_body", {{"rid", other}}, "settings").contains("ok"));
    // Asked from the default window, the one that owned the request, so the error means the
    // request is gone and not that another window asked for it.
    EXPECT_EQ(call_from_page("plugin:http|fetch_read_body", {{"rid", own}}),
              json({{"err", "no request with the id " + std::to_string(own)}}));
    EXPECT_TRUE(call_from_page("plugin:http|fetch_cancel", {{"rid", other}}, "settings").contains("ok"));
}

} // namespace
