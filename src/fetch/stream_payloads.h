// The records of a streamed request as the pages receive them: the status
// event, the body chunks and their timings, written as compact JSON whose
// members keep the order below and leave absent members out, and the cancel
// payload that a page sends, read leniently.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fetch {

inline constexpr const char* kStatusEvent = "fetch-stream-status-code";
inline constexpr const char* kChunkEvent = "fetch-stream-chunk";
inline constexpr const char* kAbortEvent = "abort-fetch-stream";

struct FetchTimings {
    std::uint64_t client_ms = 0;
    std::uint64_t headers_ms = 0;
    std::optional<std::uint64_t> first_chunk_ms;
};

struct StreamStatusCode {
    std::string id;
    std::uint16_t status = 0;
    std::optional<FetchTimings> timings;
};

struct StreamChunk {
    std::string id;
    std::string data;
    bool done = false;
    std::uint16_t status = 0;
    std::optional<FetchTimings> timings;
};

nlohmann::ordered_json to_json(const FetchTimings& timings);
nlohmann::ordered_json to_json(const StreamStatusCode& status);
nlohmann::ordered_json to_json(const StreamChunk& chunk);

// The `id` of an "abort-fetch-stream" payload: an object with a text member
// `id` (other members skipped) or an array holding only that text. Nothing
// when the payload is anything else.
std::optional<std::string> read_abort_payload(std::string_view payload_json);

} // namespace fetch
