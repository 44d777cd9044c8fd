/*
 * Sends commands through quolva::dispatch and quolva::run_where_placed and compares the JSON
 * envelope that comes back, {"ok": value} or {"err": text}. The answer callback of an invocation
 * stores the envelope in a shared slot, and the test thread iterates the default GLib context
 * until the slot is filled. The tests cover name lookup, the form of the answers, argument
 * decoding, the match between the command table and the bodies, and the thread a body runs on,
 * which also settles who answers when it panics.
 */
#include "main/dispatcher.h"

#include "main/command_bodies.h"
#include "main/command_table.h"
#include "shell/runtime.h"
#include "shell/update_state.h"
#include "windows/translator_window.h"

#include "shell/panic.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// Answers arrive through the GUI queue, which this test drains itself.
class Dispatcher : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(shell::runtime::init()); }

    struct Pending {
        // The answer callback holds its own reference to this slot, so an answer that comes after
        // the Pending is gone still has somewhere to be written.
        std::shared_ptr<std::optional<json>> envelope = std::make_shared<std::optional<json>>();
        // What dispatch returned: the name was taken as a command. The answer may still be on its
        // way.
        bool handled = false;

        // Runs the GUI queue until the answer is in, or fails after a few seconds.
        json wait() const
        {
            auto deadline = std::chrono::steady_clock::now() + 5s;
            while (!envelope->has_value() && std::chrono::steady_clock::now() < deadline) {
                // FALSE keeps the iteration from blocking, so the deadline is looked at again even
                // when no answer comes; the sleep keeps an empty queue from spinning the
                // processor.
                if (!g_main_context_iteration(nullptr, FALSE))
                    std::this_thread::sleep_for(1ms);
            }
            if (!envelope->has_value()) {
                ADD_FAILURE() << "no answer";
                // Becomes a JSON null, which equals neither form of envelope, so the caller's
                // comparison fails as well.
                return nullptr;
            }
            return **envelope;
        }
    };

    static Pending call(const std::string& command, json args = json::object(),
                        const std::string& window = "translator")
    {
        Pending pending;
        shell::ipc::Invocation invocation(command, std::move(args), window,
                                          [envelope = pending.envelope](const json& e) { *envelope = e; });
        pending.handled = quolva::dispatch(invocation);
        return pending;
    }

    static json answer(const std::string& command, json args = json::object())
    {
        auto pending = call(command, std::move(args));
        EXPECT_TRUE(pending.handled) << command;
        return pending.wait();
    }

    static json ok(json value) { return json{{"ok", std::move(value)}}; }
    static json err(const std::string& text) { return json{{"err", text}}; }
};

TEST_F(Dispatcher, NamesOutsideTheTableAreNotHandled)
{
    // Lookup is by the exact name: other letter case, a trailing space, the empty name and a
    // plug-in's command are all turned away.
    for (const char* name :
         {"get_config_contents", "Get_Update_Result", "GET_UPDATE_RESULT", "get_update_result ", "", "plugin:event|emit"}) {
        auto pending = call(name);
        EXPECT_FALSE(pending.handled) << name;
        // Empties the queue first, so that an answer posted by mistake would be seen by the check
        // below.
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        EXPECT_FALSE(pending.envelope->has_value()) << name;
    }
}

TEST_F(Dispatcher, UpdateResultFollowsTheBackgroundChecks)
{
    // The pair is whether a result has been set, then the result. The state outlives a test, so
    // this line holds only while nothing in the process has set a result before it.
    EXPECT_EQ(answer("get_update_result"), ok(json::parse("[false,null]")));

    // An empty result still turns the flag to true: [false,null] and [true,null] are different
    // answers.
    shell::update_state::set_update_result(std::nullopt);
    EXPECT_EQ(answer("get_update_result"), ok(json::parse("[true,null]")));

    shell::update_state::set_update_result(shell::update_state::UpdateResult{"2.1.0", "2.0.0", "Fixes"});
    EXPECT_EQ(answer("get_update_result"),
              ok(json::parse(R"([true,{"version":"2.1.0","currentVersion":"2.0.0","body":"Fixes"}])")));

    // A missing body is written as null; the key stays.
    shell::update_state::set_update_result(shell::update_state::UpdateResult{"2.1.0", "2.0.0", std::nullopt});
    EXPECT_EQ(answer("get_update_result"),
              ok(json::parse(R"([true,{"version":"2.1.0","currentVersion":"2.0.0","body":null}])")));
}

TEST_F(Dispatcher, UpdateResultIsWrittenWithItsKeysInOrder)
{
    // Compares the dumped text, because comparing JSON objects would not show the order of keys.
    // Sorted keys would put body first and version last.
    EXPECT_EQ(shell::update_state::to_json({"3.0.0", "2.0.0", std::nullopt}).dump(),
              R"({"version":"3.0.0","currentVersion":"2.0.0","body":null})");
}

TEST_F(Dispatcher, PinnedFlagIsAnswered)
{
    EXPECT_EQ(answer("get_translator_window_always_on_top"), ok(false));
    windows::ALWAYS_ON_TOP = true;
    EXPECT_EQ(answer("get_translator_window_always_on_top"), ok(true));
    // The flag is global and would carry over into later tests.
    windows::ALWAYS_ON_TOP = false;
}

TEST_F(Dispatcher, CommandsThatChangeNothingHereAnswerNull)
{
    // The argument none of these commands knows is passed over, not reported as an error.
    for (const char* name : {"recover_webview_visibility", "start_ocr", "finish_ocr"})
        EXPECT_EQ(answer(name, json::parse(R"({"ignored":1})")), ok(nullptr)) << name;
}

TEST_F(Dispatcher, PerfLineGoesToStandardOutput)
{
    testing::internal::CaptureStdout();
    // The wait inside answer ends before the capture does, so the line is caught whichever thread
    // prints it. The command adds the newline itself.
    auto answered = answer("log_perf_line", {{"line", "[ttft] translate total=12ms reason=stop"}});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[ttft] translate total=12ms reason=stop\n");
    EXPECT_EQ(answered, ok(nullptr));
}

TEST_F(Dispatcher, DecodingErrorsRejectTheCallWithoutRunningTheBody)
{
    testing::internal::CaptureStdout();
    // An integer where a string is expected fails in decoding; the empty capture shows that the
    // body did not print anything.
    auto answered = answer("log_perf_line", {{"line", 5}});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(answered,
              err("invalid args `line` for command `log_perf_line`: invalid type: integer `5`, expected a string"));

    // id and url are given, so the first key found missing is optionsStr.
    EXPECT_EQ(answer("fetch_stream", {{"id", "r1"}, {"url", "https://example.invalid/"}}),
              err("invalid args `optionsStr` for command `fetch_stream`: command fetch_stream missing required key "
                  "optionsStr"));
}

TEST_F(Dispatcher, CommandsWithoutABodyAreNotAvailable)
{
    shell::ipc::Invocation invocation("not_built", json::object(), "translator", [](const json&) {});
    quolva::CommandArgs args({});
    // Calls the body directly, since dispatch would turn the name away. For a name without a body,
    // body_of still returns something callable, which answers with an error that names the
    // command.
    auto answered = quolva::body_of("not_built")(quolva::CommandCall{invocation, args});
    ASSERT_FALSE(answered);
    EXPECT_EQ(answered.error(), "not available in this build: not_built");
}

TEST_F(Dispatcher, EveryCommandOfTheTableHasABody)
{
    // A body may come from either of two places, the registered ones or the deferred ones; one of
    // them is enough.
    for (const auto& command : quolva::commands())
        EXPECT_TRUE(quolva::registered_bodies().contains(command.name) ||
                    quolva::deferred_body_of(command.name))
            << command.name;
}

TEST_F(Dispatcher, EveryRegisteredBodyBelongsToACommandOfTheTable)
{
    // The opposite direction of the test above: a body registered under a misspelt name would
    // match no command, and dispatch could not reach it.
    for (const auto& [name, body] : quolva::registered_bodies()) {
        const auto& table = quolva::commands();
        EXPECT_TRUE(std::any_of(table.begin(), table.end(), [&](const auto& c) { return c.name == name; })) << name;
    }
}

TEST_F(Dispatcher, SynchronousCommandsAnswerBeforeDispatchReturns)
{
    auto sync = call("get_translator_window_always_on_top");
    ASSERT_TRUE(sync.handled);
    // The answer is already queued: one pass of the GUI queue delivers it.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    // Read straight from the slot, without wait(), which would also accept an answer that came
    // late.
    EXPECT_TRUE(sync.envelope->has_value());
}

// With every worker of the runtime held, an asynchronous command is handled at
// once but decoded and answered only when its task gets a worker.
TEST_F(Dispatcher, AsynchronousCommandsDecodeAndAnswerFromTheirTask)
{
    std::atomic<bool> release{false};
    // hardware_concurrency may return 0, hence the lower bound: 0 gives 4 * 2 = 8 tasks, 8 threads
    // give 32. The test needs at least as many blockers as the runtime has workers, or a free one
    // would answer early.
    const unsigned blockers = 4 * std::max(2u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < blockers; ++i)
        shell::runtime::spawn([&release] {
            while (!release)
                std::this_thread::sleep_for(1ms);
        });

    auto pending = call("fetch_stream", {{"id", "r1"}, {"url", "https://example.invalid/"}});
    EXPECT_TRUE(pending.handled);
    // Runs the queue for 100 ms, so an answer made without waiting for a worker would have time to
    // arrive. Even the decoding error must not show yet.
    auto until = std::chrono::steady_clock::now() + 100ms;
    while (std::chrono::steady_clock::now() < until)
        g_main_context_iteration(nullptr, FALSE);
    EXPECT_FALSE(pending.envelope->has_value());

    // Lets the blockers return, which frees a worker for the command's task.
    release = true;
    EXPECT_EQ(pending.wait(),
              err("invalid args `optionsStr` for command `fetch_stream`: command fetch_stream missing required key "
                  "optionsStr"));
}

// Returns a reference into the table itself, so the command keeps the placement that
// run_where_placed goes by. The name must be one of the table.
const quolva::Command& command_named(std::string_view name)
{
    const auto& table = quolva::commands();
    auto it = std::find_if(table.begin(), table.end(), [&](const auto& c) { return c.name == name; });
    EXPECT_NE(it, table.end()) << name;
    return *it;
}

std::string this_thread_name()
{
    // Linux limits a thread name to 16 bytes with its terminator; "desktop-worker" takes 15 of
    // them.
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

// The text a parse of "{" throws with: a library's own exception, not a panic.
std::string parse_failure_text()
{
    // Asks the library for its message instead of spelling it out, so a change in the library's
    // wording does not break the test.
    try {
        [[maybe_unused]] auto parsed = json::parse("{");
    } catch (const json::exception& e) {
        return e.what();
    }
    return {};
}

// A body that fails unexpectedly off the GUI thread, a panic or a library's
// exception, rejects its call with the text it threw, from the thread the
// command runs on.
TEST_F(Dispatcher, BodiesThatPanicOnTheWorkerOrTheRuntimeRejectWithTheirText)
{
    struct Case {
        const char* command;
        const char* thread;
        bool library_exception;
    };
    // Each of the two threads gets one panic and one library exception, as the two kinds of
    // failure are caught as different types.
    const Case cases[] = {
        {"writing_command", "desktop-worker", false},
        {"finish_writing", "desktop-worker", true},
        {"show_history_window", "async-worker", false},
        {"fetch_stream", "async-worker", true},
    };
    for (const Case& c : cases) {
        Pending pending;
        shell::ipc::Invocation invocation(c.command, json::object(), "translator",
                                          [envelope = pending.envelope](const json& e) { *envelope = e; });
        // The body runs on another thread, so it shares ownership of this string and takes its
        // other values by copy. It writes the name before it throws, and the test reads it only
        // after the answer has arrived.
        auto ran_on = std::make_shared<std::string>();
        const std::string message = std::string("deliberate failure of ") + c.command;
        quolva::run_where_placed(command_named(c.command), invocation, [ran_on, message, c] {
            *ran_on = this_thread_name();
            if (c.library_exception)
                [[maybe_unused]] auto parsed = json::parse("{");
            shell::panic(message);
        });
        EXPECT_EQ(pending.wait(), err(c.library_exception ? parse_failure_text() : message)) << c.command;
        EXPECT_EQ(*ran_on, c.thread) << c.command;
    }
}

// On the GUI thread the panic goes on to the caller: the shell's call
// handler answers it, so the body runner must not answer as well.
TEST_F(Dispatcher, BodiesThatPanicOnTheCallingThreadLeaveTheAnswerToTheCaller)
{
    Pending pending;
    shell::ipc::Invocation invocation("get_update_result", json::object(), "translator",
                                      [envelope = pending.envelope](const json& e) { *envelope = e; });
    const auto caller = std::this_thread::get_id();
    std::thread::id ran_on;
    // This command runs on the calling thread before run_where_placed returns, so capturing locals
    // by reference is enough here.
    EXPECT_THROW(quolva::run_where_placed(command_named("get_update_result"), invocation,
                                          [&] {
                                              ran_on = std::this_thread::get_id();
                                              shell::panic("deliberate failure on the calling thread");
                                          }),
                 shell::Panic);
    EXPECT_EQ(ran_on, caller);
    // An answer sent by the runner would be waiting in the queue; draining it makes the check
    // below meaningful.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    EXPECT_FALSE(pending.envelope->has_value());
}

} // namespace
