/*
 * Checks the two pieces that keep slow speech work off the threads that run coroutines: a lock
 * that is awaited, and a runner that sends a blocking job elsewhere and resumes with its result.
 * Most lock tests drive their own io_context on one thread, where timers fix the order of events.
 * The last lock test and the job tests use the shell's shared runtime, which has to be initialised
 * before use. Each of them does so itself, so any of them can run alone and a repeated
 * initialisation must succeed.
 */
#include "tts/async_lock.h"

#include "tts/blocking_job.h"

#include "shell/panic.h"
#include "shell/runtime.h"
#include "tts_test_support.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/use_awaitable.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Suspends the coroutine and leaves its thread free for others. A sleeping thread would stall
// everything on a single-threaded context.
asio::awaitable<void> pause(std::chrono::milliseconds delay)
{
    asio::steady_timer timer(co_await asio::this_coro::executor, delay);
    co_await timer.async_wait(asio::use_awaitable);
}

// Every waiter runs on one thread: if waiting blocked its thread, nothing
// else could run there and the test would stall.
TEST(AsyncLock, ServesWaitersInOrderWithoutBlockingTheirThread)
{
    asio::io_context io;
    tts::AsyncLock lock;
    std::vector<int> order;
    int other_work_done_while_waiting = 0;
    bool held_by_first = false;

    asio::co_spawn(
        io,
        [&]() -> asio::awaitable<void> {
            auto guard = co_await lock.acquire();
            held_by_first = true;
            order.push_back(0);
            co_await pause(50ms);
        },
        asio::detached);
    for (int i = 1; i <= 5; ++i) {
        asio::co_spawn(
            io,
            [&, i]() -> asio::awaitable<void> {
                auto guard = co_await lock.acquire();
                EXPECT_TRUE(guard.owns_lock());
                order.push_back(i);
                co_await pause(1ms);  // holders suspend while they hold it
            },
            asio::detached);
    }
    asio::co_spawn(
        io,
        [&]() -> asio::awaitable<void> {
            // After 10 ms the first holder still has 40 ms to go, so the five waiters are queued
            // and one entry has been recorded.
            co_await pause(10ms);
            EXPECT_TRUE(held_by_first);
            EXPECT_EQ(order.size(), 1u) << "the others still wait";
            ++other_work_done_while_waiting;
        },
        asio::detached);
    // Returns as soon as no work is left. The five seconds are a limit that turns a lost wake-up
    // into failed expectations instead of a hang.
    io.run_for(5s);

    EXPECT_EQ(other_work_done_while_waiting, 1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

// The lock passes straight to the first waiter: a holder that releases and
// asks again at once queues behind it instead of taking the lock back.
TEST(AsyncLock, AReleasingHolderCannotOvertakeAWaiter)
{
    asio::io_context io;
    tts::AsyncLock lock;
    std::vector<std::string> order;
    asio::co_spawn(
        io,
        [&]() -> asio::awaitable<void> {
            auto guard = co_await lock.acquire();
            order.push_back("first");
            co_await pause(20ms);
            // Released at about 20 ms, when the waiter has been queued since 5 ms. This coroutine
            // still occupies the only thread, so a lock that merely became free would be taken
            // again by the next line before the waiter could run.
            guard = {};
            auto again = co_await lock.acquire();
            order.push_back("first again");
        },
        asio::detached);
    asio::co_spawn(
        io,
        [&]() -> asio::awaitable<void> {
            co_await pause(5ms);
            auto guard = co_await lock.acquire();
            order.push_back("waiter");
        },
        asio::detached);
    io.run_for(5s);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "waiter", "first again"}));
}

TEST(AsyncLock, IsReleasedWhenTheHolderFailsOrMovesTheGuard)
{
    asio::io_context io;
    tts::AsyncLock lock;
    int acquired = 0;
    asio::co_spawn(
        io,
        [&]() -> asio::awaitable<void> {
            auto guard = co_await lock.acquire();
            ++acquired;
            // Unwinding destroys the guard, which must release the lock, or the two coroutines
            // below would wait until the time limit and the count would stay at 1.
            throw std::runtime_error("the holder fails");
        },
        [](std::exception_ptr) {});
    asio::co_spawn(
        io,
        [&]() -> asio::awaitable<void> {
            auto guard = co_await lock.acquire();
            ++acquired;
            // Ownership moves with the guard, so the lock is released once, by the new guard at
            // the end of the scope, and not a second time by the emptied one.
            tts::AsyncLock::Guard moved = std::move(guard);
            EXPECT_FALSE(guard.owns_lock());
            EXPECT_TRUE(moved.owns_lock());
        },
        asio::detached);
    asio::co_spawn(
        io,
        [&]() -> asio::awaitable<void> {
            auto guard = co_await lock.acquire();
            ++acquired;
        },
        asio::detached);
    io.run_for(5s);
    EXPECT_EQ(acquired, 3);
}

TEST(AsyncLock, AdmitsOneHolderAtATimeAcrossTheRuntimesWorkers)
{
    ASSERT_TRUE(shell::runtime::init());
    constexpr int kTasks = 50;
    tts::AsyncLock lock;
    std::atomic<int> inside{0};
    std::atomic<int> max_inside{0};
    std::atomic<int> done{0};
    std::promise<void> all_done;
    for (int i = 0; i < kTasks; ++i) {
        asio::co_spawn(
            shell::runtime::io(),
            [&]() -> asio::awaitable<void> {
                auto guard = co_await lock.acquire();
                int now = ++inside;
                max_inside = std::max(max_inside.load(), now);
                // Holding the lock across a suspension gives the other tasks time to enter, which
                // would push the highest count above 1.
                co_await pause(1ms);
                --inside;
                // Released before the task counts itself as done. The last task wakes the test,
                // which then returns and destroys the lock, so a guard released later would touch
                // a lock that no longer exists.
                guard = {};
                if (++done == kTasks)
                    all_done.set_value();
            },
            asio::detached);
    }
    ASSERT_EQ(all_done.get_future().wait_for(30s), std::future_status::ready);
    EXPECT_EQ(max_inside.load(), 1);
}

TEST(BlockingJob, ResumesWithTheJobsResultFromThePool)
{
    ASSERT_TRUE(shell::runtime::init());
    auto caller = std::this_thread::get_id();
    // The job compares its thread with the one that started the test and answers with an error if
    // they are the same.
    auto answer = tts_test::await_on_runtime(tts::run_blocking_job<std::string>(
        "the job failed", [caller]() -> base::Result<std::string> {
            if (std::this_thread::get_id() == caller)
                return base::make_error("ran on the caller's thread");
            return std::string("done");
        }));
    ASSERT_TRUE(answer.ok()) << answer.error();
    EXPECT_EQ(*answer, "done");

    // An error that the job returns comes through unchanged. The text given first is not added to
    // it, as it is for a panic in the next test.
    auto refused = tts_test::await_on_runtime(tts::run_blocking_job<int>(
        "the job failed", []() -> base::Result<int> { return base::make_error("its own error"); }));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "its own error");
}

TEST(BlockingJob, APanicBecomesTheTaskFailure)
{
    ASSERT_TRUE(shell::runtime::init());
    // The panic's own message does not reach the caller: the error is the given text followed by a
    // fixed ending.
    auto answer = tts_test::await_on_runtime(tts::run_blocking_job<int>(
        "load TTS model task failed", []() -> base::Result<int> { shell::panic("the job broke"); }));
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.error(), "load TTS model task failed: task panicked");
}

} // namespace
