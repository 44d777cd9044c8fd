// The process-wide async runtime: an Asio io_context served by worker threads
// (asynchronous commands, update tasks, anything spawned), a separate blocking
// pool for long synchronous work, and steady timers. Every spawned function
// runs under run_guarded(), so a panic ends only that task.
#pragma once

#include <asio/io_context.hpp>
#include <asio/thread_pool.hpp>

#include <chrono>
#include <functional>
#include <source_location>

namespace shell::runtime {

// Creates the runtime once; later calls change nothing. Answers false when the
// worker threads could not be started.
bool init();

asio::io_context& io();

// Runs fn as a task on a worker thread.
void spawn(std::function<void()> fn, std::source_location site = std::source_location::current());

// Runs fn on the blocking pool.
void spawn_blocking(std::function<void()> fn, std::source_location site = std::source_location::current());

// Runs fn on a worker thread once `delay` has passed.
void spawn_after(std::chrono::milliseconds delay, std::function<void()> fn,
                 std::source_location site = std::source_location::current());

} // namespace shell::runtime
