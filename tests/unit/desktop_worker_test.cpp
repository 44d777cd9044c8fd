/*
 * Checks that jobs given to utils::run_on_desktop_worker run one after another, in the order
 * given, on one thread that is not the caller's, and that a job which panics does not keep the
 * next from running. Each test waits on a promise set by its last job, for five seconds at most,
 * so a stuck worker shows as a failure.
 */
#include "utils/desktop_worker.h"

#include "shell/panic.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(DesktopWorker, RunsJobsOneAtATimeInTheirOrderOffTheCallingThread)
{
    std::mutex mutex;
    std::vector<int> order;
    std::set<std::thread::id> threads;
    std::promise<void> last;
    for (int i = 0; i < 20; ++i)
        utils::run_on_desktop_worker([&, i] {
            // Jobs 0, 5, 10 and 15 sleep before taking the lock: with parallel workers, job 1
            // could then record itself ahead of job 0.
            if (i % 5 == 0)
                std::this_thread::sleep_for(5ms);  // a slow job holds the later ones back
            std::lock_guard guard(mutex);
            order.push_back(i);
            threads.insert(std::this_thread::get_id());
            if (i == 19)
                last.set_value();
        });
    ASSERT_EQ(last.get_future().wait_for(5s), std::future_status::ready);
    std::lock_guard guard(mutex);
    std::vector<int> expected(20);
    for (int i = 0; i < 20; ++i)
        expected[i] = i;
    EXPECT_EQ(order, expected);
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_NE(*threads.begin(), std::this_thread::get_id());
}

TEST(DesktopWorker, APanickingJobEndsOnlyItself)
{
    std::promise<void> after;
    utils::run_on_desktop_worker([] { shell::panic("a job that fails"); });
    utils::run_on_desktop_worker([&] { after.set_value(); });
    EXPECT_EQ(after.get_future().wait_for(5s), std::future_status::ready);
}

} // namespace
