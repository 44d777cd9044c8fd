// Locked<T>: a value reachable only through its mutex. with_locked() runs a
// function on the value while the lock is held; a holder that throws still
// releases it, so the lock never stays poisoned.
#pragma once

#include <mutex>
#include <utility>

namespace base {

template <typename T>
class Locked {
public:
    constexpr Locked() = default;
    explicit Locked(T value) : value_(std::move(value)) {}
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

    template <typename Fn>
    decltype(auto) with_locked(Fn&& fn)
    {
        std::lock_guard guard(mutex_);
        return std::forward<Fn>(fn)(value_);
    }

private:
    std::mutex mutex_;
    T value_{};
};

} // namespace base
