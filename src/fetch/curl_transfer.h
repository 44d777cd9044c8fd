// One HTTP exchange on libcurl, driven by the process's single transfer
// thread (the curl multi interface). A Transfer is set up from plain data,
// started, and then read from any thread: the response head once it is in,
// then the body piece by piece. The transfer thread holds at most one unread
// piece and pauses the connection until it is taken, so a body is never held
// whole. Instead of being taken piece by piece, the body can be handed to a
// sink that the transfer thread calls as each piece arrives, so that no
// other thread wakes for a piece. Ending a Transfer before its body is read
// closes its connection; a finished one leaves its connection to the pool
// for the next request.
#pragma once

#include "fetch/abort_handle.h"
#include "fetch/proxy_rules.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fetch {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// The connections that one client keeps open between its requests.
class ConnectionPool {
public:
    static std::shared_ptr<ConnectionPool> create();
    ~ConnectionPool();
    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;

    void* share() const { return share_; }

private:
    explicit ConnectionPool(void* share) : share_(share) {}
    void* share_;
};

struct TransferOrder {
    std::string method;
    std::string url;           // without the fragment
    std::string url_for_text;  // the redacted form, for messages
    HeaderList headers;        // as the page gave them
    std::optional<std::string> body;
    std::optional<ProxyEndpoint> proxy;
    std::chrono::milliseconds connect_timeout{15000};
};

struct ResponseHead {
    std::uint16_t status = 0;
    std::string reason;
    HeaderList headers;
};

struct BodyPiece {
    enum class Kind { data, end, failed } kind = Kind::end;
    std::string bytes;  // the data, or the error text
};

// Takes one piece of a body on the transfer thread; answers false to read no
// more of it. It must not wait: every transfer of the process waits with it.
using PieceSink = std::function<bool(std::string_view piece)>;

class Transfer {
public:
    // Starts the exchange on the transfer thread.
    static std::shared_ptr<Transfer> start(TransferOrder order, std::shared_ptr<ConnectionPool> pool);
    ~Transfer();

    // Waits for the response head; with `abort` marked it stops waiting and
    // answers "Request cancelled". The error is the transport's description.
    base::Result<ResponseHead> head(AbortHandle* abort);
    // The next piece; `end` once the body is over or `abort` is marked.
    BodyPiece next_piece(AbortHandle* abort);

    // Hands the rest of the body to `sink`, a piece not yet taken first; call
    // it once the head is in and then no longer next_piece(). A sink that
    // answers false leaves the connection paused until the Transfer ends.
    void stream_body(PieceSink sink);
    // Waits until the sink has had the whole body (`end`), reading failed
    // (`failed`, with the error text) or `abort` is marked (`end`).
    BodyPiece wait_streamed(AbortHandle* abort);

    struct State;

private:
    explicit Transfer(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

} // namespace fetch
