/*
 * Runs HTTP requests through libcurl on one thread and lets other threads block until a response
 * head or body piece arrives. Public calls post commands to the Reactor, whose thread drives the
 * handles; libcurl's callbacks fill a State under its mutex and bump its signal, on which
 * wait_for() sleeps. An unread body piece holds the transfer back until next_piece() takes it.
 * Alternatively stream_body() installs a sink that gets the pieces directly, and wait_streamed()
 * then awaits the end. Destroying the Transfer stops a request that is still running.
 */
#include "fetch/curl_transfer.h"

#include "base/ascii_text.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace fetch {

// Owned jointly by the Transfer, queued commands and the reactor's active_ map, so it survives
// whichever lets go first.
struct Transfer::State {
    TransferOrder order;
    std::shared_ptr<ConnectionPool> pool;
    std::shared_ptr<WakeSignal> signal = std::make_shared<WakeSignal>();

    // Transfer thread only.
    CURL* easy = nullptr;
    curl_slist* header_list = nullptr;
    char errbuf[CURL_ERROR_SIZE] = {};
    // Collects one header block and is moved to `head` once a final response's block is complete.
    ResponseHead building;
    bool head_published = false;
    PieceSink sink;  // from stream_body() on

    // Guards the fields below, which the transfer thread shares with waiting callers.
    std::mutex mutex;
    std::optional<ResponseHead> head;
    std::optional<std::string> piece;  // at most one unread piece
    bool paused = false;               // the transfer waits for the piece to be taken
    bool streaming = false;            // the sink has had the piece that was left unread
    bool sink_refused = false;         // the sink wants no more; the transfer stays paused
    bool finished = false;
    std::optional<std::string> failure;

    // libcurl uses the list without copying it, so it is freed with the State and not after
    // configure().
    ~State() { curl_slist_free_all(header_list); }

    // Ends the transfer for its waiters; an empty `error` means success. The wake-up comes after
    // unlocking, so a woken reader does not run straight into the held mutex.
    void finish(std::optional<std::string> error)
    {
        {
            std::lock_guard lock(mutex);
            finished = true;
            failure = std::move(error);
        }
        signal->wake();
    }

    // Raises one of the flags under the lock, then wakes waiters to look at it.
    void set(bool State::*flag)
    {
        {
            std::lock_guard lock(mutex);
            this->*flag = true;
        }
        signal->wake();
    }
};

namespace {

using StatePtr = std::shared_ptr<Transfer::State>;

// The one thread that drives every transfer. It lives until the process ends.
class Reactor {
public:
    // Never deleted: the detached thread keeps using it, and a Transfer or pool released during
    // static destruction can still post.
    static Reactor& get()
    {
        static Reactor* reactor = new Reactor;
        return *reactor;
    }

    // May be called from the transfer thread as well, since run() executes commands without
    // holding mutex_. The wake-up cuts short the poll in run(), so the command need not wait for
    // its timeout.
    void post(std::function<void()> fn)
    {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(fn));
        }
        curl_multi_wakeup(multi_);
    }

    void add(const StatePtr& state);
    void remove(const StatePtr& state);
    void resume(const StatePtr& state);
    void stream(const StatePtr& state, PieceSink sink);

private:
    Reactor()
    {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
        // The pools' connection caches take their limit from the multi handle.
        curl_multi_setopt(multi_, CURLMOPT_MAXCONNECTS, 16L);
        std::thread([this] { run(); }).detach();
    }

    void run();
    void done(CURL* easy, CURLcode result);

    CURLM* multi_ = nullptr;
    std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
    // Keeps each State alive while libcurl holds raw pointers into it. A handle that is missing
    // here has finished or was removed, which is why commands look it up before using it.
    std::map<CURL*, StatePtr> active_;  // transfer thread only
};

bool has_header(const HeaderList& headers, std::string_view name)
{
    for (const auto& [n, v] : headers)
        if (base::equals_ignoring_ascii_case(n, name))
            return true;
    return false;
}

// Called by libcurl once per header line. It builds the head privately and publishes it at the
// blank line. Exceptions are caught because they must not pass through libcurl's C code.
size_t on_header(char* data, size_t size, size_t count, void* user) noexcept
{
    auto* s = static_cast<Transfer::State*>(user);
    const size_t n = size * count;
    try {
        if (s->head_published)
            return n;  // trailers
        std::string_view line(data, n);
        if (line.starts_with("HTTP/")) {
            // Each status line starts afresh, so headers of an interim response do not leak into
            // the final one.
            s->building = ResponseHead{};
            std::size_t sp = line.find(' ');
            if (sp != std::string_view::npos && sp + 4 <= line.size()) {
                // In "HTTP/1.1 200 OK" the space is at 8: characters 9 to 11 give 200, and the
                // rest, trimmed, gives the reason "OK". A line without a reason leaves it empty.
                s->building.status = static_cast<std::uint16_t>(std::atoi(std::string(line.substr(sp + 1, 3)).c_str()));
                if (sp + 4 < line.size())
                    s->building.reason = std::string(base::trim_ascii_space(line.substr(sp + 4)));
            }
            return n;
        }
        std::string_view content = base::trim_ascii_space(line);
        if (content.empty()) {
            // The blank line after a 1xx response publishes nothing; the final response is still
            // to come.
            if (s->building.status >= 200) {
                s->head_published = true;
                {
                    std::lock_guard lock(s->mutex);
                    s->head = std::move(s->building);
                }
                s->signal->wake();
            }
            return n;
        }
        // A line that starts with blank space continues the previous header's value and is joined
        // to it by one space.
        if ((line.front() == ' ' || line.front() == '\t') && !s->building.headers.empty()) {
            s->building.headers.back().second += " " + std::string(content);
            return n;
        }
        std::size_t colon = content.find(':');
        if (colon != std::string_view::npos)
            s->building.headers.emplace_back(std::string(content.substr(0, colon)),
                                             std::string(base::trim_ascii_space(content.substr(colon + 1))));
        return n;
    } catch (...) {
        return 0;  // fails the transfer
    }
}

// Hands body bytes to the sink if there is one, otherwise to the single piece slot. On a pause
// libcurl keeps the bytes and delivers them again after resumption, so none are lost.
size_t on_body(char* data, size_t size, size_t count, void* user) noexcept
{
    auto* s = static_cast<Transfer::State*>(user);
    const size_t n = size * count;
    try {
        if (s->sink) {
            if (s->sink(std::string_view(data, n)))
                return n;
            s->set(&Transfer::State::sink_refused);
            return CURL_WRITEFUNC_PAUSE;
        }
        {
            std::lock_guard lock(s->mutex);
            // The slot is still full. `paused` is set under the same lock, so whoever empties the
            // slot also learns that the transfer must be resumed.
            if (s->piece) {
                s->paused = true;
                return CURL_WRITEFUNC_PAUSE;
            }
            s->piece.emplace(data, n);
        }
        s->signal->wake();
        return n;
    } catch (...) {
        // Any count other than `n` makes libcurl fail the transfer.
        return 0;
    }
}

// The system's trusted certificates, as OpenSSL finds them (its default
// file and directory, or the ones its environment variables name).
CURLcode use_system_trust(CURL*, void* ssl_ctx, void*) noexcept
{
    SSL_CTX_set_default_verify_paths(static_cast<SSL_CTX*>(ssl_ctx));
    return CURLE_OK;
}

std::string curl_error(Transfer::State& s, CURLcode code)
{
    // The error buffer holds the more specific text when libcurl wrote one; the generic text for
    // the code is the fallback.
    std::string detail = s.errbuf[0] ? std::string(s.errbuf) : curl_easy_strerror(code);
    return detail;
}

// Sets every option of the easy handle from the order. Some options keep pointers into `s`, which
// must therefore outlive the handle.
bool configure(Transfer::State& s)
{
    CURL* e = s.easy;
    const TransferOrder& order = s.order;
    curl_easy_setopt(e, CURLOPT_PRIVATE, &s);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, s.errbuf);
    curl_easy_setopt(e, CURLOPT_URL, order.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Connections live in the pool's share, so a later transfer of the same pool can reuse them.
    curl_easy_setopt(e, CURLOPT_SHARE, static_cast<CURLSH*>(s.pool->share()));
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(e, CURLOPT_SSL_ENABLE_ALPN, 0L);
    // Clears libcurl's preset certificate locations, leaving the store that use_system_trust()
    // fills.
    curl_easy_setopt(e, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(e, CURLOPT_PROXY_CAINFO, nullptr);
    curl_easy_setopt(e, CURLOPT_PROXY_CAPATH, nullptr);
    curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, use_system_trust);
    // Limits connecting only. No limit on the whole transfer is set, so a long stream is not cut
    // off.
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(order.connect_timeout.count()));
    curl_easy_setopt(e, CURLOPT_TCP_NODELAY, 1L);
    curl_easy_setopt(e, CURLOPT_MAXAGE_CONN, 120L);
    // A redirect is handed to the caller as an ordinary response head.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps the request's own headers out of the CONNECT sent to a proxy.
    curl_easy_setopt(e, CURLOPT_HEADEROPT, CURLHEADER_SEPARATE);
    // Without this, on_header() would see the proxy's reply to CONNECT and publish it as the
    // response head.
    curl_easy_setopt(e, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    // Our own rules chose the route: libcurl reads no environment and no list.
    curl_easy_setopt(e, CURLOPT_NOPROXY, "");
    if (order.proxy) {
        curl_easy_setopt(e, CURLOPT_PROXY, order.proxy->address.c_str());
        if (order.proxy->username) {
            curl_easy_setopt(e, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
            curl_easy_setopt(e, CURLOPT_PROXYUSERNAME, order.proxy->username->c_str());
            curl_easy_setopt(e, CURLOPT_PROXYPASSWORD, order.proxy->password.c_str());
        }
    } else {
        // An empty string turns proxies off, whereas an unset option would let libcurl consult the
        // environment.
        curl_easy_setopt(e, CURLOPT_PROXY, "");
    }
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &s);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &s);

    for (const auto& [name, value] : order.headers) {
        // "Name;" is how libcurl sends a header with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        s.header_list = curl_slist_append(s.header_list, line.c_str());
    }
    // libcurl's own additions that the page did not ask for.
    if (!has_header(order.headers, "Expect"))
        s.header_list = curl_slist_append(s.header_list, "Expect:");
    // With a body set, libcurl would otherwise label it as form data; a name followed by a bare
    // colon removes the header.
    if (!has_header(order.headers, "Content-Type"))
        s.header_list = curl_slist_append(s.header_list, "Content-Type:");
    if (!s.header_list)
        return false;
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, s.header_list);

    if (order.body) {
        // libcurl does not copy the body; it stays in the order for as long as the State lives.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, order.body->data());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(order.body->size()));
        // Setting a body already implies POST, so only other methods need their name replaced.
        if (order.method != "POST")
            curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, order.method.c_str());
    } else if (order.method == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (order.method == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, order.method.c_str());
    }
    return true;
}

// Setup runs on the transfer thread, so a failure there cannot be returned by start(); it reaches
// the caller through finish() as the error of head().
void Reactor::add(const StatePtr& state)
{
    post([this, state] {
        state->easy = curl_easy_init();
        if (!state->easy || !configure(*state)) {
            state->finish("could not set up the request");
            return;
        }
        if (curl_multi_add_handle(multi_, state->easy) != CURLM_OK) {
            state->finish("could not start the request");
            return;
        }
        active_.emplace(state->easy, state);
    });
}

// Does nothing if done() came first: that cleared `easy` and took the entry out of active_.
void Reactor::remove(const StatePtr& state)
{
    post([this, state] {
        auto it = active_.find(state->easy);
        if (it == active_.end())
            return;
        curl_multi_remove_handle(multi_, state->easy);
        curl_easy_cleanup(state->easy);
        state->easy = nullptr;
        active_.erase(it);
    });
}

// The transfer may have been removed between the caller's decision and this command, hence the
// lookup.
void Reactor::resume(const StatePtr& state)
{
    post([this, state] {
        if (active_.count(state->easy))
            curl_easy_pause(state->easy, CURLPAUSE_CONT);
    });
}

// Switches from the piece slot to the sink. This runs on the transfer thread, so no body callback
// can slip in between emptying the slot and installing the sink.
void Reactor::stream(const StatePtr& state, PieceSink sink)
{
    post([this, state, sink = std::move(sink)]() mutable {
        std::optional<std::string> unread;
        bool paused = false;
        {
            std::lock_guard lock(state->mutex);
            unread.swap(state->piece);
            paused = std::exchange(state->paused, false);
        }
        state->sink = std::move(sink);
        // The unread piece goes first, and only then is the transfer resumed, which keeps the
        // bytes in order. If the sink refuses that piece, a paused transfer stays paused.
        if (unread && !state->sink(*unread))
            state->set(&Transfer::State::sink_refused);
        else if (paused && active_.count(state->easy))
            curl_easy_pause(state->easy, CURLPAUSE_CONT);  // may hand the held data to the sink at once
        // Raised last: a short body may have finished before the sink came, and wait_streamed()
        // must not report the end before the sink has had the leftover piece.
        state->set(&Transfer::State::streaming);
    });
}

void Reactor::done(CURL* easy, CURLcode result)
{
    auto it = active_.find(easy);
    if (it == active_.end())
        return;
    // Taken before the erase, which could otherwise drop the last reference while the handle still
    // points into the State.
    StatePtr state = it->second;
    active_.erase(it);
    std::optional<std::string> error;
    if (result != CURLE_OK)
        error = curl_error(*state, result);
    curl_multi_remove_handle(multi_, easy);
    curl_easy_cleanup(easy);
    state->easy = nullptr;
    // Waiters are told only after the handle is gone.
    state->finish(std::move(error));
}

// Each round runs the queued commands, lets libcurl make progress, collects finished transfers and
// then sleeps until there is activity, a wake-up or one second has passed.
void Reactor::run()
{
    pthread_setname_np(pthread_self(), "http-transfers");
    for (;;) {
        std::vector<std::function<void()>> commands;
        {
            // The queue is swapped out so that commands run unlocked and may post further ones,
            // such as a pool's cleanup.
            std::lock_guard lock(mutex_);
            commands.swap(queue_);
        }
        for (auto& command : commands) {
            try {
                command();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "http transfer thread: %s\n", e.what());
            }
        }
        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left))
            if (msg->msg == CURLMSG_DONE)
                done(msg->easy_handle, msg->data.result);
        {
            // A command posted during this round, perhaps by a callback, is run at once instead of
            // after a poll.
            std::lock_guard lock(mutex_);
            if (!queue_.empty())
                continue;
        }
        curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
}

} // namespace

std::shared_ptr<ConnectionPool> ConnectionPool::create()
{
    Reactor::get();  // libcurl is initialised before the first share
    CURLSH* share = curl_share_init();
    if (!share)
        return nullptr;
    // Only the transfer thread touches the share, so it needs no lock.
    if (curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT) != CURLSHE_OK) {
        curl_share_cleanup(share);
        return nullptr;
    }
    return std::shared_ptr<ConnectionPool>(new ConnectionPool(share));
}

ConnectionPool::~ConnectionPool()
{
    // Queued behind the removal of every transfer that used it.
    Reactor::get().post([share = static_cast<CURLSH*>(share_)] { curl_share_cleanup(share); });
}

// Returns without waiting for the network; progress and errors show up in head() and the body
// calls.
std::shared_ptr<Transfer> Transfer::start(TransferOrder order, std::shared_ptr<ConnectionPool> pool)
{
    auto state = std::make_shared<State>();
    state->order = std::move(order);
    state->pool = std::move(pool);
    Reactor::get().add(state);
    return std::shared_ptr<Transfer>(new Transfer(state));
}

Transfer::~Transfer() { Reactor::get().remove(state_); }

namespace {

// Waits until `ready` (called under the state's lock) answers something, or
// `abort` is marked, which answers `on_abort`.
template <typename T, typename Ready>
T wait_for(Transfer::State& s, AbortHandle* abort, T on_abort, Ready ready)
{
    if (abort)
        abort->set_waiter(s.signal);
    for (;;) {
        // The epoch is read before the checks: an event that arrives after them has changed it, so
        // the wait below returns at once and no wake-up is lost.
        const auto epoch = s.signal->epoch.load();
        if (abort && abort->aborted())
            return on_abort;
        std::optional<T> answer;
        {
            std::lock_guard lock(s.mutex);
            answer = ready();
        }
        if (answer)
            return std::move(*answer);
        s.signal->epoch.wait(epoch);
    }
}

BodyPiece body_failure(const Transfer::State& s)
{
    return BodyPiece{BodyPiece::Kind::failed,
                     "error reading the response body of " + s.order.url_for_text + ": " + s.failure.value_or("")};
}

} // namespace

base::Result<ResponseHead> Transfer::head(AbortHandle* abort)
{
    State& s = *state_;
    using Answer = base::Result<ResponseHead>;
    return wait_for<Answer>(s, abort, base::make_error("Request cancelled"), [&]() -> std::optional<Answer> {
        // The head is copied, so it can be asked for again, and one that has arrived is answered
        // even if the transfer failed later.
        if (s.head)
            return Answer(*s.head);
        if (s.finished)
            return Answer(base::make_error("error sending request for url (" + s.order.url_for_text +
                                            "): " + s.failure.value_or("the server sent no response")));
        return std::nullopt;
    });
}

BodyPiece Transfer::next_piece(AbortHandle* abort)
{
    State& s = *state_;
    bool resume = false;
    BodyPiece piece = wait_for<BodyPiece>(s, abort, BodyPiece{}, [&]() -> std::optional<BodyPiece> {
        // A stored piece is handed out before the end or a failure is reported, so data received
        // earlier is not dropped.
        if (s.piece) {
            BodyPiece data{BodyPiece::Kind::data, std::move(*s.piece)};
            s.piece.reset();
            // Only noted here; the resume command is posted after the state's lock is released.
            resume = s.paused;
            s.paused = false;
            return data;
        }
        if (!s.finished)
            return std::nullopt;
        if (s.failure)
            return body_failure(s);
        return BodyPiece{};
    });
    // The transfer thread waits for the taken piece's slot to be free again.
    if (resume)
        Reactor::get().resume(state_);
    return piece;
}

void Transfer::stream_body(PieceSink sink) { Reactor::get().stream(state_, std::move(sink)); }

BodyPiece Transfer::wait_streamed(AbortHandle* abort)
{
    State& s = *state_;
    return wait_for<BodyPiece>(s, abort, BodyPiece{}, [&]() -> std::optional<BodyPiece> {
        // Both are needed: the sink has had the leftover piece, and the transfer has ended or the
        // sink wants no more.
        if (!s.streaming || !(s.finished || s.sink_refused))
            return std::nullopt;
        if (s.finished && s.failure)
            return body_failure(s);
        return BodyPiece{};
    });
}

} // namespace fetch
