// Cancellation shared by a request's body stream and whoever may end it (the
// abort listener of a streamed request, a page's cancel): a mark that is set
// at most once and never cleared, and a wake-up slot through which a reader
// waiting for the next piece is woken. Neither side ever waits for the other.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace fetch {

// What a waiting reader sleeps on: every event that may concern it (a piece,
// the end, an abort) bumps the epoch.
struct WakeSignal {
    std::atomic<std::uint32_t> epoch{0};

    void wake()
    {
        epoch.fetch_add(1);
        epoch.notify_all();
    }
};

class AbortHandle {
public:
    void abort()
    {
        aborted_.store(true);
        if (auto waiter = waiter_.load())
            waiter->wake();
    }

    bool aborted() const { return aborted_.load(); }

    // The reader records itself before it checks the mark for the last time,
    // so that an abort falling between its first check and its sleep still
    // wakes it.
    void set_waiter(std::shared_ptr<WakeSignal> waiter) { waiter_.store(std::move(waiter)); }

private:
    std::atomic<bool> aborted_{false};
    std::atomic<std::shared_ptr<WakeSignal>> waiter_;
};

} // namespace fetch
