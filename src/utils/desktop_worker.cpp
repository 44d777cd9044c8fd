/*
 * Runs functions from any thread one after another, in the order they were queued, on a single
 * background thread that starts with the first call and lives until the process ends.
 */
#include "utils/desktop_worker.h"

#include "shell/panic.h"

#include <pthread.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace utils {
namespace {

struct Job {
    std::function<void()> fn;
    std::source_location site;
};

class DesktopWorker {
public:
    DesktopWorker()
    {
        std::thread([this] { serve(); }).detach();
    }

    void push(Job job)
    {
        {
            std::lock_guard guard(mutex_);
            jobs_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

private:
    void serve()
    {
        pthread_setname_np(pthread_self(), "desktop-worker");
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                // The condition also covers a job pushed before the thread began to wait, whose
                // notification would otherwise be lost.
                wake_.wait(lock, [&] { return !jobs_.empty(); });
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            // Runs without the lock, so a slow job does not hold up push().
            shell::run_guarded(job.fn, job.site);
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
};

} // namespace

void run_on_desktop_worker(std::function<void()> fn, std::source_location site)
{
    // Never destroyed: the thread may still be typing while the process exits.
    static auto* worker = new DesktopWorker();
    worker->push(Job{std::move(fn), site});
}

} // namespace utils
