// A fair asynchronous lock for coroutines on Asio executors: one holder at a
// time, waiters served in the order in which they asked, and a waiter is a
// suspended coroutine, never a blocked thread. The lock passes straight from
// the releasing holder to the first waiter, so nobody can overtake the queue.
//
//     auto guard = co_await LOAD_LOCK().acquire();   // released with guard
#pragma once

#include <asio/awaitable.hpp>

#include <deque>
#include <functional>
#include <mutex>
#include <utility>

namespace tts {

class AsyncLock {
public:
    // Holds the lock until it is destroyed or moved from.
    class [[nodiscard]] Guard {
    public:
        Guard() = default;
        Guard(Guard&& other) noexcept : lock_(std::exchange(other.lock_, nullptr)) {}
        Guard& operator=(Guard&& other) noexcept;
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
        ~Guard() { release(); }

        bool owns_lock() const { return lock_ != nullptr; }

    private:
        friend class AsyncLock;
        explicit Guard(AsyncLock* lock) : lock_(lock) {}
        void release();

        AsyncLock* lock_ = nullptr;
    };

    AsyncLock() = default;
    AsyncLock(const AsyncLock&) = delete;
    AsyncLock& operator=(const AsyncLock&) = delete;

    // Resumes the calling coroutine on its own executor once it holds the lock.
    asio::awaitable<Guard> acquire();

private:
    // Resumes one waiter, handing it the lock.
    using Waiter = std::function<void()>;

    void enqueue(Waiter resume);
    void unlock();

    std::mutex mutex_;
    bool held_ = false;
    std::deque<Waiter> waiters_;
};

// The one lock under which every model download and engine load of the
// process runs, made on first use.
AsyncLock& LOAD_LOCK();

} // namespace tts
