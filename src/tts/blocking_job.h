// Awaiting a job on the runtime's blocking pool from a coroutine: the job runs
// there, and the coroutine resumes on its own executor with the job's result,
// so no worker thread waits for it. A job that panics is reported as a panic
// and answers "<failure>: task panicked".
#pragma once

#include "base/result.h"
#include "shell/panic.h"
#include "shell/runtime.h"

#include <asio/async_result.hpp>
#include <asio/awaitable.hpp>
#include <asio/post.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace tts {

// `job` is a copyable callable answering base::Result<T>.
template <typename T, typename Job>
asio::awaitable<base::Result<T>> run_blocking_job(std::string failure, Job job)
{
    auto executor = co_await asio::this_coro::executor;
    // The initiation only refers to this frame, which outlives the wait: GCC 12
    // destroys an initiation that owns objects twice inside a coroutine.
    auto initiation = [&failure, &job, &executor](auto handler) {
        auto shared = std::make_shared<decltype(handler)>(std::move(handler));
        shell::runtime::spawn_blocking([executor, shared, failure, job]() mutable {
            std::optional<base::Result<T>> result;
            if (!shell::run_guarded([&] { result.emplace(job()); }))
                result.emplace(base::make_error(failure + ": task panicked"));
            asio::post(executor, [shared, result = std::move(*result)]() mutable {
                std::move(*shared)(std::move(result));
            });
        });
    };
    auto result = co_await asio::async_initiate<const asio::use_awaitable_t<>, void(base::Result<T>)>(
        initiation, asio::use_awaitable);
    co_return std::move(result);
}

} // namespace tts
