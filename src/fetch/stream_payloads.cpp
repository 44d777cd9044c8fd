#include "fetch/stream_payloads.h"

#include "base/json_cursor.h"

namespace fetch {
namespace {

using base::json::Cursor;
using base::json::Failure;

Failure read_id(Cursor& c, std::optional<std::string>& id)
{
    c.skip_whitespace();
    if (c.at_end() || c.peek() != '"')
        return c.wrong_type("a string");
    std::string text;
    if (auto e = c.read_string(text))
        return e;
    id = std::move(text);
    return std::nullopt;
}

Failure read_abort_array(Cursor& c, std::optional<std::string>& id)
{
    c.advance();
    if (auto e = read_id(c, id))
        return e;
    c.skip_whitespace();
    if (c.at_end() || c.peek() != ']')
        return c.stopped("trailing characters");
    c.advance();
    return std::nullopt;
}

} // namespace

nlohmann::ordered_json to_json(const FetchTimings& timings)
{
    nlohmann::ordered_json out = {{"clientMs", timings.client_ms}, {"headersMs", timings.headers_ms}};
    if (timings.first_chunk_ms)
        out["firstChunkMs"] = *timings.first_chunk_ms;
    return out;
}

nlohmann::ordered_json to_json(const StreamStatusCode& status)
{
    nlohmann::ordered_json out = {{"id", status.id}, {"status", status.status}};
    if (status.timings)
        out["timings"] = to_json(*status.timings);
    return out;
}

nlohmann::ordered_json to_json(const StreamChunk& chunk)
{
    nlohmann::ordered_json out = {
        {"id", chunk.id}, {"data", chunk.data}, {"done", chunk.done}, {"status", chunk.status}};
    if (chunk.timings)
        out["timings"] = to_json(*chunk.timings);
    return out;
}

std::optional<std::string> read_abort_payload(std::string_view payload_json)
{
    Cursor c(payload_json);
    std::optional<std::string> id;
    c.skip_whitespace();
    Failure failure;
    if (c.at_end()) {
        failure = c.stopped("EOF while parsing a value");
    } else if (c.peek() == '[') {
        failure = read_abort_array(c, id);
    } else if (c.peek() == '{') {
        bool seen = false;
        failure = base::json::read_object(
            c,
            [&](const std::string& key) -> Failure {
                if (key != "id")
                    return std::nullopt;
                if (seen)
                    return c.after_read("duplicate field `id`");
                seen = true;
                return std::nullopt;
            },
            [&](const std::string& key) { return key == "id" ? read_id(c, id) : c.skip_value(); });
    } else {
        failure = c.stopped("expected an object");
    }
    if (!failure) {
        c.skip_whitespace();
        if (!c.at_end())
            failure = c.stopped("trailing characters");
    }
    if (failure || !id)
        return std::nullopt;
    return id;
}

} // namespace fetch
