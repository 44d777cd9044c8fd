#include "tts/async_lock.h"

#include <asio/associated_executor.hpp>
#include <asio/async_result.hpp>
#include <asio/post.hpp>
#include <asio/use_awaitable.hpp>

#include <memory>

namespace tts {

AsyncLock::Guard& AsyncLock::Guard::operator=(Guard&& other) noexcept
{
    if (this != &other) {
        release();
        lock_ = std::exchange(other.lock_, nullptr);
    }
    return *this;
}

void AsyncLock::Guard::release()
{
    if (lock_)
        std::exchange(lock_, nullptr)->unlock();
}

asio::awaitable<AsyncLock::Guard> AsyncLock::acquire()
{
    return asio::async_initiate<const asio::use_awaitable_t<>, void(Guard)>(
        [this](auto handler) {
            // The handler resumes a coroutine and can only be moved; the queue
            // holds copyable functions, so it travels behind a shared pointer.
            auto shared = std::make_shared<decltype(handler)>(std::move(handler));
            enqueue([this, shared] {
                auto executor = asio::get_associated_executor(*shared);
                asio::post(executor, [this, shared] { std::move(*shared)(Guard(this)); });
            });
        },
        asio::use_awaitable);
}

void AsyncLock::enqueue(Waiter resume)
{
    {
        std::lock_guard hold(mutex_);
        if (held_) {
            waiters_.push_back(std::move(resume));
            return;
        }
        held_ = true;
    }
    resume();
}

void AsyncLock::unlock()
{
    Waiter next;
    {
        std::lock_guard hold(mutex_);
        if (waiters_.empty()) {
            held_ = false;
            return;
        }
        next = std::move(waiters_.front());
        waiters_.pop_front();
    }
    // The lock stays held: it now belongs to `next`.
    next();
}

AsyncLock& LOAD_LOCK()
{
    // Never destroyed: holders may release it while the process ends.
    static auto* lock = new AsyncLock;
    return *lock;
}

} // namespace tts
