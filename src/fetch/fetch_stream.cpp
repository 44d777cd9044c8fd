#include "fetch/fetch.h"

#include "base/ascii_text.h"
#include "fetch/abort_handle.h"
#include "fetch/chunk_decoder.h"
#include "fetch/client_cache.h"
#include "fetch/fetch_options.h"
#include "fetch/http_tokens.h"
#include "fetch/stdout_line.h"
#include "fetch/stream_payloads.h"
#include "shell/event_bus.h"

#include <algorithm>
#include <chrono>
#include <mutex>

namespace fetch {
namespace {

using Clock = std::chrono::steady_clock;
using base::make_error;

std::uint64_t ms_since(Clock::time_point from)
{
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - from).count());
}

// The page's headers, one value per name regardless of letter case.
base::Result<HeaderList> header_map(const FetchOptions& options)
{
    HeaderList headers;
    for (const auto& [name, value] : options.headers) {
        if (!is_http_token(name))
            return make_error("invalid header name " + name + ": invalid HTTP header name");
        if (!is_header_value(value))
            return make_error("invalid value for header " + name + ": failed to parse header value");
        auto same = std::find_if(headers.begin(), headers.end(), [&](const auto& h) { return base::equals_ignoring_ascii_case(h.first, name); });
        if (same != headers.end())
            same->second = value;
        else
            headers.emplace_back(name, value);
    }
    return headers;
}

void emit_chunk(const std::string& id, std::string data, bool done, std::uint16_t status,
                std::optional<FetchTimings> timings = std::nullopt)
{
    shell::events::emit(kChunkEvent, to_json(StreamChunk{id, std::move(data), done, status, std::move(timings)}));
}

// The body's part of a request: each piece is decoded and emitted on the
// transfer thread as it arrives, so a piece wakes no other thread of ours on
// its way to the GUI thread. The request's own thread closes it once the body
// is over; the lock makes sure that no piece is emitted after that, so the
// last chunk and the answer, which that thread sends, follow every piece.
struct BodyStream {
    std::string id;
    std::uint16_t status = 0;
    Clock::time_point t0;
    std::uint64_t client_ms = 0;
    std::uint64_t headers_ms = 0;
    std::shared_ptr<AbortHandle> abort;

    std::mutex mutex;
    bool closed = false;
    std::uint64_t pieces = 0;
    std::optional<std::uint64_t> first_piece_ms;
    bool timings_sent = false;
    std::string pending;

    // On the transfer thread; false once no more pieces are wanted.
    bool take(std::string_view bytes)
    {
        std::lock_guard lock(mutex);
        if (closed || abort->aborted())
            return false;
        if (++pieces == 1)
            first_piece_ms = ms_since(t0);
        std::string text = decode_stream_chunk(pending, bytes);
        if (text.empty())
            return true;
        std::optional<FetchTimings> timings;
        if (!timings_sent) {
            timings_sent = true;
            timings = FetchTimings{client_ms, headers_ms, first_piece_ms};
        }
        emit_chunk(id, std::move(text), false, status, std::move(timings));
        return true;
    }

    void close()
    {
        std::lock_guard lock(mutex);
        closed = true;
    }
};

} // namespace

base::Result<std::string> fetch_stream(const std::string& id, const std::string& url, const std::string& options_str)
{
    const auto t0 = Clock::now();
    auto options = parse_fetch_options(options_str);
    if (!options)
        return make_error("failed to parse fetch options: " + options.error());
    auto headers = header_map(*options);
    if (!headers)
        return make_error(headers.error());
    auto client = get_client();
    if (!client)
        return make_error(client.error());
    const std::uint64_t client_ms = ms_since(t0);

    HttpRequest request;
    request.method = options->method.value_or("POST");
    if (!is_http_token(request.method))
        return make_error("failed to parse method: invalid HTTP method");
    auto parsed = parse_web_url(url);
    if (!parsed)
        return make_error("failed to parse url: " + parsed.error());
    request.url = std::move(*parsed);
    request.headers = std::move(*headers);
    request.body = std::move(options->body);

    const auto sent = Clock::now();
    auto response = (*client)->send(std::move(request));
    if (!response)
        return make_error("failed to call API: " + response.error());
    const std::uint64_t headers_ms = ms_since(sent);
    const std::uint16_t status = (*response)->head().status;

    shell::events::emit(kStatusEvent, to_json(StreamStatusCode{id, status, FetchTimings{client_ms, headers_ms, {}}}));
    auto abort = std::make_shared<AbortHandle>();
    const auto listener = shell::events::listen(kAbortEvent, [id, abort](const std::string& payload) {
        if (auto target = read_abort_payload(payload); target && *target == id)
            abort->abort();
    });

    auto body = std::make_shared<BodyStream>();
    body->id = id;
    body->status = status;
    body->t0 = t0;
    body->client_ms = client_ms;
    body->headers_ms = headers_ms;
    body->abort = abort;
    (*response)->stream_body([body](std::string_view bytes) { return body->take(bytes); });
    BodyPiece end = (*response)->wait_streamed(abort.get());
    body->close();
    std::optional<std::string> read_error;
    if (end.kind == BodyPiece::Kind::failed)
        read_error = "failed to read response chunk: " + end.bytes;

    if (!body->pending.empty())
        emit_chunk(id, decode_remaining(body->pending), false, status);
    shell::events::unlisten(listener);

    print_line("[ttft][native] client=" + std::to_string(client_ms) + "ms headers=" + std::to_string(headers_ms) +
               "ms first_chunk=" + (body->first_piece_ms ? std::to_string(*body->first_piece_ms) : "-") +
               "ms chunks=" + std::to_string(body->pieces) + " total=" + std::to_string(ms_since(t0)) +
               "ms status=" + std::to_string(status));
    emit_chunk(id, "", true, status);
    if (read_error)
        return make_error(*read_error);
    return std::string();
}

void log_perf_line(const std::string& line) { print_line(line); }

} // namespace fetch
