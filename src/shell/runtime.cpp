#include "shell/runtime.h"

#include "shell/panic.h"

#include <asio/executor_work_guard.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>

#include <pthread.h>

#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace shell::runtime {
namespace {

constexpr unsigned kBlockingThreads = 16;

// The pool starts no threads of its own: ours attach to it, so that they carry
// a name (a thread left unnamed shows the process's name in ps and top).
struct Runtime {
    asio::io_context io;
    asio::executor_work_guard<asio::io_context::executor_type> guard{io.get_executor()};
    std::vector<std::thread> workers;
    asio::thread_pool blocking{0};
};

// Never destroyed: the runtime lives until the process ends.
Runtime* the_runtime = nullptr;
std::once_flag init_once;
bool init_ok = false;

} // namespace

bool init()
{
    std::call_once(init_once, [] {
        auto* rt = new Runtime;
        unsigned n = std::max(2u, std::thread::hardware_concurrency());
        try {
            for (unsigned i = 0; i < n; ++i) {
                rt->workers.emplace_back([rt] {
                    pthread_setname_np(pthread_self(), "async-worker");
                    rt->io.run();
                });
            }
            for (unsigned i = 0; i < kBlockingThreads; ++i) {
                rt->workers.emplace_back([rt] {
                    pthread_setname_np(pthread_self(), "blocking-worker");
                    rt->blocking.attach();
                });
            }
        } catch (const std::system_error&) {
            return;
        }
        for (auto& t : rt->workers)
            t.detach();
        the_runtime = rt;
        init_ok = true;
    });
    return init_ok;
}

asio::io_context& io() { return the_runtime->io; }

void spawn(std::function<void()> fn, std::source_location site)
{
    asio::post(the_runtime->io, [fn = std::move(fn), site] { run_guarded(fn, site); });
}

void spawn_blocking(std::function<void()> fn, std::source_location site)
{
    asio::post(the_runtime->blocking, [fn = std::move(fn), site] { run_guarded(fn, site); });
}

void spawn_after(std::chrono::milliseconds delay, std::function<void()> fn, std::source_location site)
{
    auto timer = std::make_shared<asio::steady_timer>(the_runtime->io, delay);
    timer->async_wait([timer, fn = std::move(fn), site](const std::error_code& ec) {
        if (!ec)
            run_guarded(fn, site);
    });
}

} // namespace shell::runtime
